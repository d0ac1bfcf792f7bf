#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sexy {

class ManualClock;
class Script;

// The platform layer's own options (the game adds none).
struct CommandLineOptions {
    bool windowed = false;
    bool fullscreen = false;
    bool noThreeD = false;
    bool headless = false;
    bool debugKeys = false;
    bool fixedClock = false;
    bool help = false;
    bool version = false;
    std::string dataDir;
    std::string userDir;
    std::string scriptPath;
    std::string screenshotPath;
    std::optional<int> updates;
    std::optional<uint32_t> seed;
};

// Reads the options (without argv[0]); false with a message for an unknown option, a
// missing value or a value that is not a number where one is needed.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& options, std::string& error);
std::string CommandLineUsage(const std::string& program);

// Called by main before the application exists. Prints --help or --version and exits 0;
// prints the usage to stderr and exits 2 on a bad command line or script. Makes the data
// folder the working folder, installs the fixed clock and keeps the rest for InitApp.
void SetCommandLine(int argc, char** argv);

// What --version prints after the program's name, read from the data folder; the game installs
// the reader its title screen uses, so that both show the same. Without one, only the name.
void SetVersionTextReader(std::string (*reader)());

// What SetCommandLine kept; all defaults before it ran.
const CommandLineOptions& GetCommandLineOptions();
// The parsed --script, or null.
const Script* GetCommandLineScript();
// The clock --fixed-clock installed, or null.
ManualClock* GetFixedClock();

// The data folder next to the executable: "<exe dir>/data", else
// "<exe dir>/../share/quindaraveth"; empty when neither exists.
std::string FindDefaultDataFolder();

} // namespace Sexy
