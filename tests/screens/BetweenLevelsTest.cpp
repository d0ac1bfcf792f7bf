/*
 * Checks the screen shown between two levels: the row of level markers, their tooltips, the
 * turning world and the Play and Menu buttons. All cases but the last open it through
 * AfterWinning, which starts a level and then shows the screen directly instead of fighting the
 * level out. The cases then hover and click at fixed screen points and read the screen's own
 * fields, while the board tells which level comes next. The last case looks at the same screen
 * while it is parked as the backdrop of the main menu.
 */
#include "MenuRun.h"
#include "app/TextMarkers.h"

#include "app/ResourceIds.h"
#include "framework/Image.h"
#include "framework/Checkbox.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/OptionsDialog.h"
#include "screens/dialogs/GameDialogLook.h"

using namespace Sexy;

class BetweenLevelsRun : public MenuRun {
protected:
    // Level `index` won: the screen opens as the level-end dialog opens it.
    BetweenLevelsScreen* AfterWinning(int index)
    {
        // A case may have entered a name already to reach the menu first; the name dialog would
        // not come again, so it is answered here only while no player is set.
        if (app->currentUser.empty())
            EnterFirstName("Mira");
        StartLevel(index);
        app->ShowBetweenLevelsScreen(1, -1);
        BetweenLevelsScreen* screen = app->betweenLevelsScreen;
        // A parked screen takes no hovers or clicks, as the backdrop case checks, so the flag is
        // cleared before the first update. A null screen is passed on, and the caller's ASSERT_NE
        // stops the case there.
        if (screen != nullptr)
            screen->parked = false;
        Steps(1);
        return screen;
    }

    // Gives the middle of a zero-based marker. Neighbours lie one frame width plus a gap of 4
    // apart: with frames 40 wide, marker 2 is at markerRowX + 88 + 20.
    int MarkerX(const BetweenLevelsScreen& screen, int marker) const
    {
        return screen.markerRowX + marker * (IMAGE_PROGRESS->GetFrameWidth() + 4) + IMAGE_PROGRESS->GetFrameWidth() / 2;
    }

    std::string Text(const char* id) { return app->textTable[id]; }
};

TEST_F(BetweenLevelsRun, AfterTheFirstLevelItsMarkerIsDoneWithItsScoreAndPlayGoesOn)
{
    // Scores are indexed from 0, so entry 0 belongs to level 1 and must turn up in the tooltip of
    // marker 0.
    app->levelScores[0] = 1234;
    BetweenLevelsScreen* screen = AfterWinning(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(board->currentLevelIndex, 1) << "the screen still shows the finished level";
    EXPECT_EQ(screen->currentMarker, 1);
    // The row ends one marker past the current one: markers 0, 1 and 2 here, and ten markers when
    // the current one is 8.
    EXPECT_EQ(screen->DrawnMarkerCount(), 3);
    EXPECT_EQ(screen->TitleText(), Text("STR_LEVEL2"));

    driver->MouseMove(MarkerX(*screen, 0), 470);
    EXPECT_NE(screen->tooltipFirst.find(Text("STR_LEVEL1")), std::string::npos) << screen->tooltipFirst;
    EXPECT_NE(screen->tooltipSecond.find("1234"), std::string::npos) << screen->tooltipSecond;
    driver->MouseMove(MarkerX(*screen, 2), 470);
    EXPECT_EQ(screen->tooltipFirst, Text("TOOLTIP_NEXT_LEVEL"));
    EXPECT_TRUE(screen->tooltipSecond.empty());
    // Back on the finished marker, so that the saved picture shows a tooltip with a score.
    driver->MouseMove(MarkerX(*screen, 0), 470);
    Steps(200);
    SaveFrame("menus_between_levels");
    driver->MouseMove(400, 200);
    EXPECT_TRUE(screen->tooltipFirst.empty());

    // With smooth drawing the turn takes many updates; kind becomes 3 when it is over, and the
    // wheel must then rest exactly on the stop of level 2.
    ASSERT_TRUE(StepUntil([&] { return screen->kind == 3; }, 2000)) << "the world turns to the next stop";
    EXPECT_FLOAT_EQ(screen->wheelAngle, BetweenLevelsScreen::kStops[2]);
    Click(750, 550);
    EXPECT_EQ(app->betweenLevelsScreen, nullptr);
    EXPECT_EQ(board->currentLevelIndex, 2);
    EXPECT_TRUE(board->levelIntro) << "the next level starts";
    EXPECT_EQ(app->widgetManager->focusWidget, board);
}

TEST_F(BetweenLevelsRun, AMiddleLevelCentresTheRowOnTheCurrentMarker)
{
    BetweenLevelsScreen* screen = AfterWinning(8);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentMarker, 8);
    EXPECT_EQ(screen->DrawnMarkerCount(), 10);
    const int w = IMAGE_PROGRESS->GetFrameWidth();
    // Ten markers span nine steps plus one frame, and half of that is taken off 400 to centre the
    // whole row. With frames 40 wide this is 400 - 20 - 198 = 182, so the row runs from 182 to
    // 618.
    EXPECT_EQ(screen->markerRowX, static_cast<int>(400 - w / 2.0 - (w + 4) * 9 * 0.5));
    driver->MouseMove(MarkerX(*screen, 8), 470);
    EXPECT_EQ(screen->tooltipFirst, ReplaceFirstMarker(Text("TOOLTIP_CURRENT_LEVEL"), "[LEVEL]", Text("STR_LEVEL8")));
    Steps(2);
    SaveFrame("menus_between_levels_middle");
}

