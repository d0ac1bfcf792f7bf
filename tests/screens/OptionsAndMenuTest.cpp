/*
 * Checks the options dialog and the in-game menu: which settings act at once, which wait for the
 * footer button, and what is left after Escape. The cases click on the real widgets, at points
 * worked out from their positions, and then compare the app's settings, the settings file and the
 * state of the board. Volumes follow the slider immediately, while the check boxes are applied
 * when the dialog is accepted. The in-game cases first play into level 1, since the menu pauses,
 * leaves or restarts a running level.
 */
#include "MenuRun.h"

#include "app/ResourceIds.h"
#include "framework/Checkbox.h"
#include "framework/Slider.h"
#include "framework/UserDataFolder.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/ChildMenuDialog.h"
#include "screens/dialogs/OptionsDialog.h"

using namespace Sexy;

namespace {

constexpr int kOptionsX = 650;
constexpr int kOptionsY = 165;

// A point inside a widget that stands in screen coordinates.
Point Inside(const Widget& widget, int dx = 0)
{
    return Point(widget.x + widget.width / 2 + dx, widget.y + widget.height / 2);
}

} // namespace

// A first start: the help tips are on, as the options show them.
class OptionsRun : public MenuRun {
protected:
    // Set in the constructor so that it holds before SetUp runs. It also keeps PlayIntoFirstLevel
    // from calling MeetEveryMonsterType, so the tips still come up in the level.
    OptionsRun() { explainsGame = true; }

    void ClickAt(const Point& p) { Click(p.x, p.y); }

    // The footer button of a dialog, in screen coordinates.
    Point Footer(const Dialog& dialog) const
    {
        return Point(dialog.x + dialog.yesButton->x + dialog.yesButton->width / 2,
                     dialog.y + dialog.yesButton->y + dialog.yesButton->height / 2);
    }

    // Returns null when the dialog did not open, because the cast of a null pointer is null;
    // callers assert on it before use.
    OptionsDialog* OpenOptions()
    {
        Click(kOptionsX, kOptionsY);
        return dynamic_cast<OptionsDialog*>(app->FindDialog(DIALOG_OPTIONS));
    }
};

TEST_F(OptionsRun, TheOptionsChangeVolumesAtOnceAndTheBoxesWhenAcceptedAndKeepThemInTheSettings)
{
    EnterFirstName("Mira");
    Steps(2);
    OptionsDialog* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    Steps(2);
    SaveFrame("menus_options");

    ASSERT_TRUE(app->GetShowTooltips());
    // A quarter of the width left of the centre is a quarter of the way along the track, hence
    // 0.25; the sound slider is clicked at three quarters. The tolerance leaves room for the
    // track's margins.
    ClickAt(Inside(*options->musicSlider, -options->musicSlider->width / 4));
    EXPECT_NEAR(app->GetMusicLevel(), 0.25, 0.08) << "a volume acts at once";
    // Empties the list of sounds started so far, so that the count below covers just the click on
    // the sound slider.
    driver->TakeStartedSounds();
    ClickAt(Inside(*options->soundSlider, options->soundSlider->width / 4));
    EXPECT_NEAR(app->GetEffectsLevel(), 0.75, 0.08);
    const std::vector<int> sounds = driver->TakeStartedSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SOUND_TAKE), 1) << "a click on the track plays the sample once";

    ClickAt(Inside(*options->showTooltipsCheckbox));
    EXPECT_TRUE(app->GetShowTooltips()) << "a box acts only when accepted";
    ClickAt(Footer(*options));
    EXPECT_EQ(app->FindDialog(DIALOG_OPTIONS), nullptr);
    EXPECT_FALSE(app->GetShowTooltips());
    const std::string settings = ReadTextFile(GetSettingsFilePath(app->registryKey));
    EXPECT_NE(settings.find("Tooltip=0"), std::string::npos) << settings;
    // Looks for the leading digits alone, as the click gives a value near 0.25 and not exactly
    // that.
    EXPECT_NE(settings.find("MusicVolume=0.2"), std::string::npos) << settings;
}

