#include "TowerRun.h"

#include "framework/MemoryImage.h"

using namespace Sexy;

// A frame of a level at work, written for the eye: towers of every kind firing, shots in the
// air, heroes on their way to an upgrade, a selected tower.
TEST_F(TowerRun, ABusyLevelFrameShowsEveryKindAtWork)
{
    StartLevel(kLevel7);
    RunThroughIntro();
    board->money = 3000;
    static constexpr int kKinds[] = {TOWER_SIMPLE, TOWER_GROUND, TOWER_AIR, TOWER_BRAKE, TOWER_AURA};
    const std::vector<int> sites = FindSites(30, 75, 10);
    ASSERT_EQ(sites.size(), 10u);
    for (size_t i = 0; i < sites.size(); ++i)
        PlaceTower(kKinds[i % 5], sites[i]);
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::all_of(board->towers.begin(), board->towers.end(),
                               [](const Tower& tower) { return tower.active != 0; });
        },
        20000))
        << "every order built in turn";
    board->health = 1000;
    ASSERT_TRUE(RunUntil(
        [&] {
            return board->monsterPositions.size() >= 8 && board->projectiles.size() >= 3 &&
                   !board->groundFireEffects.empty();
        },
        60000));
    // An upgrade order brings the heroes out again.
    ASSERT_TRUE(board->OrderTowerUpgrade(TowerAt(sites[0])));
    ASSERT_TRUE(RunUntil(
        [&] {
            return board->projectiles.size() >= 3 &&
                   std::count_if(board->heroes.begin(), board->heroes.end(),
                                 [](const Hero& hero) { return hero.segment > 0; }) >= 2;
        },
        3000));
    // The mouse selects a ground tower; the frame shows its selection.
    board->mouseX = SiteMouseX(sites[1]) - 12;
    board->mouseY = SiteMouseY(sites[1]) - 12;
    board->clickPending = 1;
    driver->Draw();
    EXPECT_EQ(board->selectedTowerCell, sites[1]);
    driver->Step(1, false);
    driver->Draw();
    const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/board_busy_level.png";
    EXPECT_TRUE(driver->SaveFrame(path)) << path;
}