TEST_F(BetweenLevelsRun, TheLastLevelsRowStopsAtTheLastMarkerAndTheStopsHoldPastTheTable)
{
    const int last = static_cast<int>(board->levels.size()) - 1;
    BetweenLevelsScreen* screen = AfterWinning(last - 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->DrawnMarkerCount(), IMAGE_PROGRESS->GetFrameCount());
    // Indices beyond the table are held at its last entry, 16, instead of reading past the end.
    EXPECT_FLOAT_EQ(BetweenLevelsScreen::StopAt(last + 1), BetweenLevelsScreen::kStops[16]);
    EXPECT_FLOAT_EQ(BetweenLevelsScreen::StopAt(40), BetweenLevelsScreen::kStops[16]);
    driver->MouseMove(MarkerX(*screen, screen->DrawnMarkerCount() - 1), 470);
    EXPECT_FALSE(screen->tooltipFirst.empty());
    Steps(2);
    SaveFrame("menus_between_levels_last");
}

TEST_F(BetweenLevelsRun, TheMenuButtonSlidesTheControlsAwayAndTheMainMenuBack)
{
    BetweenLevelsScreen* screen = AfterWinning(1);
    ASSERT_NE(screen, nullptr);
    Click(40, 550);
    EXPECT_TRUE(screen->slidingOut);
    // The screen object outlives the slide: it is parked as the menu's backdrop, and from then on
    // the board slides the menu panel back in.
    ASSERT_TRUE(StepUntil([&] { return screen->parked; }, 1000));
    EXPECT_FALSE(board->IsInGame());
    EXPECT_EQ(board->currentLevelIndex, 2) << "the saved game moved on";
    EXPECT_TRUE(board->menuSlideBack);
    ASSERT_TRUE(StepUntil([&] { return !board->menuSlideBack; }, 1000));
    EXPECT_EQ(app->widgetManager->focusWidget, board);
}

TEST_F(BetweenLevelsRun, WithoutSmoothDrawingTheWorldStandsAtTheNextStopAndTheHeroesAreNotSeen)
{
    EnterFirstName("Mira");
    Steps(2);
    Click(650, 165);
    auto* options = dynamic_cast<OptionsDialog*>(app->FindDialog(DIALOG_OPTIONS));
    ASSERT_NE(options, nullptr);
    const Checkbox& box = *options->use3DCheckbox;
    // The box has screen coordinates, while the yes button is placed relative to its dialog. The
    // box takes effect only through that button, so both clicks are needed before the screen
    // opens.
    Click(box.x + box.width / 2, box.y + box.height / 2);
    Click(options->x + options->yesButton->x + 20, options->y + options->yesButton->y + 10);
    ASSERT_FALSE(app->Is3DEnabled());

    BetweenLevelsScreen* screen = AfterWinning(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->kind, 3);
    EXPECT_FLOAT_EQ(screen->wheelAngle, BetweenLevelsScreen::kStops[2]);
    EXPECT_EQ(screen->heroAlpha, 0);
    Steps(20);
    EXPECT_EQ(screen->heroAlpha, 0);
}

TEST_F(BetweenLevelsRun, ClicksOnTheMenusBackdropReachTheMenuNotTheScreen)
{
    EnterFirstName("Mira");
    Steps(2);
    BetweenLevelsScreen* backdrop = app->betweenLevelsScreen;
    ASSERT_NE(backdrop, nullptr);
    ASSERT_TRUE(backdrop->parked);
    // Sweeps the height at which the markers stand, then clicks where the Play and Menu buttons
    // would be; a parked screen must react to neither.
    for (int x = 300; x < 500; x += 20)
        driver->MouseMove(x, 470);
    EXPECT_TRUE(backdrop->tooltipFirst.empty());
    Click(750, 550);
    Click(40, 550);
    EXPECT_EQ(backdrop->playButtonState, 0);
    EXPECT_EQ(backdrop->menuButtonState, 0);
    EXPECT_FALSE(backdrop->slidingOut);
    EXPECT_FALSE(board->IsInGame());
}
