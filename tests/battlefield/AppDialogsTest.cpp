/*
 * Opens the game's dialogs in a headless run, answers them and checks what each answer changes in
 * the app and the Board. Dialogs with a simple answer are rows of one table: a trigger opens the
 * dialog, the shared loop presses a button, and a check looks at the state left behind. The loop
 * gives each row a fresh game, so no row depends on the one before. Deleting a profile and the
 * help tips take several steps in a fixed order and have tests of their own.
 */
#include "FlowRun.h"

#include "framework/FileUtil.h"
#include "framework/ImageFont.h"
#include "framework/ListWidget.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/ChildMenuDialog.h"
#include "screens/dialogs/TooltipDialog.h"

#include <functional>

using namespace Sexy;

namespace {

constexpr int kLevel1 = 1;

// One row of the table. The functions take a FlowRun because the fixture that adds the accessors
// is declared further down; they cast back to it.
struct AnswerCase {
    const char* name;
    // Puts the game where the dialog comes up and opens it as its trigger does.
    std::function<void(FlowRun&)> trigger;
    // The loop expects this dialog to be open and modal after the trigger, and gone before the
    // check runs.
    int dialogId;
    // In the rows, true presses yes or OK and false presses no or cancel.
    bool firstButton;
    std::function<void(FlowRun&)> check;
};

} // namespace

// Public accessors let the table's lambdas reach the fixture through a reference, as they have no
// this of their own.
class AppDialogs : public FlowRun {
public:
    GameApp& App() { return *app; }
    Board& TheBoard() { return *board; }
    HeadlessDriver& Driver() { return *driver; }
    // Runs on to the first wave, so monsters are on the map and a restart or an exit has something
    // to clear away.
    void InLevel()
    {
        StartLevel(kLevel1);
        RunToFirstWave();
    }
    void OpenGameMenu()
    {
        InLevel();
        board->OpenGameMenu();
        // A failed ASSERT returns from this helper only. The trigger that called it carries on,
        // and the loop's own look for the dialog then decides.
        ASSERT_NE(Open(DIALOG_GAME_MENU), nullptr);
    }
    std::string SaveFile() const { return SavePath(); }
    bool HasDialog(int id) const { return Open(id) != nullptr; }
};

