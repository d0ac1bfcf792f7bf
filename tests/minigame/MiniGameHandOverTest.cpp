/*
 * Plays one run from a won level through the mini-game into the level after it, answering each
 * dialog and screen with clicks and keys as a player would. The stages build on each other: the
 * save file, the inventory and the level index left by one are checked in the next, so their order
 * cannot change. The fixture first gives the application a user with a save slot, and the save
 * file is read back at both hand-overs. The mini-game is opened by the between-levels screen here,
 * not by StartMiniGame, so the test has to set the game pointer itself.
 */
#include "MiniGameRun.h"

#include "battlefield/Bonus.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/FileUtil.h"
#include "framework/KeyCodes.h"
#include "minigame/MinigameEndDialog.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/DialogIds.h"

using namespace Sexy;

namespace {

// The point clicked to leave the between-levels screen, in the same coordinates as the driver's
// mouse.
constexpr int kBetweenLevelsPlayX = 750;
constexpr int kBetweenLevelsPlayY = 550;

} // namespace

// The game of a profile, so that the way through the mini-game is saved as it goes.
class MiniGameHandOver : public MiniGameRun {
protected:
    // A fatal assertion in the base SetUp only leaves that function, so the failure is asked for
    // here before app, which may then be null, is used. The slot number 3 is the one in the file
    // name of SavePath.
    void SetUp() override
    {
        MiniGameRun::SetUp();
        if (HasFatalFailure())
            return;
        app->userSlots["Tester"] = 3;
        app->currentUser = "Tester";
    }

    std::string SavePath() const { return folder / "user/save/save3.sav"; }

    // Moves first, so that the press comes with the pointer already in place, and ends with one
    // drawn update in which the click can take effect.
    void Click(int x, int y)
    {
        driver->MouseMove(x, y);
        driver->MouseDown(x, y, kClickLeft);
        driver->MouseUp(x, y, kClickLeft);
        driver->Step(1, true);
    }

    void Key(int key)
    {
        driver->KeyDown(key);
        driver->KeyUp(key);
        driver->Step(1, true);
    }

    // Waits, drawing, for the between-levels screen to turn to its next stop, then clicks on.
    void PlayOnFromTheBetweenLevelsScreen()
    {
        // Fatal failures in this helper end only the helper, so the test goes on to its own checks
        // after the call.
        BetweenLevelsScreen* screen = app->betweenLevelsScreen;
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->parked);
        // The bound turns a screen that never arrives into a failure instead of an endless loop.
        for (int i = 0; i < 3000 && screen->kind != 3; ++i)
            driver->Step(1, true);
        ASSERT_EQ(screen->kind, 3) << "the world turns to the next stop";
        Click(kBetweenLevelsPlayX, kBetweenLevelsPlayY);
    }

    // Draws first, because the last updates may have run without drawing and the saved frame would
    // be out of date.
    void SaveShot(const std::string& name)
    {
        driver->Draw();
        EXPECT_TRUE(driver->SaveFrame(std::string(QUINDARAVETH_BINARY_DIR) + "/" + name + ".png"));
    }
};

