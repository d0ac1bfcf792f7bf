/*
 * Moves and clicks the mouse over the level's HUD and checks the tooltips' texts and places, the
 * cursor, the clock that brings a wave early, and the rolling money and score. Each test loads its
 * level first, as the positions and the board belong to it. Hover and Click also let the game run
 * on, so the state can be read straight after them. Moving to the free map point between two
 * hovers takes the old tooltip down, so that the next one is raised anew.
 */
#include "BoardPlay.h"

#include "app/ResourceIds.h"
#include "framework/ImageFont.h"
#include "framework/MemoryImage.h"
#include "services/ImageSizes.h"

#include <cstdlib>

using namespace Sexy;

TEST_F(BoardPlay, EachHudElementRaisesItsTooltipBesideItAndDropsItWhenTheMouseLeaves)
{
    PlayLevel(kLevel1);
    struct Case {
        int mouseX, mouseY;
        const char* first;
        const char* second;
        int x;
        int y; // -1: placed above the build bar, by the box's height
    };
    const Case cases[] = {
        {30, 20, "TOOLTIP_HEALTH_UI", "", 21, 52},
        {140, 20, "TOOLTIP_LEVEL_UI", "", 65, 52},
        {270, 20, "TOOLTIP_SCORE_UI", "", 217, 52},
        {740, 20, "TOOLTIP_MENU", "", 689, 50},
        {IconX(TOWER_SIMPLE), kIconY, "TOOLTIP_SIMPLE_BUILD_ICO", "TOOLTIP_SIMPLE_BUILD_ICO_2", 75, -1},
        {IconX(TOWER_GROUND), kIconY, "TOOLTIP_GROUND_BUILD_ICO", "TOOLTIP_GROUND_BUILD_ICO_2", 75, -1},
        {IconX(TOWER_AIR), kIconY, "TOOLTIP_TOWER_INACCESSIBILITY", "", 75, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Hover(c.mouseX, c.mouseY);
        const TooltipBox& box = board->tooltip;
        ASSERT_TRUE(box.visible);
        EXPECT_EQ(box.firstLine, Text(c.first));
        EXPECT_EQ(box.secondLine, std::string(c.second).empty() ? "" : Text(c.second));
        EXPECT_EQ(box.lineCount, std::string(c.second).empty() ? 1 : 2);
        // Boxes over the build bar are placed by their lower edge at 535, so a box 40 high starts
        // at 495.
        EXPECT_EQ(box.y, c.y >= 0 ? c.y : 535 - box.height);
        // A box that would come within 20 pixels of the right edge is pulled left.
        EXPECT_EQ(box.x, std::min(c.x, 800 - box.width - 20));
        EXPECT_EQ(box.font, static_cast<Font*>(app->font12.get()));

        Hover(kMapX, kMapY);
        EXPECT_FALSE(box.visible) << "the element hides its tooltip when the mouse leaves";
    }

    // The money's box stands centred on its height above the money.
    Hover(30, 565);
    ASSERT_TRUE(board->tooltip.visible);
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_MONEY_UI"));
    EXPECT_EQ(board->tooltip.x, WidthOf(IMAGE_BRICKS2) / 2);
    // The middle of the box is held at 520 whatever its height: a box 30 high starts at 505.
    EXPECT_EQ(board->tooltip.y, 520 - board->tooltip.height / 2);
}

TEST_F(BoardPlay, WithTooltipsOffNothingIsShownButTheCursorStillTurnsToTheHand)
{
    PlayLevel(kLevel1);
    app->SetShowTooltips(false);
    Hover(740, 20);
    EXPECT_FALSE(board->tooltip.visible);
    EXPECT_EQ(driver->GetCursor().kind, 1);
    Hover(kMapX, kMapY);
    EXPECT_EQ(driver->GetCursor().kind, 0);
    Hover(IconX(TOWER_SIMPLE), kIconY);
    EXPECT_FALSE(board->tooltip.visible);
    EXPECT_EQ(driver->GetCursor().kind, 1);
}

TEST_F(BoardPlay, ClickingTheClockWhileTheWaveIsDueBringsItEarly)
{
    PlayLevel(kLevel1);
    // Before the road preview has reached the village no wave timer runs: the clock does nothing.
    ASSERT_EQ(board->clockHandAngle, 0.0f);
    Click(390, 27);
    EXPECT_EQ(board->firstWaveTick, 0u);
    EXPECT_FALSE(board->tooltip.visible);

    ASSERT_TRUE(RunUntil([&] { return board->clockHandAngle != 0.0f; }, 20000));
    ASSERT_NE(board->villagerArrivalTick, 0u);
    Hover(390, 27);
    EXPECT_TRUE(board->tooltip.visible);
    EXPECT_EQ(board->tooltip.firstLine, Text("TOOLTIP_CLOCK_UI"));
    EXPECT_EQ(driver->GetCursor().kind, 1);

    // The click takes effect in a coming update, so the start is set one update, about 10 ticks,
    // ahead.
    const uint32_t clicked = board->nowTick + 10;
    Click(390, 27);
    EXPECT_TRUE(board->villagerGroupRequested || !board->villagers.empty()) << "the villagers come at once";
    RunToFirstWave();
    // The click brings the villagers at once, which leaves only the time between their arrival and
    // the wave. With delays of 5000 and 8000, the wave must come about 3000 ticks after the click,
    // within 20 either way.
    EXPECT_LE(board->nowTick - clicked, static_cast<uint32_t>(Level().firstWaveDelay - Level().firstGroupDelay) + 20);
    EXPECT_GT(board->nowTick - clicked, static_cast<uint32_t>(Level().firstWaveDelay - Level().firstGroupDelay) - 20);
}

TEST_F(BoardPlay, TheShownMoneyRollsTowardTheMoneyInShrinkingSteps)
{
    PlayLevel(kLevel1);
    app->debugKeysEnabled = true; // as the --debug-keys option does
    const int start = board->money;
    ASSERT_EQ(board->displayedMoney, start);
    // Each press adds 100, so fifty make the 5000 that the roll has to cover.
    for (int i = 0; i < 50; ++i)
        Key('M');
    ASSERT_EQ(board->money, start + 5000);

    std::vector<int> steps;
    int shown = board->displayedMoney;
    // The limit of 1000 steps ends the loop if the shown money never arrives; the assertion after
    // it then fails.
    while (board->displayedMoney != board->money && steps.size() < 1000) {
        driver->Step(1);
        steps.push_back(board->displayedMoney - shown);
        shown = board->displayedMoney;
    }
    ASSERT_EQ(board->displayedMoney, board->money);
    // 5000 to go: by 100 while more than 1000 remain, then by 10 while more than 100, then by 1.
    int remaining = 5000;
    for (const int step : steps) {
        // Whole-number division sets the borders: 1100 left still steps by 100, but 1000 gives 10,
        // which is not above 10, and steps by 10; likewise 100 left steps by 1. The 5000 thus take
        // 40 + 90 + 100 = 230 steps.
        const int expected = remaining / 100 > 10 ? 100 : remaining / 10 > 10 ? 10 : 1;
        ASSERT_EQ(step, expected) << "with " << remaining << " to go";
        remaining -= step;
    }
    EXPECT_EQ(remaining, 0);
}

TEST_F(BoardPlay, TheScoreStandsRightAlignedFivePixelsInsideItsBack)
{
    PlayLevel(kLevel1);
    size_t placed = 0;
    // The score starts to count only with kills, so towers are built and the road held until it
    // has three digits to show.
    ASSERT_TRUE(
        PlayHoldingTheRoad([&] { return board->score >= 100; }, TOWER_SIMPLE, FindSites(35, 65, 6), placed, 200000))
        << "kills score";
    Hover(kMapX, kMapY);
    const MemoryImage* frame = &driver->Draw();
    // The shown score is brought up by drawing, not by running updates, so the level's own score
    // stands still while it catches up.
    for (int i = 0; i < 200 && board->displayedScore != board->score; ++i)
        frame = &driver->Draw();
    ASSERT_EQ(board->displayedScore, board->score) << "the shown score rolled up to it";
    // The score's green ink, right of the star.
    const int right = 217 + WidthOf(IMAGE_BACK_FOR_SCORE);
    int inkRight = -1;
    for (int y = 0; y < HeightOf(IMAGE_BACK_FOR_SCORE); ++y)
        for (int x = 250; x < right; ++x) {
            const Color c = frame->GetPixel(x, y);
            if (c.g > 200 && c.r < 140 && c.b < 120)
                inkRight = std::max(inkRight, x);
        }
    // Together the two checks let the last green column lie 6 to 8 pixels inside the right edge:
    // with the edge at 350, that is 342 to 344.
    EXPECT_LT(inkRight, right - 5);
    EXPECT_GE(inkRight, right - 5 - 3);
}

TEST_F(BoardPlay, TooltipsStandWhereTheirOwnBoxBelongsWhateverBoxCameBefore)
{
    PlayLevel(kLevel1);
    const TooltipBox& box = board->tooltip;
    const int clockCentre = 361 + WidthOf(IMAGE_CLOCK) / 2;
    const auto expectUnderClock = [&] {
        ASSERT_TRUE(box.visible);
        // Halving odd widths drops half a pixel, hence the tolerance of 1.
        EXPECT_NEAR(box.x + box.width / 2, clockCentre, 1) << "centred under the clock";
        EXPECT_EQ(box.y, HeightOf(IMAGE_CLOCK) + box.height / 2 - 2);
    };
    ASSERT_TRUE(RunUntil([&] { return board->clockHandAngle != 0.0f; }, 20000)) << "a wave timer runs";
    {
        SCOPED_TRACE("the barometer's, the first box of the level");
        // No box may have been up yet: the barometer's must find its place without the size of an
        // earlier one.
        ASSERT_FALSE(box.visible);
        Hover(355, 30);
        expectUnderClock();
    }
    {
        SCOPED_TRACE("the clock's");
        Hover(kMapX, kMapY);
        Hover(390, 27);
        expectUnderClock();
    }
    // On the first frame after a box of the other height.
    {
        SCOPED_TRACE("the build bar's");
        Hover(30, 20);
        Hover(kMapX, kMapY);
        // The 1 lets a single frame pass, so a box placed by the height of the one-line box before
        // it would be caught here, before a later frame could put it right.
        Hover(IconX(TOWER_SIMPLE), kIconY, 1);
        ASSERT_TRUE(box.visible);
        EXPECT_EQ(box.lineCount, 2);
        EXPECT_EQ(box.y + box.height, 535) << "standing on the bar";
    }
    {
        SCOPED_TRACE("the money's");
        Hover(kMapX, kMapY);
        // The reverse case: a one-line box right after the two-line box of the build bar.
        Hover(30, 565, 1);
        ASSERT_TRUE(box.visible);
        EXPECT_EQ(box.lineCount, 1);
        EXPECT_EQ(box.y, 520 - box.height / 2);
    }
}
