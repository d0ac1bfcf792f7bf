/*
 * Turns the program's arguments into process-wide options and prepares what they ask for.
 * SetCommandLine parses into a local set, answers help, fixes relative paths, moves to the data
 * folder, answers the version request, checks for media, then loads the script and installs the
 * fixed clock. Errors end the process with status 2, help and version with 0. The getters then
 * hand out the stored results, so they are useful only after SetCommandLine has returned.
 */
#include "framework/CommandLine.h"

#include "framework/Clock.h"
#include "framework/FileUtil.h"
#include "framework/Script.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace Sexy {

namespace {

CommandLineOptions gOptions;
std::unique_ptr<Script> gScript;
std::unique_ptr<ManualClock> gFixedClock;

// The whole text must be one number: "12x", " 12" and "+12" fail, as does a value too large for T.
// A minus sign is accepted only for signed types, so "-1" is refused as a seed.
template <typename T> bool ParseNumber(const std::string& text, T& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Asks Linux for the running program's real path, which does not depend on the working folder or
// argv[0]. An empty path means the link could not be read.
std::filesystem::path ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Absolute against the folder we started in, since --data moves the working folder.
std::string Absolute(const std::string& path)
{
    // Empty means the option was not given and has to stay empty, since later code tests for that.
    if (path.empty())
        return path;
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.string();
}

// Null until SetVersionTextReader is called. That must happen before SetCommandLine, which answers
// --version itself and exits.
std::string (*gVersionTextReader)() = nullptr;

bool HasPngExtension(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string extension = path.substr(path.size() - 4);
    // The extension is compared in lower case, so "last.PNG" passes. The cast matters because
    // tolower is undefined for negative char values.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png";
}

[[noreturn]] void FailWithUsage(const std::string& program, const std::string& message)
{
    std::cerr << program << ": " << message << "\n" << CommandLineUsage(program);
    std::exit(2);
}

} // namespace

// Only fills options and error, without touching files or globals. A repeated option overwrites
// its earlier value, and after a false return options may hold whatever was read before the
// mistake.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and advances the loop's own index, so the value is not parsed as
        // an option afterwards. It is taken whatever it looks like: in "--data --headless" the
        // folder is named "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--windowed") {
            options.windowed = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--no-3d") {
            options.noThreeD = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--debug-keys") {
            options.debugKeys = true;
        } else if (arg == "--fixed-clock") {
            options.fixedClock = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--data") {
            if (!value(options.dataDir))
                return false;
        } else if (arg == "--user-dir") {
            if (!value(options.userDir))
                return false;
        } else if (arg == "--script") {
            if (!value(options.scriptPath))
                return false;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotPath))
                return false;
            // Checked while parsing, so a wrong name is reported at the start and not after the
            // run, when the picture is due.
            if (!HasPngExtension(options.screenshotPath)) {
                error = "--screenshot writes PNG pictures: the file name must end in .png, not \"" +
                        options.screenshotPath + "\"";
                return false;
            }
        } else if (arg == "--updates") {
            int updates = 0;
            if (!value(text))
                return false;
            // The type is signed, so "-5" parses as a number and needs the separate range test; 0
            // is allowed.
            if (!ParseNumber(text, updates) || updates < 0) {
                error = "--updates needs a count from 0, not \"" + text + "\"";
                return false;
            }
            options.updates = updates;
        } else if (arg == "--seed") {
            uint32_t seed = 0;
            if (!value(text))
                return false;
            if (!ParseNumber(text, seed)) {
                error = "--seed needs a number from 0 to 4294967295, not \"" + text + "\"";
                return false;
            }
            options.seed = seed;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Tested after the loop so that the order of the two options makes no difference.
    if (options.windowed && options.fullscreen) {
        error = "--windowed and --fullscreen cannot be used together";
        return false;
    }
    return true;
}

