/*
 * Times DataTable::Open on two inputs: the biggest CSV file in the data folder and a generated
 * table of 1000 rows. Both go through one shared routine, which takes a path, opens it repeatedly
 * into the same table object and labels the result with file name and row count. Finding or
 * writing the file happens before timing starts.
 */
#include "services/DataTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace Sexy;

namespace {

// The largest table of the assembled data folder.
std::string LargestTable()
{
    const std::filesystem::path folder = std::filesystem::path(QUINDARAVETH_DATA_DIR) / "media" / "properties";
    std::string largest;
    std::uintmax_t size = 0;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty loop, so the result stays empty
    // and Read skips the benchmark.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Strictly greater: a zero-byte file is never picked, and among equals the first one met
        // stays.
        if (entry.path().extension() == ".csv" && entry.file_size() > size) {
            size = entry.file_size();
            largest = entry.path().string();
        }
    }
    return largest;
}

// A text table of the size the game's text table grows to: 1000 rows of id and two texts.
std::string SyntheticTable()
{
    const std::string path = (std::filesystem::temp_directory_path() / "bench-text.csv").string();
    std::ofstream out(path, std::ios::binary);
    out << "Id;Text;Text2\n";
    // The first text's letter cycles through the alphabet: row 1 holds 80 times 'b', row 26 is
    // back at 'a'.
    for (int i = 0; i < 1000; ++i)
        out << "STR_TEXT_" << i << ";" << std::string(80, 'a' + i % 26) << ";" << std::string(60, 'b') << "\n";
    return path;
}

void Read(benchmark::State& state, const std::string& path)
{
    if (path.empty()) {
        state.SkipWithError("no table in the data folder");
        return;
    }
    DataTable table;
    for (auto _ : state) {
        const bool ok = table.Open(path, RF_READ_AS_DOUBLE | READ_AS_STRING);
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel(std::filesystem::path(path).filename().string() + ", " + std::to_string(table.GetRowCount(0)) +
                   " rows");
}

void LargestDataTable(benchmark::State& state) { Read(state, LargestTable()); }
void ThousandRowTextTable(benchmark::State& state) { Read(state, SyntheticTable()); }

} // namespace

BENCHMARK(LargestDataTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThousandRowTextTable)->Unit(benchmark::kMicrosecond);