TEST_F(AppDialogs, EachDialogOpensOnItsTriggerAndEachAnswerDoesWhatItSays)
{
    const AnswerCase cases[] = {
        {"quit, yes: the running level is saved and the game shuts down",
         [](FlowRun& f) {
             // The cast holds because the loop passes the running test itself, which derives from
             // AppDialogs.
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             t.App().ShowQuitConfirmDialog();
         },
         DIALOG_CONFIRM_QUIT, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_TRUE(t.App().shuttingDown);
             // The save is looked for on disk, so the answer must have written it by the time the
             // check runs.
             EXPECT_TRUE(CanOpenFile(t.SaveFile()));
         }},
        {"quit, no: the level goes on",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             // Pausing first gives the answer something to undo: the check expects the Board to
             // run again.
             t.App().SetGamePaused(true);
             t.App().ShowQuitConfirmDialog();
         },
         DIALOG_CONFIRM_QUIT, false,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_FALSE(t.App().shuttingDown);
             EXPECT_FALSE(t.TheBoard().paused);
         }},
        {"quit, no, in the tutorial: the tutorial goes on under its own pointer",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             // Sets the mode directly instead of playing up to a tutorial step.
             t.TheBoard().tutorialMode = 1;
             t.App().SetGamePaused(true);
             t.App().ShowQuitConfirmDialog();
         },
         DIALOG_CONFIRM_QUIT, false,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_FALSE(t.App().shuttingDown);
             EXPECT_FALSE(t.TheBoard().paused);
             // The tutorial goes on with the game's cursor hidden and the keyboard focus back on
             // the Board.
             EXPECT_FALSE(t.Driver().GetCursor().visible);
             EXPECT_EQ(t.App().widgetManager->focusWidget, t.App().board.get());
         }},
        {"restart, yes: the menu closes and the level starts again",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.OpenGameMenu();
             t.App().ShowRestartDialog();
         },
         DIALOG_CONFIRM_RESTART, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_FALSE(t.HasDialog(DIALOG_GAME_MENU));
             // The trigger had reached the first wave, so the intro together with an empty monster
             // list can only come from a new start.
             EXPECT_TRUE(t.TheBoard().levelIntro);
             EXPECT_TRUE(t.TheBoard().monsters.empty());
             EXPECT_FALSE(t.TheBoard().paused);
         }},
        {"restart, no: the menu stays and has the focus",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.OpenGameMenu();
             t.App().ShowRestartDialog();
         },
         DIALOG_CONFIRM_RESTART, false,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             ASSERT_TRUE(t.HasDialog(DIALOG_GAME_MENU));
             EXPECT_EQ(t.App().widgetManager->focusWidget, t.App().FindDialog(DIALOG_GAME_MENU));
             // The monsters of the first wave are still there, which shows that the level was not
             // restarted.
             EXPECT_FALSE(t.TheBoard().monsters.empty());
         }},
        {"exit to the menu, yes: the main menu with its backdrop",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.OpenGameMenu();
             t.App().ShowExitToMenuDialog();
         },
         DIALOG_CONFIRM_EXIT_TO_MENU, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_FALSE(t.HasDialog(DIALOG_GAME_MENU));
             EXPECT_FALSE(t.TheBoard().IsInGame());
             // Guards the next line against a null screen; in a lambda it ends only this check.
             ASSERT_NE(t.App().betweenLevelsScreen, nullptr);
             EXPECT_TRUE(t.App().betweenLevelsScreen->parked);
         }},
        {"exit to the menu, no: back in the menu",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.OpenGameMenu();
             t.App().ShowExitToMenuDialog();
         },
         DIALOG_CONFIRM_EXIT_TO_MENU, false,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_EQ(t.App().widgetManager->focusWidget, t.App().FindDialog(DIALOG_GAME_MENU));
             EXPECT_TRUE(t.TheBoard().IsInGame());
         }},
        {"skip the tutorial, yes: the tutorial ends",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             t.TheBoard().tutorialMode = 1;
             // Goes through the Board's own handler for escape, so the test covers the way to the
             // dialog as well as its answer.
             t.TheBoard().OnTutorialEscape();
         },
         DIALOG_SKIP_TUTORIAL, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_FALSE(t.TheBoard().tutorialMode);
             EXPECT_FALSE(t.Driver().GetCursor().visible);
         }},
        {"skip the tutorial, no: the tutorial goes on",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             t.TheBoard().tutorialMode = 1;
             t.TheBoard().OnTutorialEscape();
         },
         DIALOG_SKIP_TUTORIAL, false,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_TRUE(t.TheBoard().tutorialMode);
             EXPECT_FALSE(t.TheBoard().paused);
         }},
        {"display warning, OK: it closes",
         [](FlowRun& f) {
             // Needs no level: the dialog is opened in the state SetUp leaves. The check is empty
             // because the loop already tests that the dialog closes.
             static_cast<AppDialogs&>(f).App().ShowDisplayWarning("STR_WARNING_TITLE", "STR_WARNING_DESC");
         },
         DIALOG_DISPLAY_WARNING, true, [](FlowRun&) {}},
        {"message, OK: the score enters the table",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             // An odd score makes the new entry easy to tell: it must stand first in the table
             // afterwards.
             t.TheBoard().score = 4321;
             // A mode other than 0 marks a score that still waits to be added. OK on the message
             // adds it and sets the mode back to 0.
             t.App().pendingHighscoreMode = 1;
             t.App().ShowMessageDialog("posted");
         },
         DIALOG_MESSAGE, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_EQ(t.App().pendingHighscoreMode, 0);
             ASSERT_FALSE(t.App().highScores.empty());
             EXPECT_EQ(t.App().highScores[0].score, 4321);
         }},
        {"post the score, yes: without a service the player hears that it could not be posted",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             // Yes does not finish the matter here. It leads to a second dialog, the message, and
             // the score stays pending until that one is answered.
             t.App().ShowPostScoreDialog(1);
         },
         DIALOG_POST_SCORE, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             Dialog* message = t.App().FindDialog(DIALOG_MESSAGE);
             ASSERT_NE(message, nullptr);
             EXPECT_EQ(message->lines, t.App().textTable["STR_POSTED_CANT_DLG"]);
             EXPECT_EQ(t.App().pendingHighscoreMode, 1) << "its OK adds the score";
         }},
        {"post the score, cancel: the score enters the table at once",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             t.TheBoard().score = 99;
             t.App().ShowPostScoreDialog(2);
         },
         DIALOG_POST_SCORE, false,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             // Cancel skips the message, so nothing is left pending and the score is already in
             // the table when the check runs.
             EXPECT_FALSE(t.HasDialog(DIALOG_MESSAGE));
             EXPECT_EQ(t.App().pendingHighscoreMode, 0);
             ASSERT_FALSE(t.App().highScores.empty());
         }},
        {"get ready, OK: the Board goes on",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             t.InLevel();
             t.App().SetGamePaused(true);
             t.App().ShowGetReadyDialog();
         },
         DIALOG_GET_READY, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_FALSE(t.TheBoard().paused);
             EXPECT_EQ(t.App().widgetManager->focusWidget, t.App().board.get());
         }},
        {"name problem, OK: the Board has the focus",
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             // Opened straight through ShowDialog with its own text and button, since only what
             // follows OK is under test.
             t.App().ShowDialog(DIALOG_NAME_PROBLEM, true, "", "taken", "OK", Dialog::BUTTONS_FOOTER);
         },
         DIALOG_NAME_PROBLEM, true,
         [](FlowRun& f) {
             auto& t = static_cast<AppDialogs&>(f);
             EXPECT_EQ(t.App().widgetManager->focusWidget, t.App().board.get());
         }},
    };

    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp before the body and runs TearDown after it. Tearing
        // down first and setting up again keeps the two paired and gives each row a new game, so a
        // shutdown in one row cannot reach the next.
        TearDown();
        SetUp();
        // An ASSERT that fails inside SetUp only leaves SetUp, so the test has to stop itself here
        // before it uses a half-made game.
        ASSERT_FALSE(HasFatalFailure());
        c.trigger(*this);
        ASSERT_NE(Open(c.dialogId), nullptr) << "the trigger opens the dialog";
        EXPECT_TRUE(Open(c.dialogId)->isModal);
        // The check comes after the press, so it sees the state once the dialog has gone.
        Press(c.dialogId, c.firstButton);
        EXPECT_EQ(Open(c.dialogId), nullptr) << "the answer removes its dialog";
        c.check(*this);
    }
}

