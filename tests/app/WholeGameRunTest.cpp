#include "PlayerScript.h"
#include "ProgramRun.h"

#include "app/ProfileFiles.h"
#include "framework/Buffer.h"
#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The build bar's stone tower and the tower panel's upgrade button.
constexpr int kStoneTowerX = 99;
constexpr int kStoneTowerY = 573;
constexpr int kUpgradeX = 32;
constexpr int kUpgradeY = 430;
// The main menu's Exit, below Help in the publisher's edition.
constexpr int kExitX = QUINDARAVETH_PUBLISHER_EDITION ? 672 : 652;
constexpr int kExitY = QUINDARAVETH_PUBLISHER_EDITION ? 298 : 253;

// Sites beside the first level's road, nearest its middle first.
constexpr std::pair<int, int> kSites[] = {{412, 112}, {462, 162}, {362, 187}, {362, 112}, {462, 112}, {462, 212},
                                          {387, 237}, {312, 187}, {312, 112}, {387, 287}, {462, 287}, {562, 162}};

// The first level, played blind: three towers at once, one more whenever the kills may have
// paid for it, then every tower offered its upgrade in turn. A tower the money did not allow
// leaves its site free, and an upgrade the money does not allow does nothing, so no press
// depends on the one before it having worked. A key now and then, after a press has done its
// work, closes the description of a monster type met for the first time.
int PlayFirstLevel(PlayerScript& script, int start, int stop)
{
    int update = start;
    for (std::size_t i = 0; i < std::size(kSites); ++i) {
        script.PressOnBoard(update, kStoneTowerX, kStoneTowerY);
        script.PressOnBoard(update + 8, kSites[i].first, kSites[i].second);
        const int pause = i < 2 ? 20 : 500;
        for (int key = update + 12; key < update + pause - 8; key += 100)
            script.At(key, "key Shift");
        update += pause;
    }
    while (update < stop) {
        for (const auto& [x, y] : kSites) {
            script.PressOnBoard(update, x, y);
            script.PressOnBoard(update + 8, kUpgradeX, kUpgradeY);
            script.At(update + 12, "key Shift");
            update += 16;
        }
        update += 300;
    }
    return update;
}

// Pixels of one colour in the name column of the high-score table's first row.
int FirstRowNamePixels(const std::string& file, Sexy::Color colour)
{
    const std::unique_ptr<Sexy::MemoryImage> image = Sexy::ImageLib::LoadImage(file);
    if (image == nullptr)
        return -1;
    int count = 0;
    for (int y = 150; y < 167; ++y)
        for (int x = 273; x < 444; ++x) {
            const Sexy::Color pixel = image->GetPixel(x, y);
            count += pixel.r == colour.r && pixel.g == colour.g && pixel.b == colour.b;
        }
    return count;
}

} // namespace

