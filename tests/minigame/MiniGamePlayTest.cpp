#include "MiniGameRun.h"

#include "app/ResourceIds.h"
#include "battlefield/Bonus.h"
#include "framework/KeyCodes.h"
#include "screens/dialogs/DialogIds.h"
#include "services/LevelMap.h"

#include <algorithm>

using MiniGamePlay = MiniGameRun;

TEST_F(MiniGamePlay, SetsUpFromItsTableRowAndMap)
{
    StartMiniGame();
    EXPECT_FLOAT_EQ(game->durationMs, 90000.0f);
    EXPECT_EQ(game->chain.size(), 3u) << "one figure per chain start cell";
    EXPECT_EQ(game->monsters.size(), 3u);
    EXPECT_EQ(game->markerCountAtStart, 6);
    EXPECT_EQ(game->chain.front().x, 150.0f);
    EXPECT_EQ(game->chain.front().y, 250.0f);
    for (const Sexy::Monster& monster : game->monsters)
        EXPECT_EQ(app->miniGameMap.cellTypes[static_cast<size_t>(monster.cellA)], 8) << "monsters start in their area";
    driver->Step(30, true);
    driver->SaveFrame(QUINDARAVETH_BINARY_DIR "/minigame_start.png");
}

TEST_F(MiniGamePlay, LeaderFollowsThePointerAndTheChainFollowsTheLeader)
{
    StartMiniGame();
    driver->MouseMove(200, 250);
    driver->Step(12, false);
    const float before = Leader().x;
    driver->Step(10, false);
    // Two pixels per update, but the update that takes the pointer as a new target stands.
    EXPECT_GE(Leader().x - before, 18.0f);
    EXPECT_LE(Leader().x - before, 20.0f);
    ASSERT_TRUE(LeadTo(200, 250));
    driver->Step(200, false);
    for (size_t i = 1; i < game->chain.size(); ++i) {
        const float gap = std::hypot(game->chain[i].x - game->chain[i - 1].x, game->chain[i].y - game->chain[i - 1].y);
        EXPECT_GT(gap, 0.0f);
        EXPECT_LT(gap, 60.0f) << "figure " << i << " closes up behind the one before it";
    }
    EXPECT_EQ(Leader().segment, 0) << "the leader stands once it reached the pointer";
}

TEST_F(MiniGamePlay, AWallStopsTheLeaderOrLetsItSlideAlong)
{
    StartMiniGame();
    // Straight up from the start the trees of row 8 stand in the way.
    ASSERT_TRUE(LeadTo(162, 250));
    driver->MouseMove(162, 150);
    driver->Step(200, false);
    EXPECT_GE(Leader().y, 225.0f) << "the leader never enters the tree cells";
    EXPECT_EQ(app->miniGameMap.cellTypes[static_cast<size_t>(Leader().currentCell)], 0);
}

namespace {

// From the start cells to the first bonus (column 10, row 4) around the trees of row 8.
const std::pair<int, int> kToFirstBonus[] = {{200, 250}, {237, 187}, {262, 112}};
// Back home (the houses' cells of column 5, rows 10 and 11), and through them so that the last
// figure of the chain passes home too.
const std::pair<int, int> kHomeAgain[] = {{237, 187}, {200, 240}, {137, 262}, {137, 292}, {175, 320}};

} // namespace

TEST_F(MiniGamePlay, ABonusIsPickedUpBroughtHomeAndCreditedByTheEndDialog)
{
    StartMiniGame();
    const size_t markers = app->miniGameMap.markers.size();
    for (const auto& [x, y] : kToFirstBonus)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    EXPECT_EQ(app->miniGameMap.markers.size(), markers - 1);
    EXPECT_EQ(game->chain.back().carriedBonus, Sexy::BONUS_SPEED_UP_TOWERS) << "the last free figure carries it";
    EXPECT_EQ(game->chain.front().carriedBonus, -1);

    for (const auto& [x, y] : kHomeAgain)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    PlayDrawn(300);
    ASSERT_EQ(game->bonusesTaken, std::vector<int32_t>{Sexy::BONUS_SPEED_UP_TOWERS});
    EXPECT_EQ(game->chain.size(), 3u) << "starting figures stay in the chain at home";

    board->inventory.clear();
    ASSERT_TRUE(RunUntil([&] { return app->FindDialog(Sexy::DIALOG_MINIGAME_END) != nullptr; }, 10000))
        << "time runs out after a minute and a half";
    EXPECT_EQ(board->inventory, std::vector<int32_t>{Sexy::BONUS_SPEED_UP_TOWERS});
}