TEST_F(AppDialogs, DeletingAProfileDeletesItsSaveAndFixesTheSelection)
{
    StartLevel(kLevel1);
    board->SaveGame();
    ASSERT_TRUE(CanOpenFile(SavePath()));
    // A second profile, so that one is left to take over when the first is deleted.
    app->userSlots["Other"] = 4;
    ListWidget list(1, app->font12.get(), nullptr);
    list.AppendRow("add a profile");
    list.AppendRow("Other");
    list.AppendRow("Tester");
    // Row 0 is the add line, row 1 Other and row 2 Tester, the profile whose save was just
    // written.
    list.SetSelected(2);
    app->userList = &list;

    app->ShowDeleteUserDialog();
    ASSERT_NE(Open(DIALOG_CONFIRM_DELETE_USER), nullptr);
    EXPECT_NE(Open(DIALOG_CONFIRM_DELETE_USER)->lines.find("Tester"), std::string::npos) << "[USER] is the name";
    // No is tried first, while there is still a save and a row to lose.
    Press(DIALOG_CONFIRM_DELETE_USER, false);
    EXPECT_TRUE(CanOpenFile(SavePath())) << "no keeps the profile";
    EXPECT_EQ(list.GetRowCount(), 3);

    app->ShowDeleteUserDialog();
    Press(DIALOG_CONFIRM_DELETE_USER, true);
    EXPECT_FALSE(CanOpenFile(SavePath()));
    EXPECT_EQ(list.GetRowCount(), 2);
    // Three rows become two, so the old selection, 2, would lie past the end; it moves to row 1
    // and Other becomes the current user.
    EXPECT_EQ(list.selectedIndex, 1) << "the last profile left is selected";
    EXPECT_EQ(app->currentUser, "Other");

    // With only the add line selected, there is nothing to delete.
    list.SetSelected(0);
    app->ShowDeleteUserDialog();
    Press(DIALOG_CONFIRM_DELETE_USER, true);
    EXPECT_EQ(list.GetRowCount(), 2);
    // The list lives on this test's stack while the app lives on until TearDown, so the app must
    // let go of it first.
    app->userList = nullptr;
}

