#include "BoardPlay.h"

#include "framework/MemoryImage.h"

using namespace Sexy;

// A frame of a level at work, written for the eye: towers of every kind firing, shots in the
// air, heroes on their way to an upgrade, a selected tower and a tooltip over the build bar.
TEST_F(BoardPlay, ABusyLevelFrameShowsEveryKindAtWork)
{
    PlayLevel(kLevel7);
    // Money for ten towers at once, as --debug-keys gives it.
    app->debugKeysEnabled = true;
    for (int i = 0; i < 8; ++i)
        Key('M');
    static constexpr int kKinds[] = {TOWER_SIMPLE, TOWER_GROUND, TOWER_AIR, TOWER_BRAKE, TOWER_AURA};
    const std::vector<int> sites = FindSites(30, 75, 10);
    ASSERT_EQ(sites.size(), 10u);
    for (size_t i = 0; i < sites.size(); ++i) {
        PlaceTower(kKinds[i % 5], sites[i]);
        ASSERT_GE(TowerAt(sites[i]), 0);
    }
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::all_of(board->towers.begin(), board->towers.end(),
                               [](const Tower& tower) { return tower.active != 0; });
        },
        20000))
        << "every order built in turn";
    ASSERT_TRUE(RunUntil(
        [&] {
            return board->monsterPositions.size() >= 8 && board->projectiles.size() >= 3 &&
                   !board->groundFireEffects.empty();
        },
        60000));
    // An upgrade ordered from the panel brings the heroes out again.
    SelectTower(sites[0]);
    Click(kUpgradeX, kUpgradeY);
    ASSERT_TRUE(TowerOn(sites[0]).upgradeOrdered);
    ASSERT_TRUE(RunUntil(
        [&] {
            return board->projectiles.size() >= 3 &&
                   std::count_if(board->heroes.begin(), board->heroes.end(),
                                 [](const Hero& hero) { return hero.segment > 0; }) >= 2;
        },
        3000));
    // A ground tower selected, and the mouse on the build bar's aura.
    SelectTower(sites[1]);
    EXPECT_EQ(board->selectedTowerCell, sites[1]);
    Hover(IconX(TOWER_AURA), kIconY);
    EXPECT_TRUE(board->tooltip.visible);
    EXPECT_EQ(board->levelLostTick, 0u);
    const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/board_busy_level.png";
    EXPECT_TRUE(driver->SaveFrame(path)) << path;
}
