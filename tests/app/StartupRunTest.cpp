/*
 * Runs the program on a data folder and judges it by what it leaves behind: exit code, error
 * output, log, settings and screenshot. The failure cases copy the data folder, damage one file in
 * the copy and expect a message, a log entry and exit code 1. The other tests use the shipped
 * data, directly or through links, and vary the user folder, the command line or a script instead.
 * Each test has its own scratch folder, so no settings or logs pass from one to another.
 */
#include "ProgramRun.h"

#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// remove returns false when there was no such file, so a data file that has moved fails here
// instead of leaving the copy undamaged. The ASSERT ends only this helper; the caller has to ask
// HasFatalFailure.
void RemoveFile(const std::string& data, const std::string& name)
{
    ASSERT_TRUE(std::filesystem::remove(data + "/" + name)) << name << " is not in the data folder";
}

// A monster row whose life cell no longer reads as a number.
void DamageMonsterRow(const std::string& data)
{
    const std::string path = data + "/media/properties/monsters.csv";
    // The whole file is in memory before the same path is opened for writing, which empties it.
    std::istringstream in(ReadWholeFile(path));
    std::string header;
    std::string row;
    std::getline(in, header);
    std::getline(in, row);
    std::vector<std::string> cells;
    std::stringstream cellStream(row);
    for (std::string cell; std::getline(cellStream, cell, ';');)
        cells.push_back(cell);
    // Ten cells show that the row was split as expected, and make index 3 below valid.
    ASSERT_GE(cells.size(), 10u) << row;
    cells[3] = "lots";
    std::string damaged;
    // The separator goes before each cell but the first, so a, b, c becomes a;b;c.
    for (std::size_t i = 0; i < cells.size(); ++i)
        damaged += (i > 0 ? ";" : "") + cells[i];
    // Takes what the two getline calls left, line ends included; istreambuf_iterator skips no
    // white space. The parentheses around the first argument keep this from being read as a
    // function declaration.
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program reads it.
    std::ofstream(path, std::ios::binary) << header << "\n" << damaged << "\n" << rest;
}

// Each edition reads its own descriptor of the 12-pixel font.
constexpr const char* kEditionFont12 =
    QUINDARAVETH_PUBLISHER_EDITION ? "media/fonts/Font12_eng.txt" : "media/fonts/Font12.txt";
// Has to name the same file as kEditionFont12, because that is the one the case removes.
constexpr const char* kEditionFont12Error = QUINDARAVETH_PUBLISHER_EDITION
                                                ? "There was an error loading media/fonts/Font12_eng.txt"
                                                : "There was an error loading media/fonts/Font12.txt";

// One way to spoil the data and the message it must lead to.
struct StartupFailure {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Gets the path of the copied data folder and changes it in place.
    std::function<void(const std::string& data)> damage;
    const char* text; // on stderr and in the log
};

// Each text is searched for as a part of the output, so a piece of the message is enough. The
// picture cases leave out the extension: bonus.png is removed, but the message is matched on
// media/images/res/game/bonus.
const StartupFailure kFailures[] = {
    {"MissingTextTable", [](const std::string& d) { RemoveFile(d, "media/properties/text.csv"); }, "File text.csv."},
    {"MissingManifest", [](const std::string& d) { RemoveFile(d, "media/properties/resources.xml"); }, "resources.xml"},
    {"MissingGamePicture", [](const std::string& d) { RemoveFile(d, "media/images/res/game/bonus.png"); },
     "media/images/res/game/bonus"},
    {"MissingFont", [](const std::string& d) { RemoveFile(d, kEditionFont12); }, kEditionFont12Error},
    {"DamagedMonsterRow", DamageMonsterRow, "Don't correct format data in file monsters.csv."},
    {"MissingBorderPicture", [](const std::string& d) { RemoveFile(d, "media/images/border_7.png"); },
     "media/images/border_7"},
    {"MissingLogoTable", [](const std::string& d) { RemoveFile(d, "media/properties/logos.csv"); }, "File logos.csv."},
    {"MissingOrbitTable", [](const std::string& d) { RemoveFile(d, "media/properties/trees.csv"); },
     "Error while loading World Map resources"},
};