TEST_F(MiniGameHandOver, AWonLevelLeadsThroughTheMiniGameToTheNextLevel)
{
    StartLevel(kFirstMiniGameLevel - 1);
    // Starts from nothing, so that the later comparisons with exactly one bonus hold.
    board->inventory.clear();
    RunToFirstWave();
    // The last wave has ended.
    board->levelWonTick = board->nowTick;
    ASSERT_TRUE(RunUntil([&] { return app->FindDialog(DIALOG_LEVEL_END) != nullptr; }, 1000));
    ClickFooter(DIALOG_LEVEL_END);
    ASSERT_NE(app->betweenLevelsScreen, nullptr);
    const std::string progress = ReadTextFile(SavePath());
    // Seven characters cover both numbers and the space after each. The last space matters:
    // without it a level of 50 would pass for 5.
    EXPECT_EQ(progress.substr(0, 7), "1061 5 ") << "saved at the mini-game's level";
    EXPECT_EQ(std::count(progress.begin(), progress.end(), '\n'), 6) << "which keeps only the progress";

    PlayOnFromTheBetweenLevelsScreen();
    ASSERT_NE(app->miniGame, nullptr) << "the level of index 5 is a mini-game";
    // Leader, LeadTo and PlayDrawn's callers work through this pointer, which app->miniGame owns.
    game = app->miniGame.get();
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);
    ASSERT_NE(app->FindDialog(DIALOG_GET_READY), nullptr) << "the notice before the mini-game";
    ASSERT_NE(app->FindDialog(DIALOG_TOOLTIP), nullptr) << "and the first time, its help tip above it";
    EXPECT_EQ(app->firstTimeHints[16], 0);
    EXPECT_TRUE(app->miniGamePausedByDialog);
    SaveShot("minigame_get_ready_and_tip");

    // Nothing moves and the clock does not start while the dialogs stand.
    const Hero leader = Leader();
    // Draws one update in ten, 30 of 300, so that neither updating nor drawing may move anything.
    // The leader was copied beforehand, since Leader returns a reference that would change along.
    for (int i = 0; i < 300; ++i)
        driver->Step(1, i % 10 == 0);
    EXPECT_EQ(game->clockHandAngle, 0.0f);
    EXPECT_EQ(Leader().walk.posX, leader.walk.posX);
    // The tip lies above the notice and is answered first. Closing it must not release the game,
    // as the second dialog still holds it.
    ClickFooter(DIALOG_TOOLTIP);
    EXPECT_EQ(app->FindDialog(DIALOG_TOOLTIP), nullptr);
    EXPECT_EQ(app->helpDialog, nullptr);
    EXPECT_TRUE(app->miniGamePausedByDialog) << "the notice still waits";
    ClickFooter(DIALOG_GET_READY);
    driver->Step(1, false);
    EXPECT_EQ(game->mouseX, static_cast<int>(Leader().walk.posX)) << "the pointer is put on the leader";
    EXPECT_EQ(app->FindDialog(DIALOG_GET_READY), nullptr);
    EXPECT_FALSE(app->miniGamePausedByDialog);
    EXPECT_FALSE(game->paused);
    EXPECT_EQ(app->widgetManager->focusWidget, game);

    for (const auto& [x, y] : kToFirstBonus)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    for (const auto& [x, y] : kHomeAgain)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    PlayDrawn(300);
    ASSERT_EQ(game->bonusesTaken, std::vector<int32_t>{BONUS_SPEED_UP_TOWERS});
    SaveShot("minigame_in_play");

    // The menu, and a lost focus while it is open, keep the clock where it stood.
    Key(KEYCODE_ESCAPE);
    ASSERT_NE(app->FindDialog(DIALOG_MINIGAME_MENU), nullptr);
    const float angle = game->clockHandAngle;
    // Regaining the focus must not set the clock going while the menu is still open, hence the
    // second 200 updates before Escape closes it.
    driver->FocusLost();
    driver->Step(200, false);
    driver->FocusGained();
    driver->Step(200, false);
    Key(KEYCODE_ESCAPE);
    ASSERT_EQ(app->FindDialog(DIALOG_MINIGAME_MENU), nullptr);
    driver->Step(10, false);
    // The hand's angle falls as time passes, so a smaller value means that it moved. The lower
    // bound guards against a jump by the time spent in the menu.
    EXPECT_LT(game->clockHandAngle, angle);
    EXPECT_GT(game->clockHandAngle, angle - 0.02f) << "the clock runs on from where it stood";

    ASSERT_TRUE(RunUntil([&] { return app->FindDialog(DIALOG_MINIGAME_END) != nullptr; }, 10000))
        << "the time runs out";
    driver->Step(40, true);
    SaveShot("minigame_end_dialog_after_play");
    ClickFooter(DIALOG_MINIGAME_END);
    // One click may leave the mini-game standing. The second is sent only then, because
    // ClickFooter fails if the dialog is gone.
    if (app->miniGame != nullptr)
        ClickFooter(DIALOG_MINIGAME_END);
    // The object behind game is gone from here on, so nothing below may use that pointer.
    EXPECT_EQ(app->miniGame, nullptr);
    EXPECT_EQ(board->inventory, std::vector<int32_t>{BONUS_SPEED_UP_TOWERS}) << "the bonus reaches the inventory";
    EXPECT_EQ(ReadTextFile(SavePath()).substr(0, 7), "1061 6 ") << "saved at the next level";

    PlayOnFromTheBetweenLevelsScreen();
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);
    // The mini-game takes up an index of its own: the level won was 4, the mini-game 5, and play
    // goes on at 6.
    EXPECT_EQ(board->currentLevelIndex, kFirstMiniGameLevel + 1);
    EXPECT_TRUE(board->IsInGame());
    EXPECT_TRUE(board->levelIntro);
    EXPECT_EQ(app->widgetManager->focusWidget, board);
    EXPECT_EQ(board->health, board->GetCurrentLevel()->startHealth) << "nobody was saved";
    EXPECT_EQ(board->inventory, std::vector<int32_t>{BONUS_SPEED_UP_TOWERS});
    RunToFirstWave();
}
