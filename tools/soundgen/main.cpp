// Synthesises every sound effect and song of the game into the data folder.
//   soundgen DATA_DIR [--only TEXT] [--report] [--jobs N] [--stamp FILE]

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/OggWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace soundgen;

// An empty `only` selects every piece, zero `jobs` lets main choose the thread count, and an empty
// `stamp` means none is written.
struct Options {
    std::filesystem::path dataDir;
    std::string only;
    bool report = false;
    unsigned jobs = 0;
    std::filesystem::path stamp;
};

// Result of one piece. The message is set only on failure; peak and rms are linear levels, turned
// into decibels when printed.
struct Outcome {
    bool ok = false;
    std::string message;
    double seconds = 0.0;
    float peak = 0.0f;
    float rms = 0.0f;
};

int Usage()
{
    std::fprintf(stderr, "usage: soundgen DATA_DIR [--only TEXT] [--report] [--jobs N] [--stamp FILE]\n");
    return 2;
}

// Returns false for an unknown option, a second folder, a missing folder, or an option whose value
// is missing: a final "--only" fails its own test and falls through to the last branch. A job
// count of 0 or one that is not a number becomes 1.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--only" && hasValue)
            options.only = argv[++i];
        else if (arg == "--report")
            options.report = true;
        else if (arg == "--jobs" && hasValue)
            options.jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (arg == "--stamp" && hasValue)
            options.stamp = argv[++i];
        else if (!arg.starts_with("--") && options.dataDir.empty())
            options.dataDir = arg;
        else
            return false;
    }
    return !options.dataDir.empty();
}

// A file that cannot be opened counts as different, so the caller goes on to write it.
bool SameContent(const std::filesystem::path& path, const std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string existing((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return existing == bytes;
}

// Runs on a worker thread, where an escaping exception would end the whole program. Standard
// exceptions, including those from creating folders, therefore become a failed outcome, and the
// other pieces carry on.
Outcome Make(const Piece& piece, const std::filesystem::path& dataDir)
{
    Outcome outcome;
    try {
        const Signal signal = Finish(piece);
        outcome.seconds = signal.Seconds();
        outcome.peak = Peak(signal);
        outcome.rms = Rms(signal);
        // The stream serial comes from the path rather than from a clock or counter, so it does
        // not make the bytes differ between runs and defeat the comparison below.
        const auto serial = static_cast<std::uint32_t>(SeedFromName(piece.path));
        const std::string bytes = EncodeOggVorbis(signal, piece.quality, serial);
        const std::filesystem::path target = dataDir / piece.path;
        std::filesystem::create_directories(target.parent_path());
        // An unchanged file keeps its time stamp.
        if (!SameContent(target, bytes) && !WriteFileAtomically(target.string(), bytes)) {
            outcome.message = "cannot write " + target.string();
            return outcome;
        }
        outcome.ok = true;
    } catch (const std::exception& error) {
        outcome.message = piece.path + ": " + error.what();
    }
    return outcome;
}

// Half of full scale gives about -6 dB; silence gives -200 instead of minus infinity.
double Decibels(float level) { return level > 0.0f ? 20.0 * std::log10(level) : -200.0; }

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage();

    std::vector<Piece> pieces = Catalogue();
    if (!options.only.empty())
        std::erase_if(pieces, [&](const Piece& p) { return p.path.find(options.only) == std::string::npos; });

    // Sized before the threads start and never resized, so each worker can write its own slot
    // without a lock.
    std::vector<Outcome> outcomes(pieces.size());
    std::atomic<std::size_t> next = 0;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const unsigned jobs = options.jobs != 0 ? options.jobs : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    {
        // The jthreads join when this block ends, so all outcomes are complete before they are
        // read below.
        std::vector<std::jthread> workers;
        for (unsigned w = 0; w < jobs; ++w)
            workers.emplace_back([&] {
                // next++ hands out each index once. With three pieces and two workers, 0, 1 and 2
                // are made, and the values 3 and 4 end the two loops.
                for (std::size_t i = next++; i < pieces.size(); i = next++)
                    outcomes[i] = Make(pieces[i], options.dataDir);
            });
    }

    // Reporting after the join keeps the lines in catalogue order, whichever thread finished
    // first.
    bool ok = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Outcome& o = outcomes[i];
        if (!o.ok) {
            std::fprintf(stderr, "soundgen: %s\n", o.message.c_str());
            ok = false;
        } else if (options.report) {
            std::printf("%-46s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", pieces[i].path.c_str(), o.seconds,
                        Decibels(o.peak), Decibels(o.rms));
        }
    }
    if (!ok)
        return 1;
    // Written last and only if every selected piece succeeded, so a failed run leaves the stamp
    // untouched.
    if (!options.stamp.empty() && !WriteFileAtomically(options.stamp.string(), "done\n")) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", options.stamp.string().c_str());
        return 1;
    }
    return 0;
}
