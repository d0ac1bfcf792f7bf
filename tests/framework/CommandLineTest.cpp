/*
 * Tests option parsing apart from its effects on the process. ParseCommandLine fills an options
 * object and an error text, so it is called directly. SetCommandLine may end the process and
 * changes global state, so it runs inside EXPECT_EXIT, where a child process is judged by its exit
 * status and its error output. The last tests start an application in that child and pass their
 * own findings back as the exit code.
 */
#include "TestApp.h"

#include "framework/Clock.h"
#include "framework/CommandLine.h"
#include "framework/Random.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Sexy {
namespace {

TEST(CommandLineTest, ReadsEveryOption)
{
    CommandLineOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--fullscreen", "--no-3d", "--headless", "--debug-keys", "--data", "/d", "--user-dir",
                                  "u", "--updates", "12", "--fixed-clock", "--seed", "4294967295", "--script", "s.txt",
                                  "--screenshot", "f.png"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.windowed);
    EXPECT_TRUE(o.noThreeD);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.debugKeys);
    EXPECT_TRUE(o.fixedClock);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.userDir, "u");
    EXPECT_EQ(o.updates, 12);
    // The largest 32-bit unsigned value is accepted; one more is refused in BadCommandLines.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.screenshotPath, "f.png");

    CommandLineOptions upper;
    // The .png ending is matched without regard to case.
    EXPECT_TRUE(ParseCommandLine({"--windowed", "--screenshot", "SHOT.PNG"}, upper, error)) << error;
    EXPECT_TRUE(upper.windowed);
}

