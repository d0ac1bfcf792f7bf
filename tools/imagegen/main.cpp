// Draws every picture the game reads into the data folder.
//   imagegen --source <project folder> --out <data folder> [--only <path substring>] [--list <file>]
// The list file names every picture with its cel size and count, for the contact sheet.
#include "tools/imagegen/Catalog.h"
#include "tools/imagegen/GameData.h"
#include "tools/imagegen/PngFile.h"
#include "tools/imagegen/Subjects.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace imagegen;

namespace {

// Draws one picture and stores it as outDir/path.png, creating the folders on the way. On failure
// it fills error and returns false, leaving the caller to collect the message.
bool WritePng(const Picture& picture, const fs::path& outDir, std::string& error)
{
    // One strip holds all the cels: 8 frames of 40 x 50 need a canvas of 320 x 50.
    Canvas canvas(picture.frameW * picture.frames, picture.frameH);
    Render(picture, canvas);
    // Cairo may still hold pending drawing, so it must be flushed before the pixels are read.
    cairo_surface_flush(canvas.Surface());
    const fs::path target = outDir / (picture.path + ".png");
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Writing under a temporary name in the same folder and renaming at the end means the target
    // never holds a half-written picture.
    const fs::path temp = target.string() + ".tmp";
    const bool background = picture.path.rfind("media/backgrounds/", 0) == 0;
    if (!WritePngFile(canvas.Surface(), temp.string(), background ? PngPacking::Stored : PngPacking::Light)) {
        error = "cannot write " + temp.string();
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string source;
    std::string out;
    std::string only;
    std::string list;
    // Arguments are read in key and value pairs; an unknown key is skipped with its value, and a
    // repeated key keeps the last one.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--source")
            source = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--only")
            only = argv[i + 1];
        else if (key == "--list")
            list = argv[i + 1];
    }
    if (source.empty() || out.empty()) {
        std::cerr << "usage: imagegen --source <project folder> --out <data folder> [--only <text>] [--list <file>]\n";
        return 2;
    }

    std::vector<std::string> errors;
    const GameData data = LoadGameData(source, errors);
    for (const std::string& e : errors)
        std::cerr << "imagegen: " << e << "\n";
    if (!errors.empty())
        return 1;

    Catalog catalog(data.manifestPaths);
    AddCharacters(catalog);
    AddMonsters(catalog, data);
    AddTowers(catalog);
    AddEffects(catalog);
    AddFeatures(catalog);
    AddHud(catalog);
    AddBonuses(catalog);
    AddDialogs(catalog);
    AddScreens(catalog, data);
    AddWorld(catalog, data);
    AddMaps(catalog, data);
    AddHelpPictures(catalog);

    // These are pointers to the catalog's own pictures, so the catalog must not change until the
    // threads are joined.
    std::vector<const Picture*> work;
    for (const Picture& p : catalog.Pictures())
        if (only.empty() || p.path.find(only) != std::string::npos || p.id == only)
            work.push_back(&p);

    // The pictures are independent, so they are drawn on all cores; each file's bytes depend only
    // on its own drawing code.
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::vector<std::string> failures;
    // hardware_concurrency may return 0 when the count is unknown, and the outer max turns that
    // into one thread; 16 cores are capped at 8.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic counter hands each index to exactly one thread, so a slow picture delays
            // only the thread that drew it.
            for (size_t i = next++; i < work.size(); i = next++) {
                std::string error;
                if (!WritePng(*work[i], out, error)) {
                    std::lock_guard<std::mutex> lock(errorLock);
                    failures.push_back(error);
                }
            }
        });
    // After the joins no worker is left, so failures can be used without the lock from here on.
    for (std::thread& t : pool)
        t.join();
    // The listing covers the whole catalog even when --only limits what is drawn.
    if (!list.empty()) {
        std::ofstream listing(list + ".tmp");
        for (const Picture& p : catalog.Pictures())
            listing << p.path << ' ' << p.frameW << ' ' << p.frameH << ' ' << p.frames << '\n';
        // Closing flushes the last bytes, so a late write error shows in the stream state tested
        // below.
        listing.close();
        std::error_code ec;
        fs::rename(list + ".tmp", list, ec);
        if (!listing || ec)
            failures.push_back("cannot write " + list);
    }
    for (const std::string& f : failures)
        std::cerr << "imagegen: " << f << "\n";
    // Frees cairo's and fontconfig's caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    // This comes after cairo's reset because cairo's font caches hold fontconfig objects.
    FcFini();
    return failures.empty() ? 0 : 1;
}