// Adds nothing of its own; it gives the test below access to the current table row through
// GetParam.
class StartupFailures : public ::testing::TestWithParam<StartupFailure> {};

} // namespace

TEST_P(StartupFailures, AreShownLoggedAndEndTheProgram)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    // A copy, since the damage would otherwise spoil the data that other tests run on.
    const std::string data = CopyDataFolder(folder);
    GetParam().damage(data);
    // A failed ASSERT inside damage returns only from damage. Without this check the program would
    // run on undamaged data and report a misleading second failure.
    if (HasFatalFailure())
        return;

    const ProgramRun run = RunProgram(data, folder / "user", {"--updates", "400"});
    EXPECT_FALSE(run.crashed) << run.Describe();
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.errors.find(GetParam().text), std::string::npos) << run.Describe();
    EXPECT_NE(run.log.find("Start application. build 342."), std::string::npos) << run.Describe();
    EXPECT_NE(run.log.find("[ERROR]"), std::string::npos) << run.Describe();
    // Expected after a failure too: the program must still reach its closing log line instead of
    // breaking off.
    EXPECT_NE(run.log.find("End application."), std::string::npos) << run.Describe();
}

// The names replace the default index, so a failing case reads as MissingFont and not as 3.
INSTANTIATE_TEST_SUITE_P(Damaged, StartupFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, RunsToTheTitleScreenAndQuitsCleanly)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    const std::string shot = folder / "title.png";
    const ProgramRun run =
        RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "400", "--screenshot", shot});
    EXPECT_FALSE(run.crashed) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_TRUE(run.errors.find("error") == std::string::npos) << run.Describe();

    const char* const lines[] = {"[INFO] Start application. build 342.", "[INFO] Init application.",
                                 "[INFO] Clear resources.", "[INFO] End application."};
    // Each search starts where the previous line was found, which checks the order as well as the
    // presence. Once a line is missing, at is npos and the searches after it fail too.
    std::size_t at = 0;
    for (const char* line : lines) {
        at = run.log.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " missing or out of order\n" << run.log;
    }
    // No settings file was supplied, so these values are the ones the program stores by itself.
    EXPECT_NE(run.settings.find("Help=1"), std::string::npos) << run.settings;
    EXPECT_NE(run.settings.find("Tooltip=1"), std::string::npos) << run.settings;

    // A fixed-clock run waits for the loading, so the last frame shows the finished title screen.
    const auto frame = Sexy::ImageLib::LoadImage(shot);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetWidth(), 800);
    ASSERT_EQ(frame->GetHeight(), 600);
    const auto bar =
        Sexy::ImageLib::LoadImage(std::string(QUINDARAVETH_DATA_DIR) + "/media/images/res/titlescreen/loader_bar");
    ASSERT_NE(bar, nullptr);
    int barMatches = 0;
    for (int y = 0; y < bar->GetHeight(); ++y) {
        const Sexy::Color want = bar->GetPixel(bar->GetWidth() - 1, y);
        // The bar's top left corner is at 294, 509 in the frame. For a bar 200 pixels wide the
        // last column would be x = 294 + 200 - 1 = 493.
        const Sexy::Color got = frame->GetPixel(294 + bar->GetWidth() - 1, 509 + y);
        // Only opaque pixels count, as a translucent one is mixed with what lies behind it and
        // need not match.
        barMatches += want.a == 255 && want.r == got.r && want.g == got.g && want.b == got.b ? 1 : 0;
    }
    EXPECT_GT(barMatches, 0) << "the bar's last column is drawn: loading is complete";
    // Counts pixels that pass the test; the right and bottom edges are exclusive. The version area
    // ends at 560 + 240 = 800 and 560 + 40 = 600, just inside the frame size asserted above.
    auto count = [&frame](int x0, int y0, int w, int h, auto test) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += test(frame->GetPixel(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(300, 563, 200, 30, [](const Sexy::Color& c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 20)
        << "the continue link";
    EXPECT_GT(count(560, 560, 240, 40, [](const Sexy::Color& c) { return c.r > 200 && c.g > 200 && c.b < 90; }), 20)
        << "the version text";
}

TEST(Startup, StoredOptionsAreKept)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    // Zeros, because a fresh run stores ones: a program that wrote its defaults over the file
    // would be noticed.
    folder.Write("user/settings.conf", "Help=0\nTooltip=0\n");
    const ProgramRun run = RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "5"});
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_NE(run.settings.find("Help=0"), std::string::npos) << run.settings;
    EXPECT_NE(run.settings.find("Tooltip=0"), std::string::npos) << run.settings;
}