TEST_F(AppDialogs, AHelpTipWaitsForTheDimmingOpensAndItsContinueLetsTheGameGoOn)
{
    app->SetShowHelp(true);
    InLevel();
    ASSERT_TRUE(app->ShowHelpTip(3, "HELP_FIRST_BUILD_AIR_TOWER", false));
    // The game is held from the moment the tip is asked for, although its dialog appears only
    // later.
    EXPECT_TRUE(board->stopped);
    EXPECT_TRUE(board->paused);
    EXPECT_EQ(Open(DIALOG_TOOLTIP), nullptr) << "it opens once the Board has dimmed";
    ASSERT_TRUE(RunUntil([&] { return Open(DIALOG_TOOLTIP) != nullptr; }, 200));
    EXPECT_FALSE(app->ShowHelpTip(4, "HELP_FIRST_BUILD_AURA_TOWER", false)) << "one tip at a time";
    Press(DIALOG_TOOLTIP, true);
    // The answer has to clear the app's pointer too, because a tip that is still held there keeps
    // the next one out.
    EXPECT_EQ(app->helpDialog, nullptr);
    EXPECT_FALSE(board->stopped);
    EXPECT_FALSE(board->paused);

    app->SetShowHelp(false);
    // A hint number this test has not used yet, with no other tip open, so the refusal comes from
    // the setting.
    EXPECT_FALSE(app->ShowHelpTip(5, "HELP_FIRST_BUILD_BRAKE_TOWER", true)) << "help is off";
}

TEST_F(AppDialogs, AHelpTipMadeButNotYetShownIsDeletedWhenTheGameQuits)
{
    app->SetShowHelp(true);
    InLevel();
    // Starts from 0, so the 1 expected at the end must have been written after this point.
    app->firstTimeHints[3] = 0;
    ASSERT_TRUE(app->ShowHelpTip(3, "HELP_FIRST_BUILD_AIR_TOWER", false));
    // The tip exists but is not open yet. Quitting now has to delete it without a press on its
    // button, which is the case under test.
    ASSERT_EQ(Open(DIALOG_TOOLTIP), nullptr);
    board->OpenGameMenu();
    EXPECT_EQ(Open(DIALOG_GAME_MENU), nullptr) << "no menu while the Board waits to show the tip";
    driver->CloseRequest();
    EXPECT_EQ(app->helpDialog, nullptr) << "the unshown tip is deleted, not left behind";
    EXPECT_EQ(app->firstTimeHints[3], 1) << "its hint is due again";
}