// A first start played to the end through the real program and input alone: a name, the
// story, the tutorial skipped, the first level won with towers, the level's end, the
// between-levels screen, the main menu, the options changed, the high scores, the saved game
// continued, the second level lost with its score entered, the game over, the high scores
// again, and Exit.
TEST(WholeGameRun, AFirstStartPlayedThroughAWonAndALostLevelToTheHighScoresAndOut)
{
    SKIP_UNLESS_MEDIA_COMPLETE();
    ScratchFolder folder;
    const std::string shots = std::string(QUINDARAVETH_BINARY_DIR) + "/whole_game_";
    PlayerScript script;

    EnterFirstName(script, "Mira", shots);
    script.Shot(800, shots + "02_main_menu.png");
    const int levelRuns = PlayIntoFirstLevel(script, 1010, shots);

    script.Shot(12000, shots + "08_first_level.png");
    PlayFirstLevel(script, levelRuns, 20800);
    script.Shot(20900, shots + "09_level_end.png");
    script.Press(21000, 405, 464); // continue
    script.Shot(21400, shots + "10_between_levels.png");
    script.Press(21500, 40, 550); // to the menu
    script.Shot(22400, shots + "11_menu_again.png");

    script.Press(22500, kOptionsX, kOptionsY);         // Options: the hints stay off
    script.Press(22700, kTooltipsBoxX, kTooltipsBoxY); // tooltips off
    script.Shot(22750, shots + "12_options.png");
    script.Press(22800, kAcceptX, kAcceptY);

    script.Press(23000, 680, 210); // High scores
    script.Shot(23100, shots + "13_high_scores.png");
    script.At(23150, "key Escape");

    script.Press(23300, 600, 100); // Play
    script.Shot(23400, shots + "14_start_game.png");
    script.Press(23500, 309, 414); // continue the saved game
    script.Press(23900, kStoryNextX, kStoryNextY);
    // The second level, played without a tower until the village falls.
    for (int key = 24000; key < 39000; key += 100)
        script.At(key, "key Shift");
    script.Shot(33000, shots + "15_second_level.png");
    // The new entry blinks: one frame in its normal colours, the next in green.
    script.Shot(39000, shots + "16_lost_high_scores.png");
    script.Shot(39100, shots + "16_lost_high_scores_blink.png");
    script.At(39200, "key Escape");
    script.Shot(39300, shots + "17_game_over.png");
    script.Press(39400, 266, 414); // to the main menu
    script.Press(40000, 680, 210); // High scores
    script.Shot(40100, shots + "18_high_scores_entry.png");
    script.At(40150, "key Escape");
    script.Press(40200, kExitX, kExitY);
    script.Shot(40220, shots + "19_exit_question.png");
    script.Press(40250, 327, 349); // yes, quit
    script.Shot(40290, shots + "20_after_exit.png");

    // Frames of an earlier run must not stand in for frames this one failed to reach.
    for (const auto& entry : std::filesystem::directory_iterator(QUINDARAVETH_BINARY_DIR))
        if (entry.path().filename().string().starts_with("whole_game_"))
            std::filesystem::remove(entry.path());
    const std::string scriptFile = folder.Write("player.txt", script.Text());
    const ProgramRun run = RunProgram(QUINDARAVETH_DATA_DIR, folder / "user",
                                      {"--seed", "7", "--updates", "40300", "--script", scriptFile});
    ASSERT_FALSE(run.crashed) << run.Describe();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_NE(run.log.find("End application."), std::string::npos) << run.Describe();
    EXPECT_NE(run.log.find("Start next level level1"), std::string::npos) << run.Describe();

    EXPECT_NE(ReadWholeFile(folder / "user/userdata/users.dat").find("Mira"), std::string::npos) << "the profile";
    std::map<std::string, std::string> settings = SettingsOf(run.settings);
    EXPECT_EQ(settings["User"], "Mira") << run.settings;
    EXPECT_EQ(settings["Help"], "0") << run.settings;
    EXPECT_EQ(settings["Tooltip"], "0") << run.settings;

    // The lost level is saved to be played again, between levels at score 0; the first level's
    // score stays in the level scores.
    const std::vector<std::string> saved = LinesOf(ReadWholeFile(folder / "user/save/save1.sav"));
    ASSERT_GE(saved.size(), 5U) << run.Describe();
    std::istringstream header(saved[0]);
    int version = 0;
    int level = 0;
    int score = 0;
    int levelScore = 0;
    int betweenLevels = 0;
    header >> version >> level >> score >> levelScore >> betweenLevels;
    EXPECT_EQ(level, 2) << saved[0];
    EXPECT_EQ(score, 0) << saved[0];
    EXPECT_EQ(betweenLevels, 1) << saved[0];
    int firstLevelScore = 0;
    std::istringstream(saved[4]) >> firstLevelScore;
    EXPECT_GT(firstLevelScore, 0) << saved[4];

    // The game's score when the village fell, which is all the first level's.
    Sexy::Buffer scoresFile;
    const std::string scoreBytes = ReadWholeFile(folder / "user/userdata/highscores.dat");
    scoresFile.SetData(std::vector<uint8_t>(scoreBytes.begin(), scoreBytes.end()));
    std::vector<Sexy::HighScoreEntry> highScores;
    EXPECT_TRUE(Sexy::ReadHighScoresFile(scoresFile, highScores));
    ASSERT_EQ(highScores.size(), 1U) << "the high scores";
    EXPECT_EQ(highScores[0].name, "Mira");
    EXPECT_EQ(highScores[0].score, firstLevelScore);

    for (const char* name : {"01_name_entry", "08_first_level", "10_between_levels", "13_high_scores", "14_start_game",
                             "15_second_level", "17_game_over", "19_exit_question"})
        EXPECT_NE(Sexy::ImageLib::LoadImage(shots + name + ".png"), nullptr) << name;

    const Sexy::Color yellow(255, 255, 0);
    const Sexy::Color green(61, 255, 26);
    EXPECT_GT(FirstRowNamePixels(shots + "16_lost_high_scores.png", yellow), 20) << "the new entry, in its colour";
    EXPECT_EQ(FirstRowNamePixels(shots + "16_lost_high_scores.png", green), 0);
    EXPECT_EQ(FirstRowNamePixels(shots + "16_lost_high_scores_blink.png", yellow), 0);
    EXPECT_GT(FirstRowNamePixels(shots + "16_lost_high_scores_blink.png", green), 20) << "the new entry blinks";
    EXPECT_GT(FirstRowNamePixels(shots + "18_high_scores_entry.png", yellow), 20) << "the entry from the menu";
    EXPECT_FALSE(std::filesystem::exists(shots + "20_after_exit.png"))
        << "yes to Exit's question ends the game at once\n"
        << run.Describe();
}
