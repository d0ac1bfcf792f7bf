#include "BoardPlay.h"

#include <algorithm>

using namespace Sexy;

// A frame a player sees in a busy level: towers of three kinds firing, monsters on the road,
// the selected tower's panel and a tooltip over the build bar.
TEST_F(BoardPlay, ABusyLevelIsDrawnWithTheHudAndATooltip)
{
    PlayLevel(kLevel3);
    app->debugKeysEnabled = true;
    for (int i = 0; i < 10; ++i)
        Key('M');
    const std::vector<int> sites = FindSites(30, 70, 6);
    ASSERT_EQ(sites.size(), 6u);
    const int kinds[] = {TOWER_SIMPLE, TOWER_GROUND, TOWER_AIR, TOWER_SIMPLE, TOWER_GROUND, TOWER_AIR};
    for (size_t i = 0; i < sites.size(); ++i) {
        Click(IconX(kinds[i]), kIconY);
        Click(SiteMouseX(sites[i]), SiteMouseY(sites[i]));
        ASSERT_GE(TowerAt(sites[i]), 0);
    }
    ASSERT_TRUE(RunUntil(
        [&] {
            return board->monsters.size() >= 3 && board->projectiles.size() >= 2 &&
                   std::all_of(sites.begin(), sites.end(), [&](int site) { return TowerOn(site).active; });
        },
        60000));
    Click(SiteMouseX(sites[0]), SiteMouseY(sites[0]));
    ASSERT_TRUE(board->towerSelected);
    Hover(IconX(TOWER_AIR), kIconY);
    ASSERT_TRUE(board->tooltip.visible);

    const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/board_busy_level_hud.png";
    EXPECT_TRUE(driver->SaveFrame(path)) << path;
}