TEST_F(OptionsRun, EscapeClosesTheOptionsKeepingVolumesButNotTheBoxes)
{
    EnterFirstName("Mira");
    Steps(2);
    OptionsDialog* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ClickAt(Inside(*options->showHelpCheckbox));
    // Two pixels inside the right end, so the click still hits the slider and sets nearly full
    // volume. Escape must keep this but drop the changed help box.
    ClickAt(Inside(*options->musicSlider, options->musicSlider->width / 2 - 2));
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(app->FindDialog(DIALOG_OPTIONS), nullptr);
    EXPECT_TRUE(app->GetShowHelp());
    EXPECT_NEAR(app->GetMusicLevel(), 1.0, 0.05);
    EXPECT_EQ(app->widgetManager->focusWidget, board);
}

TEST_F(OptionsRun, TheInGameMenuPausesTheLevelAndItsButtonsResumeOrLeaveForTheMenu)
{
    EnterFirstName("Mira");
    PlayIntoFirstLevel();
    ASSERT_TRUE(RunUntil([&] { return !board->levelIntro; }, 10000));
    ASSERT_TRUE(StepUntil([&] { return CloseExplanation(); }, 200)) << "the first tip comes with the level";
    // Closes further tips until none has come for 150 updates, so that the Escape below opens the
    // menu with no tip in the way.
    while (StepUntil([&] { return CloseExplanation(); }, 150)) {
    }
    Key(KEYCODE_ESCAPE);
    auto* menu = dynamic_cast<ChildMenuDialog*>(app->FindDialog(DIALOG_GAME_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(board->paused);
    Steps(2);
    SaveFrame("menus_game_menu");

    ClickAt(Inside(*menu->showHelpCheckbox));
    ClickAt(Inside(*menu->use3DCheckbox));
    ClickAt(Footer(*menu));
    EXPECT_EQ(app->FindDialog(DIALOG_GAME_MENU), nullptr);
    EXPECT_FALSE(board->paused) << "resume";
    EXPECT_FALSE(app->GetShowHelp());
    EXPECT_FALSE(app->Is3DEnabled());

    Key(KEYCODE_ESCAPE);
    // Accepting closed the first menu, so the dialog is looked up again instead of using the old
    // pointer.
    menu = dynamic_cast<ChildMenuDialog*>(app->FindDialog(DIALOG_GAME_MENU));
    ASSERT_NE(menu, nullptr);
    ClickAt(Inside(*menu->exitButton));
    ASSERT_NE(app->FindDialog(DIALOG_CONFIRM_EXIT_TO_MENU), nullptr);
    Steps(1);
    SaveFrame("menus_exit_question");
    Dialog* question = app->FindDialog(DIALOG_CONFIRM_EXIT_TO_MENU);
    // The yes button's position is relative to the question, so the dialog's own position is
    // added; 10 pixels in from the corner is enough to hit it.
    ClickAt(Point(question->x + question->yesButton->x + 10, question->y + question->yesButton->y + 10));
    EXPECT_EQ(app->FindDialog(DIALOG_GAME_MENU), nullptr);
    EXPECT_FALSE(board->IsInGame()) << "back on the main menu";
    ASSERT_NE(app->betweenLevelsScreen, nullptr);
    EXPECT_TRUE(app->betweenLevelsScreen->parked);
    Steps(3);
    SaveFrame("menus_back_to_menu");
}

TEST_F(OptionsRun, RestartFromTheInGameMenuAsksFirstThenStartsTheLevelAgain)
{
    EnterFirstName("Mira");
    PlayIntoFirstLevel();
    // Waits until monsters are on the field; otherwise the empty list after the restart would
    // prove nothing.
    ASSERT_TRUE(RunUntil([&] { return !board->monsters.empty(); }, 200000));
    Key(KEYCODE_ESCAPE);
    auto* menu = dynamic_cast<ChildMenuDialog*>(app->FindDialog(DIALOG_GAME_MENU));
    ASSERT_NE(menu, nullptr);
    ClickAt(Inside(*menu->restartButton));
    Dialog* question = app->FindDialog(DIALOG_CONFIRM_RESTART);
    ASSERT_NE(question, nullptr);
    EXPECT_NE(app->FindDialog(DIALOG_GAME_MENU), nullptr) << "the menu waits for the answer";
    ClickAt(Point(question->x + question->yesButton->x + 10, question->y + question->yesButton->y + 10));
    EXPECT_EQ(app->FindDialog(DIALOG_GAME_MENU), nullptr);
    EXPECT_TRUE(board->levelIntro);
    EXPECT_TRUE(board->monsters.empty());
    EXPECT_EQ(board->currentLevelIndex, 1);
}
