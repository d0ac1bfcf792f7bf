/*
 * Simulated clicks and keys press Play on the main menu while a save exists, and the tests check
 * what the start-game dialog's answers do to the save file and the board. Tests that need a save
 * from the middle of a wave first call LeaveALevelMidWave, which plays, exits and records the
 * monsters and money; OpenStartGameDialog then brings up the question and Answer picks a button.
 * An answer closes the dialog at once, but the menu still has to slide out, so the tests step
 * until the board reaches the awaited state before they compare it.
 */
#include "MenuRun.h"

#include "app/ProfileFiles.h"
#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/ChildMenuDialog.h"

using namespace Sexy;

namespace {

constexpr int kPlayX = 600;
constexpr int kPlayY = 100;
constexpr int kBetweenLevelsMenuX = 40;
constexpr int kBetweenLevelsPlayX = 750;
constexpr int kBetweenLevelsButtonY = 550;

} // namespace

// Play on the main menu with a saved game: the start-game dialog asks what to do with it.
class StartGameRun : public MenuRun {
protected:
    std::string SavePath() const { return folder / "user/save/save1.sav"; }

    // Takes the widget's x and y as screen coordinates, adding no parent's offset; buttons placed
    // relative to their dialog go through Answer instead.
    void ClickButton(const Widget& button) { Click(button.x + button.width / 2, button.y + button.height / 2); }

    // A dialog's first or second button, as the player clicks it.
    void Answer(int dialogId, bool first)
    {
        // A failing ASSERT returns from the function it stands in, so this helper must return
        // void. OpenStartGameDialog returns a pointer and therefore leaves the null check to its
        // callers.
        Dialog* dialog = app->FindDialog(dialogId);
        ASSERT_NE(dialog, nullptr) << "dialog " << dialogId;
        const DialogButton* button = first ? dialog->yesButton : dialog->noButton;
        ASSERT_NE(button, nullptr);
        // The button's position is relative to its dialog: a dialog at x 200 with a button at x
        // 30, 100 wide, is clicked at 200 + 30 + 50 = 280.
        Click(dialog->x + button->x + button->width / 2, dialog->y + button->y + button->height / 2);
    }

    // A level played into its first wave, left through Esc, the in-game menu's exit and its
    // confirmation; the menu saved the level as it opened.
    void LeaveALevelMidWave()
    {
        EnterFirstName("Mira");
        PlayIntoFirstLevel();
        // At least two monsters make the later comparison meaningful, since a level started afresh
        // has none.
        ASSERT_TRUE(StepUntil([&] { return board->monsters.size() >= 2; }, 200000)) << "the first wave comes";
        Key(KEYCODE_ESCAPE);
        auto* menu = dynamic_cast<ChildMenuDialog*>(app->FindDialog(DIALOG_GAME_MENU));
        ASSERT_NE(menu, nullptr);
        // Taken while the in-game menu is still open, so both values belong to the same moment as
        // the save it wrote.
        savedMonsters = board->monsters.size();
        savedMoney = board->money;
        ASSERT_TRUE(CanOpenFile(SavePath())) << "the in-game menu saves the level";
        ClickButton(*menu->exitButton);
        Answer(DIALOG_CONFIRM_EXIT_TO_MENU, true);
        ASSERT_FALSE(board->IsInGame()) << "the main menu";
        Steps(10);
    }

    Dialog* OpenStartGameDialog()
    {
        // The result is null when Play started a game without asking, which the unusable-header
        // test relies on.
        Click(kPlayX, kPlayY);
        return app->FindDialog(DIALOG_START_GAME);
    }

    size_t savedMonsters = 0;
    int savedMoney = 0;
};