TEST(Startup, ClosingTheWindowOnTheTitleScreenQuits)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    const std::string script = folder.Write("quit.txt", "3 quit\n");
    const ProgramRun run =
        RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "1000", "--script", script});
    EXPECT_FALSE(run.crashed) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_NE(run.log.find("End application."), std::string::npos) << run.Describe();
}

namespace {

// A data folder that is the shipped one through links, so that a run writing into its working
// folder leaves the build's data alone.
std::string LinkedDataFolder(const ScratchFolder& folder)
{
    const std::string data = folder / "linked-data";
    std::filesystem::create_directories(data);
    // Only these two entries are links. A file written at the top of the folder lands in
    // linked-data itself, but a write below media would go through to the shipped data.
    for (const char* name : {"media", "version"})
        std::filesystem::create_symlink(std::string(QUINDARAVETH_DATA_DIR) + "/" + name, data + "/" + name);
    return data;
}

// Moves on by one character after each match, so overlapping ones count: "aa" occurs twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(Startup, SettingsThatCannotBeReadAreShownLoggedAndLeftAsTheyAre)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "user");
    const std::string settings = folder / "user/settings.conf";
    // A named pipe exists but is no regular file. Opening one for reading normally waits for a
    // writer, so the program has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(settings.c_str(), 0644), 0);
    const ProgramRun run = RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "5"});
    EXPECT_FALSE(run.crashed) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    const std::string text = "Settings file " + settings + " not a file";
    EXPECT_EQ(Occurrences(run.errors, text), 1u) << run.Describe();
    EXPECT_NE(run.log.find("[ERROR] " + text), std::string::npos) << run.Describe();
    EXPECT_TRUE(std::filesystem::is_fifo(settings)) << "never replaced";
}

TEST(Startup, AFolderThatCannotBeWrittenIsToldOnceWithItsPlace)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    // With a plain file in the folder's place nothing can be created below it, whatever rights the
    // test runs with.
    const std::string user = folder.Write("user", "a file where the user folder should go");
    const ProgramRun run = RunProgram(LinkedDataFolder(folder), user, {"--updates", "5"});
    EXPECT_FALSE(run.crashed) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(Occurrences(run.errors, "cannot be written"), 1u) << run.Describe();
    EXPECT_NE(run.errors.find(user + "/settings.conf cannot be written"), std::string::npos) << run.Describe();
}

TEST(Startup, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    folder.Write("blocker", "a file where a folder should be");
    // The parent of this path is a plain file, so the picture cannot be created.
    const std::string shot = folder / "blocker/title.png";
    const ProgramRun run = RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "5", "--screenshot", shot});
    EXPECT_FALSE(run.crashed) << run.Describe();
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.errors.find("Cannot write the screenshot " + shot), std::string::npos) << run.Describe();

    const ProgramRun jpeg =
        RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "5", "--screenshot", folder / "title.jpg"});
    // A wrong ending gives 2, unlike the 1 of a failed write above, and leaves no file.
    EXPECT_EQ(jpeg.exitCode, 2) << jpeg.Describe();
    EXPECT_NE(jpeg.errors.find("must end in .png"), std::string::npos) << jpeg.Describe();
    EXPECT_FALSE(std::filesystem::exists(folder / "title.jpg"));
}

TEST(Startup, AScreenModeOfTheCommandLineIsNotStored)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    folder.Write("user/settings.conf", "ScreenMode=0\n");
    const ProgramRun run = RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "5", "--fullscreen"});
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    // The option applies to this run only, so the stored 0 must still be there afterwards.
    EXPECT_NE(run.settings.find("ScreenMode=0"), std::string::npos) << run.settings;
}
