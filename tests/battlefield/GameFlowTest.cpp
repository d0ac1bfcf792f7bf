/*
 * Follows the game between levels: winning, losing, retrying, quitting, continuing a save, and the
 * final story with its credits. The tests reach an ending through WinLevel or LoseLevel, answer
 * the dialog with Press, then check the board, the between-levels screen and the save file. The
 * first line of the save is the main evidence: it starts with the version and the level to
 * continue at, and ends in 1 when the game resumes between levels. Dialogs and transitions need
 * updates to take effect, so many checks come after RunUntil or a Step.
 */
#include "FlowRun.h"

#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "framework/ImageFont.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/LevelEndDialog.h"
#include "screens/dialogs/StartGameDialog.h"

using namespace Sexy;

namespace {

constexpr int kLevel1 = 1;

// Without a line break find returns npos, and substr then gives the whole text.
std::string FirstLineOf(const std::string& file)
{
    const std::string text = ReadTextFile(file);
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST_F(FlowRun, AWonLevelLeadsThroughItsLevelEndDialogToTheNextLevel)
{
    StartLevel(kLevel1);
    // Three bonuses in the inventory and two brought home are different counts, so the dialog
    // cannot pass with the two mixed up.
    board->inventory = {0, 4, 5};
    board->bonusesBroughtHome = 2;
    WinLevel();

    auto* dialog = dynamic_cast<LevelEndDialog*>(Open(DIALOG_LEVEL_END));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(board->paused);
    const auto& values = app->scoreValues;
    EXPECT_EQ(dialog->villagersLeft, board->health);
    EXPECT_EQ(dialog->pointsPerVillager, values[2]);
    EXPECT_EQ(dialog->noLossBonus, board->villageHitThisLevel ? 0 : values[3]);
    EXPECT_EQ(dialog->moneyLeft, board->money);
    EXPECT_EQ(dialog->bonusesCollected, 2);
    EXPECT_EQ(dialog->bonusesInInventory, 3);
    // For example, 10 villagers at 5 points, a no-loss bonus of 100, 200 money at 1, two bonuses
    // at 50 and three at 20 make 50 + 100 + 200 + 100 + 60 = 510.
    EXPECT_EQ(dialog->levelTotal, board->health * values[2] + dialog->noLossBonus + board->money * values[4] +
                                      2 * values[5] + 3 * values[6]);
    EXPECT_EQ(board->score, dialog->levelTotal) << "the level's score is what the dialog adds up";
    EXPECT_EQ(app->levelScores[0], board->score) << "level 1's score has slot 0";
    EXPECT_EQ(dialog->totalText.find(app->textTable["STR_END_LEVEL_DLG_6"]), 0u);
    SaveShot("flow_level_end_dialog");

    Press(DIALOG_LEVEL_END, true);
    EXPECT_EQ(Open(DIALOG_LEVEL_END), nullptr);
    ASSERT_NE(app->betweenLevelsScreen, nullptr);
    EXPECT_FALSE(app->betweenLevelsScreen->parked) << "the screen takes input at once";
    EXPECT_EQ(board->currentLevelIndex, kLevel1) << "the screen still shows the finished level";
    ASSERT_TRUE(CanOpenFile(SavePath())) << "the game is saved at the next level";
    // The space after the 2 is part of the comparison, so a level such as 20 would not match.
    EXPECT_EQ(ReadTextFile(SavePath()).substr(0, 7), "1061 2 ") << "header: version and the next level";

    // The between-levels screen's next-level button.
    app->betweenLevelsScreen->Close();
    app->AdvanceLevelIndex();
    app->StartNextLevel();
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);
    EXPECT_EQ(board->currentLevelIndex, kLevel1 + 1);
    EXPECT_EQ(board->GetCurrentLevel()->name, "level2");
    EXPECT_TRUE(board->levelIntro);
    EXPECT_EQ(board->health, board->GetCurrentLevel()->startHealth);
    ASSERT_TRUE(RunUntil([&] { return board->levelRunning && !board->levelIntro; }, 1000)) << "the intro ends";
    RunToFirstWave();
}

TEST_F(FlowRun, ALostLevelLeadsToGameOverWhoseRetryRestartsWithTheInventoryCopy)
{
    FillHighScores();
    StartLevel(kLevel1);
    // The two inventories differ on purpose: the retry must bring back {1, 4} and drop the two
    // items added since the copy.
    board->inventoryFromPrevWave = {1, 4};
    board->inventory = {1, 4, 2, 2};
    LoseLevel();
    ASSERT_NE(Open(DIALOG_GAME_OVER), nullptr) << "the score did not make the table: game over at once";
    EXPECT_TRUE(board->paused);
    SaveShot("flow_game_over_dialog");

    // The second button is the retry; the first one, used in the next test, goes back to the menu.
    Press(DIALOG_GAME_OVER, false);
    EXPECT_EQ(Open(DIALOG_GAME_OVER), nullptr);
    EXPECT_FALSE(board->gameOver);
    EXPECT_TRUE(board->IsInGame());
    EXPECT_FALSE(board->paused);
    EXPECT_TRUE(board->levelIntro) << "the level starts again";
    EXPECT_EQ(board->currentLevelIndex, kLevel1);
    EXPECT_EQ(board->inventory, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(board->health, Level().startHealth);
    EXPECT_TRUE(board->monsters.empty());
    ASSERT_TRUE(RunUntil([&] { return board->levelRunning && !board->levelIntro; }, 1000));
    RunToFirstWave();
}

TEST_F(FlowRun, GameOverBackToTheMenuEmptiesTheInventoryAndSavesTheLevelBetweenLevels)
{
    FillHighScores();
    StartLevel(kLevel1);
    board->inventory = {3};
    LoseLevel();
    Press(DIALOG_GAME_OVER, true);
    EXPECT_FALSE(board->IsInGame()) << "the main menu";
    EXPECT_TRUE(board->inventory.empty());
    EXPECT_FALSE(board->gameOver);
    ASSERT_NE(app->betweenLevelsScreen, nullptr) << "the menu's backdrop";
    EXPECT_TRUE(app->betweenLevelsScreen->parked);
    // The level in the header is still 1, since a lost level does not move the game on, and the
    // line ends in 1 for a game continued between levels.
    EXPECT_EQ(ReadTextFile(SavePath()).substr(0, 13), "1061 1 0 0 1\n");
}

TEST_F(FlowRun, EscapeInTheGameOverDialogOnlyClosesIt)
{
    FillHighScores();
    StartLevel(kLevel1);
    LoseLevel();
    driver->KeyDown(KEYCODE_ESCAPE);
    driver->KeyUp(KEYCODE_ESCAPE);
    driver->Step(1, false);
    EXPECT_EQ(Open(DIALOG_GAME_OVER), nullptr);
    // The game stays over after Esc: closing the dialog this way picks neither the retry nor the
    // menu.
    EXPECT_TRUE(board->gameOver);
    EXPECT_TRUE(board->IsInGame());
}

TEST_F(FlowRun, TheLastLevelLeadsToTheFinalStoryAndTheCreditsAndBackToTheMenu)
{
    const int last = static_cast<int>(board->levels.size()) - 1;
    StartLevel(last);
    ASSERT_TRUE(board->IsOnLastLevel());
    EXPECT_EQ(app->GetNextLevelTitleId(), "") << "no level after the last";
    std::filesystem::create_directories(folder / "user/save");
    // A save is written by hand so that its removal after the last level can be seen.
    std::ofstream(SavePath()) << "1061 17 0 0 0\n";
    WinLevel();
    // Level n is scored in slot n - 1, so 16 slots serve levels 1 to 16, and index 17 would need
    // slot 16, one past the end.
    EXPECT_EQ(app->levelScores.size(), 16u) << "level index 17 has no slot, and none is written past the end";

    Press(DIALOG_LEVEL_END, true);
    EXPECT_TRUE(app->betweenLevelsScreen == nullptr || app->betweenLevelsScreen->parked)
        << "no between-levels screen after the last level";
    EXPECT_FALSE(CanOpenFile(SavePath())) << "a finished game leaves no save";
    ASSERT_TRUE(RunUntil([&] { return board->finalStoryShown != 0; }, 200)) << "the fade to the final story";
    EXPECT_TRUE(board->storyTextShown);
    // The story is already marked as shown while the screen is still dark, so the fade gets 80
    // updates before it is checked and the picture saved.
    for (int i = 0; i < 80; ++i)
        driver->Step(1, false);
    EXPECT_LE(board->fadeLevel, 4) << "the black fade has lifted off the story";
    SaveShot("flow_final_story_text");
    // Each credits line stands whole on the screen, in either font the scroll may draw it in.
    for (int n = 1; n <= 104; ++n) {
        const std::string& line = app->textTable[FormatString("CREDITS%d", n)];
        // Either font may be absent, so each is tested for null before a line is measured with it.
        for (const ImageFont* font : {app->font24.get(), app->font24Latin.get()}) {
            if (font != nullptr) {
                EXPECT_LE(font->MeasureString(line), app->width) << "CREDITS" << n << ": " << line;
            }
        }
    }

    ASSERT_TRUE(RunUntil([&] { return !board->storyTextShown && board->creditsStartTick != 0; }, 600));
    for (int i = 0; i < 600; ++i)
        driver->Step(1, false);
    SaveShot("flow_credits");
    bool backAtMenu = false;
    for (int i = 0; i < 20000 && !backAtMenu; ++i) {
        // One update in ten is drawn, which keeps a run of up to 20000 updates short.
        driver->Step(1, i % 10 == 0);
        backAtMenu = !board->finalStoryShown && !board->IsInGame();
    }
    ASSERT_TRUE(backAtMenu) << "the credits end and the game goes back to its main menu";
    // 104 lines at 35 each make 3640, so a larger scroll means the credits were not cut off early.
    EXPECT_GT(board->creditsScroll, 104 * 35) << "every line has scrolled away";
    EXPECT_NE(app->betweenLevelsScreen, nullptr) << "the main menu's backdrop";
}

TEST_F(FlowRun, EndLevelOfTheTutorialRecordsNoLevelScore)
{
    StartLevel(0);
    // The slots start at 7 so that a score written to one of them would show. The tutorial is
    // level 0 and has no slot of its own.
    app->levelScores.fill(7);
    WinLevel();
    EXPECT_EQ(app->levelScores, (std::array<int, 16>{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
}

TEST_F(FlowRun, LosingTheWindowsFocusPausesTheLevelAndRegainingItResumes)
{
    StartLevel(kLevel1);
    RunToFirstWave();
    ASSERT_FALSE(board->paused);
    driver->FocusLost();
    driver->Step(1, false);
    EXPECT_TRUE(board->paused);
    // The two coordinates are added into one number to compare. Exact equality is right here,
    // because a paused level should leave the position untouched.
    const float walked = board->monsters[0].walk.posX + board->monsters[0].walk.posY;
    for (int i = 0; i < 100; ++i)
        driver->Step(1, false);
    EXPECT_EQ(board->monsters[0].walk.posX + board->monsters[0].walk.posY, walked) << "nothing moves while paused";
    driver->FocusGained();
    driver->Step(1, false);
    EXPECT_FALSE(board->paused);
}

TEST_F(FlowRun, QuittingWhileTheLevelEndDialogWaitsSavesTheNextLevelBetweenLevels)
{
    StartLevel(kLevel1);
    WinLevel();
    // The window is closed while the dialog still waits for its button, so the save for level 2
    // has to come from quitting.
    driver->CloseRequest();
    ASSERT_TRUE(CanOpenFile(SavePath()));
    EXPECT_EQ(ReadTextFile(SavePath()).substr(0, 7), "1061 2 ");
    const std::string header = ReadTextFile(SavePath()).substr(0, ReadTextFile(SavePath()).find('\n'));
    EXPECT_EQ(header.back(), '1') << "continued between levels: " << header;
}

TEST_F(FlowRun, QuittingFromTheBetweenLevelsScreenSavesTheGameAtTheNextLevel)
{
    StartLevel(kLevel1);
    WinLevel();
    Press(DIALOG_LEVEL_END, true);
    ASSERT_NE(app->betweenLevelsScreen, nullptr);
    // Leaving the level-end dialog has already written a save. It is removed so that the file read
    // below must come from the close request.
    std::filesystem::remove(SavePath());
    driver->CloseRequest();
    EXPECT_TRUE(app->shuttingDown);
    const std::string header = FirstLineOf(SavePath());
    EXPECT_EQ(header.substr(0, 7), "1061 2 ") << header;
    EXPECT_EQ(header.back(), '1') << "continued between levels: " << header;
}

TEST_F(FlowRun, TheStartGameDialogContinuesTheSavedLevelOrStartsANewGame)
{
    StartLevel(kLevel1);
    RunToFirstWave();
    board->SaveGame();
    const size_t monsters = board->monsters.size();
    app->SetInGame(false);
    // The new game replaces the running level before the save is loaded, so the monster count
    // compared later has to come from the file.
    board->StartNewGame(false, true);

    // Answering or escaping closes the dialog, so each of the three parts of the test opens a new
    // one.
    const auto open = [&] {
        auto* dialog = new StartGameDialog("", app->textTable["STR_START_GAME_DLG_1"]);
        dialog->SetBounds(200, 150, 400, 300);
        app->OpenDialog(DIALOG_START_GAME, dialog);
    };
    open();
    driver->KeyDown(KEYCODE_ESCAPE);
    driver->KeyUp(KEYCODE_ESCAPE);
    EXPECT_EQ(Open(DIALOG_START_GAME), nullptr);
    EXPECT_TRUE(CanOpenFile(SavePath())) << "Esc neither loads nor deletes the save";
    EXPECT_FALSE(board->IsInGame());

    open();
    Press(DIALOG_START_GAME, true);
    EXPECT_EQ(board->monsters.size(), monsters) << "the saved level is read back";
    ASSERT_TRUE(RunUntil([&] { return board->IsInGame() && !board->stopped; }, 2000)) << "the menu slides out";
    EXPECT_FALSE(board->paused);
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);

    // Leaves the loaded level again, because the dialog is answered from the menu.
    app->SetInGame(false);
    open();
    Press(DIALOG_START_GAME, false);
    EXPECT_FALSE(CanOpenFile(SavePath())) << "a new game gives up the save";
    ASSERT_TRUE(RunUntil([&] { return app->storyLineScreen != nullptr; }, 2000)) << "the story comes first";
    EXPECT_EQ(board->currentLevelIndex, 0);
}

TEST_F(FlowRun, AProfileWhoseSaveStandsAtAnotherLevelGetsThatLevelBehindTheMenu)
{
    std::filesystem::create_directories(folder / "user/save");
    std::ofstream(SavePath()) << "1061 4 900 300 1\n";
    // The board is put at level 0 so that it differs from the saved level 4 and the probe has
    // something to change.
    board->currentLevelIndex = 0;
    app->ProbeSaveGame();
    // The probe does not switch the level itself. It stops the board and leaves a transition
    // pending, and the index changes during later updates.
    EXPECT_TRUE(board->stopped);
    EXPECT_EQ(board->pendingTransition, TRANSITION_SAVED_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return !board->stopped; }, 200));
    EXPECT_EQ(board->currentLevelIndex, 4);
    ASSERT_NE(app->betweenLevelsScreen, nullptr);
    EXPECT_EQ(app->betweenLevelsScreen->levelIndex, 4);
    EXPECT_TRUE(app->betweenLevelsScreen->parked);

    std::filesystem::remove(SavePath());
    // Without a save the index is back at 0 as soon as the call returns, with no updates in
    // between.
    app->ProbeSaveGame();
    EXPECT_EQ(board->currentLevelIndex, 0) << "no save: the first level";
}

TEST_F(FlowRun, LosingTheTutorialEndsItWithoutAGameOverOrAHighScore)
{
    StartLevel(0);
    board->StartTutorial();
    // With an empty table any recorded score would leave an entry, so the check at the end would
    // notice it.
    app->highScores.clear();
    // Its messages closed as they come, as a player would.
    const auto closingMessages = [&](const std::function<bool()>& done) {
        // `done` is captured by copy because the returned lambda outlives the parameter; a
        // reference to it would dangle once closingMessages returns.
        return [&, done] {
            if (board->tutorialDialog != nullptr)
                driver->KeyDown(KEYCODE_SPACE);
            return done();
        };
    };
    ASSERT_TRUE(RunUntil(closingMessages([&] { return !board->monsters.empty(); }), 200000)) << "the first wave came";
    // With 1 health left, the first monster to take health from the village ends the tutorial.
    board->health = 1;
    ASSERT_TRUE(RunUntil(closingMessages([&] { return board->tutorialMode == 0; }), 300000)) << "the tutorial ends";
    // Ten more updates give a late game-over dialog time to open before its absence is checked.
    driver->Step(10, false);
    EXPECT_FALSE(board->gameOver);
    EXPECT_EQ(Open(DIALOG_GAME_OVER), nullptr);
    EXPECT_TRUE(app->highScores.empty());
}
