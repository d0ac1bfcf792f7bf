/*
 * Plays the whole first level by script: each round buys a tower for the next free site or
 * upgrades a standing one, then lets the game run on.
 */
#include "BoardPlay.h"

using namespace Sexy;

// A player who keeps buying stone towers beside the road and upgrading them wins the first
// level, through the build bar, the map and the tower panel alone.
TEST_F(BoardPlay, TheFirstLevelIsWonWithTowersPlacedAndUpgradedThroughInput)
{
    PlayLevel(kLevel1);
    const std::vector<int> sites = FindSites(30, 60, 12);
    ASSERT_GE(sites.size(), 6u);
    size_t placed = 0;
    const int top = board->GetTowerLevelCount(TOWER_SIMPLE);
    // At most 2000 rounds, so a level that never ends fails the checks below instead of hanging.
    for (int update = 0; update < 200000 && board->levelWonTick == 0; update += 100) {
        ASSERT_EQ(board->levelLostTick, 0u) << "the village fell in wave " << board->currentWaveIndex + 1;
        if (placed < sites.size() && board->money >= board->GetTowerPrice(TOWER_SIMPLE, 0)) {
            Click(IconX(TOWER_SIMPLE), kIconY);
            Click(SiteMouseX(sites[placed]), SiteMouseY(sites[placed]));
            ASSERT_GE(TowerAt(sites[placed]), 0);
            ++placed;
        } else {
            // Upgrades one tower a round, the first in placing order that is affordable and below
            // the top. Levels count from 0: with a top of 3, level 2 is skipped.
            for (size_t i = 0; i < placed; ++i) {
                const Tower& tower = TowerOn(sites[i]);
                if (!tower.active || tower.level + 1 >= top ||
                    board->money < board->GetTowerPrice(TOWER_SIMPLE, tower.level + 1))
                    continue;
                Click(SiteMouseX(sites[i]), SiteMouseY(sites[i]));
                Click(kUpgradeX, kUpgradeY);
                break;
            }
        }
        driver->Step(100, false);
    }
    EXPECT_NE(board->levelWonTick, 0u) << "the last wave was beaten";
    EXPECT_EQ(board->levelLostTick, 0u);
    EXPECT_GE(board->currentWaveIndex, board->GetWaveCount());
}