std::string CommandLineUsage(const std::string& program)
{
    return "Usage: " + program +
           " [options]\n"
           "  --windowed           play in a window\n"
           "  --fullscreen         play full screen\n"
           "  --no-3d              plain (nearest) drawing of scaled and turned pictures\n"
           "  --headless           no window and no sound device\n"
           "  --debug-keys         enable the debugging keys\n"
           "  --data DIR           the folder holding media/ and version\n"
           "  --user-dir DIR       where profiles, saved games and settings go\n"
           "  --updates N          quit after N updates\n"
           "  --fixed-clock        10 ms per update, as fast as possible\n"
           "  --seed N             seed the random generators with N\n"
           "  --script FILE        timed input, one '<update> <command> <args>' a line, updates\n"
           "                       counted from 1: move x y, down/up/click x y [left|right]\n"
           "                       (the pointer moves to x y first), key NAME (Enter, Esc,\n"
           "                       Space, Left, A, F1, ...), text STRING (quoted to keep a #),\n"
           "                       shot FILE, wait FILE (before the update's input, show the\n"
           "                       frame, write FILE and hold, window events kept, until another\n"
           "                       program removes it; 60 s at most), quit; # starts a comment\n"
           "  --screenshot FILE    save the last frame as PNG at exit\n"
           "  --help               show this text\n"
           "  --version            show the version\n";
}

// The order of the steps matters: help needs no data folder, the version is printed after the move
// into it, and paths are resolved before that move.
void SetCommandLine(int argc, char** argv)
{
    const std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("quindaraveth");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    CommandLineOptions options;
    std::string error;
    if (!ParseCommandLine(args, options, error))
        FailWithUsage(program, error);
    if (options.help) {
        std::cout << CommandLineUsage(program);
        std::exit(0);
    }

    // These must be resolved before current_path changes. Started in /home/a, "--user-dir save"
    // has to stay /home/a/save and not become a folder inside the game data.
    options.userDir = Absolute(options.userDir);
    options.screenshotPath = Absolute(options.screenshotPath);
    options.scriptPath = Absolute(options.scriptPath);

    // A folder named with --data wins over the search. When neither gives one, the working folder
    // stays as it was and the media check below applies to it.
    const std::string dataDir = options.dataDir.empty() ? FindDefaultDataFolder() : options.dataDir;
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(dataDir, ec);
        if (ec)
            FailWithUsage(program, "cannot use the data folder " + dataDir + ": " + ec.message());
    }

    if (options.version) {
        std::cout << program;
        if (gVersionTextReader != nullptr)
            std::cout << " " << gVersionTextReader();
        std::cout << "\n";
        std::exit(0);
    }

    // With an error code the check does not throw; a media folder that is absent or cannot be
    // examined simply counts as not there.
    std::error_code ec;
    if (!std::filesystem::is_directory("media", ec)) {
        const std::string searched = dataDir.empty() ? GetCurrentFolder() : Absolute(dataDir);
        std::cerr << program << ": no game data (a media folder) in " << searched
                  << (dataDir.empty() ? ", and none was found next to the program" : "")
                  << "; name the folder that holds media/ and version with --data DIR\n";
        std::exit(2);
    }

    // Loaded before play begins, so a script that cannot be read or parsed stops the program here.
    if (!options.scriptPath.empty()) {
        auto script = std::make_unique<Script>();
        if (!script->LoadFile(options.scriptPath, error)) {
            std::cerr << program << ": " << error << "\n";
            std::exit(2);
        }
        gScript = std::move(script);
    }
    if (options.fixedClock) {
        gFixedClock = std::make_unique<ManualClock>();
        // SetClock does not take ownership, so the global keeps the clock alive. Ticks start at
        // 1000000 and move only when the clock is advanced.
        SetClock(gFixedClock.get());
    }
    // Stored last, once every check has passed; until then GetCommandLineOptions returns the
    // defaults.
    gOptions = std::move(options);
}

void SetVersionTextReader(std::string (*reader)()) { gVersionTextReader = reader; }

const CommandLineOptions& GetCommandLineOptions() { return gOptions; }

// Null when no --script was given.
const Script* GetCommandLineScript() { return gScript.get(); }

// Null without --fixed-clock, when time comes from the monotonic clock.
ManualClock* GetFixedClock() { return gFixedClock.get(); }

std::string FindDefaultDataFolder()
{
    const std::filesystem::path exeDir = ExecutableFolder();
    if (exeDir.empty())
        return {};
    std::error_code ec;
    // The first existing folder wins. For a program in /usr/bin that means /usr/bin/data, then the
    // game's folder under /usr/share.
    for (const std::filesystem::path& candidate : {exeDir / "data", exeDir / ".." / "share" / "quindaraveth"}) {
        if (std::filesystem::is_directory(candidate, ec))
            return std::filesystem::weakly_canonical(candidate, ec).string();
    }
    // Empty tells SetCommandLine to stay in the current folder.
    return {};
}

} // namespace Sexy
