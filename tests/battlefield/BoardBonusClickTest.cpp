#include "BoardPlay.h"

#include "app/ResourceIds.h"
#include "services/ImageSizes.h"

#include <algorithm>

using namespace Sexy;

// Killed monsters drop bonuses; the drop here stands in for one, and the clicks on it are the
// player's.
TEST_F(BoardPlay, TwoClicksOnOneBonusQueueOneFetchWithTheClickedPoint)
{
    PlayLevel(kLevel1);
    const int site = FindSites(35, 65, 1).at(0);
    Click(IconX(TOWER_SIMPLE), kIconY);
    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(RunUntil([&] { return TowerOn(site).workStarted != 0; }, 3000)) << "the builder is at work";

    const BonusDrop drop = LayBonus(BONUS_MONEY);

    // The first click near the picture's top-left corner, the second near its bottom-right, in
    // another cell: both are on the same bonus.
    const int w = FrameWidthOf(IMAGE_BONUS);
    const int h = HeightOf(IMAGE_BONUS);
    ASSERT_GT(w, 4);
    Click(drop.x + 1, drop.y + 1);
    Click(drop.x + w - 1, drop.y + h - 1);
    const auto fetches = std::count_if(board->heroJobs.begin(), board->heroJobs.end(),
                                       [](const HeroJob& job) { return job.kind == 1; }) +
                         (board->actionMode == 1 ? 1 : 0);
    EXPECT_EQ(fetches, 1);
    const auto fetch =
        std::find_if(board->heroJobs.begin(), board->heroJobs.end(), [](const HeroJob& job) { return job.kind == 1; });
    ASSERT_NE(fetch, board->heroJobs.end());
    EXPECT_EQ(fetch->target, ((drop.y + 1) / 25) * board->mapColumns + (drop.x + 1) / 25) << "the cell clicked";
    EXPECT_EQ(fetch->argA, drop.x + 1) << "the point clicked, where the pick-up looks";
    EXPECT_EQ(fetch->argB, drop.y + 1);
    EXPECT_FALSE(board->clickPending);
}