TEST_F(StartGameRun, ContinueGoesOnWithTheLevelWhereItWasLeft)
{
    LeaveALevelMidWave();
    Dialog* dialog = OpenStartGameDialog();
    ASSERT_NE(dialog, nullptr) << "a saved game: Play asks first";
    EXPECT_FALSE(board->menuSlideOut) << "nothing starts before the answer";
    EXPECT_EQ(app->widgetManager->focusWidget, dialog);
    EXPECT_EQ(dialog->width, 400);
    EXPECT_EQ(dialog->height, 300);
    std::map<std::string, std::string>& texts = app->textTable;
    // The score is directly followed by a line break, which lets the lost-level test search for a
    // score of exactly 0.
    EXPECT_EQ(dialog->lines,
              FormatString("%s\n\n%s\n\n%s\n\n%s, %s %d\n\n", texts["STR_START_GAME_DLG_1"].c_str(),
                           texts["STR_START_GAME_DLG_2"].c_str(), texts["STR_START_GAME_DLG_3"].c_str(),
                           texts[board->GetCurrentLevel()->titleId].c_str(), texts["STR_SCORE"].c_str(), board->score));
    Steps(2);
    SaveFrame("menus_start_game_dialog");

    Answer(DIALOG_START_GAME, true);
    EXPECT_EQ(app->FindDialog(DIALOG_START_GAME), nullptr);
    // Being in game is not enough: the board must also have stopped being held, or the comparisons
    // below would run before play resumes.
    ASSERT_TRUE(StepUntil([&] { return board->IsInGame() && !board->stopped; }, 2000)) << "the menu slides out";
    EXPECT_EQ(board->currentLevelIndex, 1);
    EXPECT_EQ(board->monsters.size(), savedMonsters) << "the level is where it was left";
    EXPECT_EQ(board->money, savedMoney);
    // A level continued in the middle shows no intro, whereas one that restarts after a loss does.
    EXPECT_FALSE(board->levelIntro);
    EXPECT_FALSE(board->paused);
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);
    EXPECT_EQ(app->widgetManager->focusWidget, board);
    // This has to be a copy. A reference would follow the monster through the steps and compare it
    // with itself.
    const Monster first = board->monsters.front();
    Steps(30);
    // One changed axis is enough, as a monster may be walking straight across or straight down.
    EXPECT_TRUE(board->monsters.front().walk.posX != first.walk.posX ||
                board->monsters.front().walk.posY != first.walk.posY)
        << "the monsters walk on";
    SaveFrame("menus_continued_level");
}

TEST_F(StartGameRun, NewGameGivesUpTheSaveAndTellsTheStory)
{
    LeaveALevelMidWave();
    ASSERT_NE(OpenStartGameDialog(), nullptr);
    Answer(DIALOG_START_GAME, false);
    EXPECT_EQ(app->FindDialog(DIALOG_START_GAME), nullptr);
    // The save goes as soon as the answer is given, before the menu has slid out.
    EXPECT_FALSE(CanOpenFile(SavePath())) << "a new game deletes the save";
    ASSERT_TRUE(StepUntil([&] { return app->storyLineScreen != nullptr; }, 2000)) << "the story comes first";
    EXPECT_EQ(board->currentLevelIndex, 0);
    EXPECT_TRUE(board->monsters.empty());
}

TEST_F(StartGameRun, EscapeNeitherLoadsNorDeletesAndTheMenuGoesOn)
{
    LeaveALevelMidWave();
    // The whole text is kept, so the check after Escape notices a rewritten save as well as a
    // deleted one.
    const std::string saved = ReadTextFile(SavePath());
    ASSERT_NE(OpenStartGameDialog(), nullptr);
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(app->FindDialog(DIALOG_START_GAME), nullptr);
    EXPECT_EQ(ReadTextFile(SavePath()), saved);
    EXPECT_FALSE(board->IsInGame());
    EXPECT_FALSE(board->menuSlideOut);
    EXPECT_EQ(app->widgetManager->focusWidget, board);

    // The keyboard reaches Play again and the question comes back.
    driver->KeyUp(KEYCODE_DOWN);
    driver->KeyUp(KEYCODE_RETURN);
    Steps(1);
    EXPECT_NE(app->FindDialog(DIALOG_START_GAME), nullptr);
}

TEST_F(StartGameRun, ContinueAGameSavedBetweenLevelsOpensTheBetweenLevelsScreenAndItsPlayTheNextLevel)
{
    EnterFirstName("Mira");
    PlayIntoFirstLevel();
    // The level has to be under way before it is declared won by hand.
    ASSERT_TRUE(StepUntil([&] { return !board->monsters.empty(); }, 200000));
    // The last wave is over.
    board->levelWonTick = board->nowTick;
    ASSERT_TRUE(StepUntil([&] { return app->FindDialog(DIALOG_LEVEL_END) != nullptr; }, 1000));
    Answer(DIALOG_LEVEL_END, true);
    BetweenLevelsScreen* screen = app->betweenLevelsScreen;
    ASSERT_NE(screen, nullptr);
    Click(kBetweenLevelsMenuX, kBetweenLevelsButtonY);
    // The next click goes to Play's fixed position, so the menu must have finished sliding back
    // first.
    ASSERT_TRUE(StepUntil([&] { return !board->IsInGame() && !board->menuSlideBack; }, 2000)) << "the main menu";
    // The header is the save's first line. Its second field is the level to play, here 2, and its
    // last character is 1 for a game saved between levels.
    const std::string header = ReadTextFile(SavePath()).substr(0, ReadTextFile(SavePath()).find('\n'));
    ASSERT_EQ(header.substr(0, 7), "1061 2 ") << "saved at the next level";
    ASSERT_EQ(header.back(), '1') << "between levels";

    ASSERT_NE(OpenStartGameDialog(), nullptr);
    Answer(DIALOG_START_GAME, true);
    // The screen object exists before it takes input, so the wait also covers its parked and
    // sliding states; the click on Play below needs it at rest.
    ASSERT_TRUE(StepUntil(
        [&] {
            return app->betweenLevelsScreen != nullptr && !app->betweenLevelsScreen->parked &&
                   !app->betweenLevelsScreen->slidingIn;
        },
        2000))
        << "the between-levels screen slides in and takes input";
    EXPECT_FALSE(board->IsInGame());
    SaveFrame("menus_continued_between_levels");

    Click(kBetweenLevelsPlayX, kBetweenLevelsButtonY);
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);
    EXPECT_TRUE(board->IsInGame());
    EXPECT_EQ(board->currentLevelIndex, 2);
    EXPECT_EQ(board->GetCurrentLevel()->name, "level2");
    EXPECT_TRUE(board->levelIntro);
    EXPECT_FALSE(board->paused);
    ASSERT_TRUE(RunUntil([&] { return !board->monsters.empty(); }, 200000)) << "the next level plays";
}

