/*
 * Times three services against scratch data: path lookup among many pictures, a write and read
 * round trip through a memory buffer, and a settings store that receives one changed value after
 * another. The file-based cases build their own temporary folder before the timed loop and delete
 * it when the benchmark function returns, so runs share no files.
 */
#include "framework/Buffer.h"
#include "framework/FileUtil.h"
#include "framework/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of `count` pictures, as the media folders hold, removed at exit.
class MediaFolder {
public:
    explicit MediaFolder(int count)
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a modifiable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "sexybench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(path + "/Media/Images");
        for (int k = 0; k < count; ++k)
            std::ofstream(path + "/Media/Images/Picture" + std::to_string(k) + ".png") << "x";
    }
    ~MediaFolder()
    {
        // The error_code overload reports a filesystem error here instead of throwing from a
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string path;
};

void BM_ResolvePathExact(benchmark::State& state)
{
    const MediaFolder folder(static_cast<int>(state.range(0)));
    const std::string file = folder.path + "/Media/Images/Picture7.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(Sexy::ResolvePath(file));
}
BENCHMARK(BM_ResolvePathExact)->Arg(10)->Arg(500);

// The slow path: every component is looked up ignoring case.
void BM_ResolvePathIgnoringCase(benchmark::State& state)
{
    const MediaFolder folder(static_cast<int>(state.range(0)));
    // Differs from the created Media/Images/Picture7.png in case alone; index 7 exists with 10
    // pictures as well as with 500.
    const std::string file = folder.path + "/media/images/picture7.PNG";
    for (auto _ : state)
        benchmark::DoNotOptimize(Sexy::ResolvePath(file));
}
BENCHMARK(BM_ResolvePathIgnoringCase)->Arg(10)->Arg(500);

// A profile list of 100 records written and read back.
void BM_BufferRecords(benchmark::State& state)
{
    for (auto _ : state) {
        Sexy::Buffer buffer;
        for (int k = 0; k < 100; ++k) {
            buffer.WriteInt32(k);
            buffer.WriteLengthPrefixedText("Player name");
        }
        int sum = 0;
        // Reads must mirror the write order, number then text; the sum ends at 0 + 1 + ... + 99 =
        // 4950.
        while (!buffer.IsReadFinished()) {
            sum += buffer.ReadInt32();
            benchmark::DoNotOptimize(buffer.ReadLengthPrefixedText());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BufferRecords);

// One settings store, as the game makes at every change of a value.
void BM_SettingsStore(benchmark::State& state)
{
    // Declared before the store, so it is destroyed after it.
    const MediaFolder folder(0);
    Sexy::SettingsStore store(folder.path + "/settings.conf");
    for (int k = 0; k < 12; ++k)
        store.StoreInt("Setting" + std::to_string(k), k);
    // Counting up makes each stored value differ from the one before.
    int value = 0;
    for (auto _ : state)
        store.StoreInt("MusicVolume", ++value);
}
BENCHMARK(BM_SettingsStore);

} // namespace