TEST(CommandLineTest, BadCommandLines)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Messages are compared in full. The conflict between the two window options is found in
    // either order and with another option between them, and its text stays the same. A bare "png"
    // fails because the dot is part of the required ending.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"windowed"}, "unknown option windowed"},
        {{"--data"}, "option --data needs a value"},
        {{"--headless", "--screenshot"}, "option --screenshot needs a value"},
        {{"--updates", "ten"}, "--updates needs a count from 0, not \"ten\""},
        {{"--updates", "-1"}, "--updates needs a count from 0, not \"-1\""},
        {{"--updates", "5x"}, "--updates needs a count from 0, not \"5x\""},
        {{"--seed", "4294967296"}, "--seed needs a number from 0 to 4294967295, not \"4294967296\""},
        {{"--seed", ""}, "--seed needs a number from 0 to 4294967295, not \"\""},
        {{"--fullscreen", "--windowed"}, "--windowed and --fullscreen cannot be used together"},
        {{"--windowed", "--no-3d", "--fullscreen"}, "--windowed and --fullscreen cannot be used together"},
        {{"--screenshot", "shot.jpg"},
         "--screenshot writes PNG pictures: the file name must end in .png, not \"shot.jpg\""},
        {{"--screenshot", "png"}, "--screenshot writes PNG pictures: the file name must end in .png, not \"png\""},
    };
    for (const Case& c : cases) {
        CommandLineOptions o;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The returned pointers refer to the characters inside args, so args must outlive the result and
// stay unmodified while it is used. No null pointer is added at the end; callers pass the size as
// the count.
std::vector<char*> Argv(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return argv;
}

TEST(CommandLineDeathTest, BadOptionPrintsTheUsageAndExitsWith2)
{
    std::vector<std::string> args{"game", "--frobnicate"};
    auto argv = Argv(args);
    // The last argument is a regular expression searched for in the child's error output, so it
    // needs to match only a part of it.
    EXPECT_EXIT(SetCommandLine(static_cast<int>(argv.size()), argv.data()), testing::ExitedWithCode(2),
                "game: unknown option --frobnicate\nUsage: game");
}

TEST(CommandLineDeathTest, MissingValueExitsWith2)
{
    std::vector<std::string> args{"game", "--updates"};
    auto argv = Argv(args);
    EXPECT_EXIT(SetCommandLine(static_cast<int>(argv.size()), argv.data()), testing::ExitedWithCode(2),
                "needs a value");
}

TEST(CommandLineDeathTest, BadScriptExitsWith2BeforeAnythingRuns)
{
    const std::string script = testing::TempDir() + "cmdline_bad_script.txt";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1 move 5 5\n3 dance\n", f);
    std::fclose(f);
    std::vector<std::string> args{"game", "--script", script};
    auto argv = Argv(args);
    EXPECT_EXIT(SetCommandLine(static_cast<int>(argv.size()), argv.data()), testing::ExitedWithCode(2),
                ":2: unknown command \"dance\"");
}

TEST(CommandLineDeathTest, HelpAndVersionExitWith0)
{
    std::vector<std::string> help{"game", "--help"};
    auto helpArgv = Argv(help);
    // An empty pattern matches whatever was printed, so only the exit status is tested here.
    EXPECT_EXIT(SetCommandLine(static_cast<int>(helpArgv.size()), helpArgv.data()), testing::ExitedWithCode(0), "");
    std::vector<std::string> version{"game", "--version", "--data", testing::TempDir()};
    auto versionArgv = Argv(version);
    EXPECT_EXIT(SetCommandLine(static_cast<int>(versionArgv.size()), versionArgv.data()), testing::ExitedWithCode(0),
                "");
}

TEST(CommandLineDeathTest, ADataFolderWithoutMediaNamesTheFolderAndTheOption)
{
    const std::string empty = testing::TempDir() + "cmdline_empty_data";
    // The folder exists but has no media folder in it, which gives a different message from a path
    // that does not exist at all.
    std::filesystem::create_directories(empty);
    std::vector<std::string> args{"game", "--data", empty};
    auto argv = Argv(args);
    // The brackets are escaped because this is a regular expression, and .* skips the temporary
    // path before the folder name.
    EXPECT_EXIT(SetCommandLine(static_cast<int>(argv.size()), argv.data()), testing::ExitedWithCode(2),
                "no game data \\(a media folder\\) in .*cmdline_empty_data; name the folder that holds media/ and "
                "version with --data DIR");
}

TEST(CommandLineDeathTest, AScriptThatCannotBeReadSaysWhy)
{
    const std::string folder = testing::TempDir() + "cmdline_script_folder";
    std::filesystem::create_directories(folder);
    // The second pair names the folder itself: it exists but is not a file, so the reason differs
    // from that of an absent path.
    for (const auto& [path, why] : {std::pair{folder + "/absent.txt", "missing"}, std::pair{folder, "not a file"}}) {
        std::vector<std::string> args{"game", "--script", path};
        auto argv = Argv(args);
        EXPECT_EXIT(SetCommandLine(static_cast<int>(argv.size()), argv.data()), testing::ExitedWithCode(2),
                    std::string("cannot read the script: ") + why);
    }
}

TEST(CommandLineDeathTest, UnusableDataFolderExitsWith2)
{
    std::vector<std::string> args{"game", "--data", "/nonexistent/folder/for/sure"};
    auto argv = Argv(args);
    EXPECT_EXIT(SetCommandLine(static_cast<int>(argv.size()), argv.data()), testing::ExitedWithCode(2),
                "cannot use the data folder");
}

} // namespace
} // namespace Sexy
namespace Sexy {
namespace {

// These run in a child process: SetCommandLine changes the whole process.

void SetCommandLineFrom(std::vector<std::string> args)
{
    // args is a by-value parameter, so the strings behind argv live until SetCommandLine has
    // returned.
    auto argv = Argv(args);
    SetCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Takes one number from each generator after start-up, then seeds both by hand with 1234 and draws
// again. Equal pairs show that the option seeded both generators and that nothing had drawn from
// them before the first call. The first draws must come before the manual seeding, which restarts
// both sequences. The exit code is 0 only when both pairs agree.
[[noreturn]] void CheckSeed()
{
    const AppEnvironment environment;
    SetCommandLineFrom({"game", "--seed", "1234", "--user-dir", environment.folder.Path()});
    TestApp app;
    const int crt = CrtRand();
    const int mt = GetNextRandom();
    CrtSrand(1234);
    gMTRand.SRand(1234);
    std::exit(crt == CrtRand() && mt == GetNextRandom() ? 0 : 1);
}

TEST(CommandLineDeathTest, SeedReplacesTheTickCountForBothGenerators)
{
    EXPECT_EXIT(CheckSeed(), testing::ExitedWithCode(0), "");
}

class UpdateCounter : public Widget {
public:
    void Update() override
    {
        Widget::Update();
        // Reads the shared tick count, so the list shows the time as widgets see it during an
        // update.
        ticks.push_back(GetTickCount());
    }
    std::vector<uint32_t> ticks;
};

// Exits with the number of updates, or 100 when they were not 10 ms apart.
[[noreturn]] void RunFixedClock(const std::string& updates)
{
    const AppEnvironment environment;
    SetCommandLineFrom({"game", "--headless", "--fixed-clock", "--updates", updates});
    TestApp app;
    app.InitApp();
    UpdateCounter counter;
    // Added before the loop starts, so the first update is counted too.
    app.widgetManager->AddWidget(&counter);
    app.RunMainLoop();
    app.widgetManager->RemoveWidget(&counter);
    // Compares neighbours, so 7 updates give 6 gaps to check. With no updates or a single one the
    // loop has nothing to compare, and the exit code is just the count.
    for (std::size_t i = 1; i < counter.ticks.size(); ++i) {
        if (counter.ticks[i] - counter.ticks[i - 1] != 10)
            std::exit(100);
    }
    std::exit(static_cast<int>(counter.ticks.size()));
}

TEST(CommandLineDeathTest, FixedClockRunsExactlyTheAskedUpdatesTenMillisecondsApart)
{
    EXPECT_EXIT(RunFixedClock("7"), testing::ExitedWithCode(7), "");
    // Zero is a valid count: the main loop ends without updating the widget.
    EXPECT_EXIT(RunFixedClock("0"), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Sexy