// Without a save, Play starts a new game at once (the first start's test plays it through);
// a file whose header cannot be used is no save either.
TEST_F(StartGameRun, ASaveWithAnUnusableHeaderIsNoSaveAndPlayStartsANewGame)
{
    EnterFirstName("Mira");
    Steps(2);
    std::filesystem::create_directories(folder / "user/save");
    // The first field equals that of a good save, and 99 stands where a good header has its level.
    // The temporary stream closes at the end of the statement, so the file is complete before Play
    // is clicked.
    std::ofstream(SavePath()) << "1061 99 0 0 0\n";
    EXPECT_EQ(OpenStartGameDialog(), nullptr);
    EXPECT_TRUE(board->menuSlideOut);
    EXPECT_EQ(board->pendingTransition, TRANSITION_NEW_GAME);
    EXPECT_FALSE(CanOpenFile(SavePath()));
    ASSERT_TRUE(StepUntil([&] { return app->storyLineScreen != nullptr; }, 2000));
}

// A lost level whose game-over dialog was put away with Esc, left through the in-game menu: Play
// still offers the saved game, at no score, and continuing it plays the lost level again.
TEST_F(StartGameRun, AfterALostLevelContinueRestartsTheLevel)
{
    LeaveALevelMidWave();
    ASSERT_NE(OpenStartGameDialog(), nullptr);
    Answer(DIALOG_START_GAME, true);
    ASSERT_TRUE(StepUntil([&] { return board->IsInGame() && !board->stopped; }, 2000));
    // Fills the whole table with 1000000000, so a score of 1234 earns no place in it and the loss
    // leads to the game-over dialog.
    app->highScores.assign(HighScoreTableLength(app->publisherEdition), {"Champion", 1000000000});
    // A score other than 0 is needed here, or the 0 expected in the dialog later would prove
    // nothing.
    board->score = board->displayedScore = 1234;
    // With one health left, the first monster to get through ends the level.
    board->health = 1;
    ASSERT_TRUE(StepUntil([&] { return app->FindDialog(DIALOG_GAME_OVER) != nullptr; }, 300000)) << "the village falls";
    Key(KEYCODE_ESCAPE);
    ASSERT_EQ(app->FindDialog(DIALOG_GAME_OVER), nullptr);
    ASSERT_TRUE(board->gameOver);
    const std::string saved = ReadTextFile(SavePath());
    // The first Escape closed the game-over dialog; this second one opens the in-game menu, which
    // would normally save.
    Key(KEYCODE_ESCAPE);
    auto* menu = dynamic_cast<ChildMenuDialog*>(app->FindDialog(DIALOG_GAME_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ReadTextFile(SavePath()), saved) << "a lost game is not saved";
    ClickButton(*menu->exitButton);
    Answer(DIALOG_CONFIRM_EXIT_TO_MENU, true);
    ASSERT_FALSE(board->IsInGame());
    Steps(10);

    Dialog* dialog = OpenStartGameDialog();
    ASSERT_NE(dialog, nullptr);
    // The leading space and the line break pin the whole number: a score of 1230 also ends in 0
    // but does not match.
    EXPECT_NE(dialog->lines.find(app->textTable["STR_SCORE"] + " 0\n"), std::string::npos) << dialog->lines;
    Answer(DIALOG_START_GAME, true);
    ASSERT_TRUE(StepUntil([&] { return board->IsInGame() && !board->stopped; }, 2000));
    EXPECT_FALSE(board->gameOver);
    EXPECT_TRUE(board->levelIntro) << "the lost level starts again";
    EXPECT_EQ(board->currentLevelIndex, 1);
    EXPECT_TRUE(board->monsters.empty());
    EXPECT_EQ(board->health, board->GetCurrentLevel()->startHealth);
    EXPECT_FALSE(board->paused);
    ASSERT_TRUE(RunUntil([&] { return !board->monsters.empty(); }, 200000)) << "and plays";
}
