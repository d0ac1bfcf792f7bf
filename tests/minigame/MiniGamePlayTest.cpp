/*
 * Plays the mini-game through mouse and keys and reads the outcome from the game's chain and
 * monsters, the application's map and the open dialogs. Each test begins with StartMiniGame, which
 * sets the game pointer and clears the opening dialogs, so the clock is running when the test
 * takes over. Some tests then rewrite the map's markers, hints or inventory to bring about one
 * case. Where figures come home, the updates have to be drawn, so those tests use PlayDrawn
 * instead of plain steps.
 */
#include "MiniGameRun.h"

#include "app/ResourceIds.h"
#include "battlefield/Bonus.h"
#include "framework/Dialog.h"
#include "framework/KeyCodes.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/TooltipDialog.h"
#include "services/LevelMap.h"

#include <algorithm>

using MiniGamePlay = MiniGameRun;

// Compares the state right after the start with the first mini-game's row and map. A change to
// either means changing these numbers.
TEST_F(MiniGamePlay, SetsUpFromItsTableRowAndMap)
{
    StartMiniGame();
    // 90000 milliseconds are the minute and a half that the timing tests below count on.
    EXPECT_FLOAT_EQ(game->durationMs, 90000.0f);
    EXPECT_EQ(game->chain.size(), 3u) << "one figure per chain start cell";
    EXPECT_EQ(game->monsters.size(), 3u);
    EXPECT_EQ(game->markerCountAtStart, 6);
    EXPECT_EQ(game->chain.front().walk.posX, 150.0f);
    EXPECT_EQ(game->chain.front().walk.posY, 250.0f);
    for (const Sexy::Monster& monster : game->monsters)
        EXPECT_EQ(app->miniGameMap.cellTypes[static_cast<size_t>(monster.cellA)], 8) << "monsters start in their area";
    // Nothing is asserted about the picture; it is written for looking at.
    driver->Step(30, true);
    driver->SaveFrame(QUINDARAVETH_BINARY_DIR "/minigame_start.png");
}

TEST_F(MiniGamePlay, LeaderFollowsThePointerAndTheChainFollowsTheLeader)
{
    StartMiniGame();
    driver->MouseMove(200, 250);
    // The 12 updates get the leader going before its position is noted. At two pixels each, these
    // and the 10 measured ones cover at most 44 of the 50 pixels from 150 to 200, so it does not
    // arrive while being measured.
    driver->Step(12, false);
    const float before = Leader().walk.posX;
    driver->Step(10, false);
    // Two pixels per update, but the update that takes the pointer as a new target stands.
    EXPECT_GE(Leader().walk.posX - before, 18.0f);
    EXPECT_LE(Leader().walk.posX - before, 20.0f);
    ASSERT_TRUE(LeadTo(200, 250));
    // The leader has arrived, and the figures behind it get time to close up before the gaps are
    // measured.
    driver->Step(200, false);
    // Starts at 1 because each figure is compared with the one before it. A gap of zero would mean
    // two figures on the same spot.
    for (size_t i = 1; i < game->chain.size(); ++i) {
        const float gap = std::hypot(game->chain[i].walk.posX - game->chain[i - 1].walk.posX,
                                     game->chain[i].walk.posY - game->chain[i - 1].walk.posY);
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
    // Row 8 covers y 200 to 224, as rows are 25 pixels high, so this target in row 6 lies beyond
    // the trees. At two pixels per update, 200 updates would be plenty for the 100 pixels, so it
    // is the trees that hold the leader at 225 or below.
    driver->MouseMove(162, 150);
    driver->Step(200, false);
    EXPECT_GE(Leader().walk.posY, 225.0f) << "the leader never enters the tree cells";
    EXPECT_EQ(app->miniGameMap.cellTypes[static_cast<size_t>(Leader().currentCell)], 0);
}

TEST_F(MiniGamePlay, ABonusIsPickedUpBroughtHomeAndCreditedByTheEndDialog)
{
    StartMiniGame();
    // Taken before the walk, so that the test depends on one marker going and not on the map's
    // total.
    const size_t markers = app->miniGameMap.markers.size();
    // LeadTo also returns true once the chain is empty, so arriving does not show that the leader
    // lives. The checks after the walk do.
    for (const auto& [x, y] : kToFirstBonus)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    EXPECT_EQ(app->miniGameMap.markers.size(), markers - 1);
    EXPECT_EQ(game->chain.back().carriedBonus, Sexy::BONUS_SPEED_UP_TOWERS) << "the last free figure carries it";
    // -1 stands for a figure with free hands. The leader is the first to arrive, yet the load goes
    // to the back of the chain.
    EXPECT_EQ(game->chain.front().carriedBonus, -1);

    for (const auto& [x, y] : kHomeAgain)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    // The followers trail the leader, so the carrier, last of three, still has to pass home after
    // the leader has reached the final point.
    PlayDrawn(300);
    ASSERT_EQ(game->bonusesTaken, std::vector<int32_t>{Sexy::BONUS_SPEED_UP_TOWERS});
    EXPECT_EQ(game->chain.size(), 3u) << "starting figures stay in the chain at home";

    // Emptied just before the end, so what the inventory holds afterwards can only have come from
    // this mini-game.
    board->inventory.clear();
    // The limit of 10000 leaves room beyond the roughly 9000 updates that the full time takes.
    ASSERT_TRUE(RunUntil([&] { return app->FindDialog(Sexy::DIALOG_MINIGAME_END) != nullptr; }, 10000))
        << "time runs out after a minute and a half";
    EXPECT_EQ(board->inventory, std::vector<int32_t>{Sexy::BONUS_SPEED_UP_TOWERS});
}

TEST_F(MiniGamePlay, AWaitingVillagerJoinsTheChainAndIsSavedAtHome)
{
    StartMiniGame();
    const size_t spots = app->miniGameMap.spots.size();
    // The villager waiting at (200, 120), reached round the trees of row 8.
    for (const auto& [x, y] : {std::pair{200, 250}, std::pair{237, 187}, std::pair{205, 125}})
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    // The villager moves from one list to the other: one waiting spot fewer, and a fourth figure
    // in the chain.
    ASSERT_EQ(app->miniGameMap.spots.size(), spots - 1);
    ASSERT_EQ(game->chain.size(), 4u);
    EXPECT_EQ(game->chain.back().temporary, 1) << "the villager joins the end of the chain";

    for (const auto& [x, y] : kHomeAgain)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    PlayDrawn(300);
    EXPECT_EQ(game->peopleSaved, 1);
    // The temporary mark makes the difference: the villager leaves on arriving, while the three
    // starting figures stay.
    EXPECT_EQ(game->chain.size(), 3u) << "a saved villager leaves the chain";
}

// Bonuses lying (the timed points markers aside), carried and delivered.
int CountBonuses(const Sexy::MiniGame1& game, const Sexy::LevelMap& map)
{
    // Timed points markers come and go by themselves and would upset a total that is meant to stay
    // constant.
    const auto lying = std::count_if(map.markers.begin(), map.markers.end(),
                                     [](const Sexy::MapMarker& m) { return m.kind != Sexy::BONUS_POINTS; });
    // The test is for 0 or more, since -1 means that nothing is carried and 0 counts as a bonus.
    const auto carried = std::count_if(game.chain.begin(), game.chain.end(),
                                       [](const Sexy::Hero& figure) { return figure.carriedBonus >= 0; });
    // The sum stays the same wherever a bonus goes. With six lying, a pick-up makes 5 + 1 + 0 and
    // a delivery 5 + 0 + 1.
    return static_cast<int>(lying + carried + static_cast<long>(game.bonusesTaken.size()));
}

TEST_F(MiniGamePlay, AMonsterKillsTheFigureItTouchesAndItsBonusFallsBack)
{
    StartMiniGame();
    for (const auto& [x, y] : kToFirstBonus)
        ASSERT_TRUE(LeadTo(x, y)) << x << "," << y;
    ASSERT_EQ(game->chain.back().carriedBonus, Sexy::BONUS_SPEED_UP_TOWERS);
    const int bonuses = CountBonuses(*game, app->miniGameMap);

    // Into the monsters' meadow, and stay there.
    driver->MouseMove(560, 280);
    int kills = 0;
    // One update per turn, with both sizes noted before it, so that every loss is seen in the
    // update in which it happens. The second condition ends the loop when no figure is left.
    for (int i = 0; i < 20000 && !game->chain.empty(); ++i) {
        const size_t chainBefore = game->chain.size();
        const size_t monstersBefore = game->monsters.size();
        driver->Step(1, false);
        if (game->monsters.size() < monstersBefore) {
            ++kills;
            EXPECT_EQ(game->monsters.size(), monstersBefore - 1) << "one monster at a time";
            EXPECT_EQ(game->chain.size(), chainBefore - 1) << "a monster kills one figure and dies with it";
            // A kill adds two effects, one for the figure and one for the monster, so an odd
            // number would mean that one of them is missing.
            EXPECT_EQ(game->deathEffects.size() % 2, 0u) << "both die";
        }
        // Checked after every update, so that a bonus lost even for a moment is noticed. It is
        // fatal, as otherwise the same message would repeat for thousands of updates.
        ASSERT_EQ(CountBonuses(*game, app->miniGameMap), bonuses) << "a killed figure's bonus falls back";
    }
    // Without a kill the checks inside the loop would never have run and the test would pass for
    // nothing.
    ASSERT_GT(kills, 0) << "no monster ever touched the chain";
}

// Four monsters against three figures: the player runs the leader into the nearest monster.
TEST_F(MiniGamePlay, AnEmptyChainEndsTheMiniGame)
{
    StartMiniGame(kSecondMiniGameLevel);
    // A kill takes one of each, so four monsters outlast three figures and min_element below still
    // has a monster to return while the chain stands.
    ASSERT_GT(game->monsters.size(), game->chain.size());
    // The chain is tested before each turn because Leader takes the front of the chain, which must
    // not be empty.
    for (int i = 0; i < 9000 && !game->chain.empty(); ++i) {
        const auto nearest = std::min_element(game->monsters.begin(), game->monsters.end(), [&](auto& a, auto& b) {
            return std::hypot(a.walk.posX - Leader().walk.posX, a.walk.posY - Leader().walk.posY) <
                   std::hypot(b.walk.posX - Leader().walk.posX, b.walk.posY - Leader().walk.posY);
        });
        // The pointer is set again in every update, since the monsters move and the nearest one
        // can change.
        driver->MouseMove(static_cast<int>(nearest->walk.posX), static_cast<int>(nearest->walk.posY));
        driver->Step(1, false);
    }
    ASSERT_TRUE(game->chain.empty()) << game->chain.size() << " figures left";
    // The end is tested at intervals. A chain that empties just after one test waits nearly a
    // whole interval for the next, hence the interval plus one.
    EXPECT_TRUE(RunUntil([&] { return app->FindDialog(Sexy::DIALOG_MINIGAME_END) != nullptr; },
                         Sexy::MiniGame1::kEndTestInterval + 1))
        << "at the next end test";
}

// A map whose only marker is a monster killer and whose villagers are all home ends as soon as
// the killer is delivered.
TEST_F(MiniGamePlay, EverythingBroughtHomeEndsTheMiniGame)
{
    StartMiniGame();
    // If the hint were still due, the pick-up would open the tip, which pauses the game, and
    // LeadTo would not reach its point.
    app->firstTimeHints[4] = 0; // the monster killer's help tip was shown before
    // The cell is row times 32 plus column: row 4 and column 10 give 138. With cells of 25 pixels
    // its corner is at (250, 100), and the last point of kToFirstBonus, (262, 112), is its middle.
    app->miniGameMap.markers = {{4 * 32 + 10, 250, 100, Sexy::BONUS_MONSTER_KILLER}};
    app->miniGameMap.spots.clear();
    // Set together with the list, because the start counted the map's own six markers.
    game->markerCountAtStart = 1;

    for (const auto& [x, y] : kToFirstBonus)
        ASSERT_TRUE(LeadTo(x, y));
    ASSERT_TRUE(app->miniGameMap.markers.empty());
    // The map is empty now, but a carried bonus is not yet home, so the mini-game has to go on.
    // Drawing is included, so that a hand-over made too early would show.
    for (int i = 0; i < 300; ++i)
        driver->Step(1, true);
    EXPECT_EQ(app->FindDialog(Sexy::DIALOG_MINIGAME_END), nullptr) << "the killer is still carried";
    for (const auto& [x, y] : kHomeAgain)
        ASSERT_TRUE(LeadTo(x, y));
    // Two things have to happen in turn: the delivery, which needs drawn frames, and then the next
    // end test. Three intervals leave room for both.
    PlayDrawn(Sexy::MiniGame1::kEndTestInterval * 3);
    EXPECT_EQ(game->bonusesTaken, std::vector<int32_t>{Sexy::BONUS_MONSTER_KILLER});
    EXPECT_NE(app->FindDialog(Sexy::DIALOG_MINIGAME_END), nullptr);
}

// Only unpaused updates count: 4000 and 4900 make 8900, just short of the end, and the 200 after
// them cross it. Had the 6000 paused ones counted, the time would have run out long before.
TEST_F(MiniGamePlay, TimeRunsOutAfterTheTablesMinutesOfUnpausedPlay)
{
    StartMiniGame();
    driver->Step(4000, false);
    driver->KeyDown(Sexy::KEYCODE_SPACE);
    driver->KeyUp(Sexy::KEYCODE_SPACE);
    const float angle = game->clockHandAngle;
    // A copy, because the reference from Leader would follow the figure and always compare equal.
    const Sexy::Hero leader = Leader();
    driver->Step(6000, false);
    EXPECT_EQ(game->clockHandAngle, angle) << "the clock stands while paused";
    EXPECT_EQ(Leader().walk.posX, leader.walk.posX);
    driver->KeyDown(Sexy::KEYCODE_SPACE);
    driver->KeyUp(Sexy::KEYCODE_SPACE);
    driver->Step(4900, false);
    EXPECT_EQ(app->FindDialog(Sexy::DIALOG_MINIGAME_END), nullptr) << "the clock resumed where it stood";
    EXPECT_TRUE(RunUntil([&] { return app->FindDialog(Sexy::DIALOG_MINIGAME_END) != nullptr; }, 200));
}

TEST_F(MiniGamePlay, PointsMarkersComeOneAtATimeInTheMonsterArea)
{
    StartMiniGame();
    // Counts afresh on each call, so the same lambda serves for waiting, for the loop and for the
    // final check.
    auto points = [&] {
        return std::count_if(app->miniGameMap.markers.begin(), app->miniGameMap.markers.end(),
                             [](const Sexy::MapMarker& m) { return m.kind == Sexy::BONUS_POINTS; });
    };
    ASSERT_TRUE(RunUntil([&] { return points() == 1; }, 1000)) << "the first within 3 to 9 seconds";
    // The iterator holds only while the list is unchanged, so its cell is read before the next
    // update.
    const auto placed = std::find_if(app->miniGameMap.markers.begin(), app->miniGameMap.markers.end(),
                                     [](const Sexy::MapMarker& m) { return m.kind == Sexy::BONUS_POINTS; });
    EXPECT_EQ(app->miniGameMap.cellTypes[static_cast<size_t>(placed->cell)], 8);
    bool blinked = false;
    // Ends when the marker has gone or after 2000 updates; in the second case the last check
    // fails. The pointer is not moved, so the marker goes by its own time and not by being taken.
    for (int i = 0; i < 2000 && points() == 1; ++i) {
        driver->Step(1, false);
        // Remembers one hidden moment, since the flag may be back to visible by the time the loop
        // ends.
        blinked = blinked || game->bonusVisible == 0;
        ASSERT_LE(points(), 1);
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(points(), 0) << "gone after lying and blinking";
}

TEST_F(MiniGamePlay, EscapeOpensTheMenuWhichHoldsTheClockUntilTheGameResumes)
{
    StartMiniGame();
    // Lets the clock get away from its start first, so that a menu which set it back would be
    // noticed as well.
    driver->Step(500, false);
    driver->KeyDown(Sexy::KEYCODE_ESCAPE);
    driver->KeyUp(Sexy::KEYCODE_ESCAPE);
    Sexy::Dialog* menu = app->FindDialog(Sexy::DIALOG_MINIGAME_MENU);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width, 300);
    EXPECT_EQ(menu->height, 570);
    EXPECT_TRUE(app->miniGamePausedByDialog);
    const float angle = game->clockHandAngle;
    driver->Step(1000, false);
    EXPECT_EQ(game->clockHandAngle, angle) << "the clock stands while the menu is open";
    driver->KeyDown(Sexy::KEYCODE_ESCAPE);
    driver->KeyUp(Sexy::KEYCODE_ESCAPE);
    driver->Step(2, false);
    EXPECT_EQ(app->FindDialog(Sexy::DIALOG_MINIGAME_MENU), nullptr);
    EXPECT_FALSE(app->miniGamePausedByDialog);
    // Had the 1000 updates under the menu counted, the hand would have moved about six times as
    // far as in these 200. The lower bound is there for that case.
    driver->Step(200, false);
    EXPECT_LT(game->clockHandAngle, angle) << "and runs on from where it stood";
    EXPECT_GT(game->clockHandAngle, angle - 0.2f);
}

// The first monster killer taken opens its help tip at once over the running mini-game, whose
// clock waits; the tip comes once, and with help off the hint stays due.
TEST_F(MiniGamePlay, TheFirstMonsterKillerTakenOpensItsHelpTipOnce)
{
    StartMiniGame();
    ASSERT_EQ(app->firstTimeHints[4], 1);
    const Sexy::MapMarker killer{4 * 32 + 10, 250, 100, Sexy::BONUS_MONSTER_KILLER};
    // Two killers on the same spot: the first one taken opens the tip, the second must not open
    // another.
    app->miniGameMap.markers = {killer, killer};
    for (const auto& [x, y] : {std::pair{200, 250}, std::pair{237, 187}})
        ASSERT_TRUE(LeadTo(x, y));
    // LeadTo would not do for this last stretch, because the tip pauses the game on the pick-up,
    // before the leader stands on the point. The wait is for the markers to go instead.
    driver->MouseMove(262, 112);
    ASSERT_TRUE(RunUntil([&] { return app->miniGameMap.markers.empty(); }, 1000));
    EXPECT_EQ(app->FindDialog(Sexy::DIALOG_TOOLTIP), static_cast<Sexy::Dialog*>(app->helpDialog));
    // Needed beside the comparison above, which would also hold if both pointers were null.
    ASSERT_NE(app->helpDialog, nullptr) << "the tip opens at once";
    EXPECT_EQ(app->firstTimeHints[4], 0);
    EXPECT_TRUE(game->paused);
    driver->Step(1, true);
    driver->SaveFrame(QUINDARAVETH_BINARY_DIR "/minigame_help_tip.png");
    const float angle = game->clockHandAngle;
    driver->Step(300, false);
    EXPECT_EQ(game->clockHandAngle, angle) << "the clock waits for the tip";
    ClickFooter(Sexy::DIALOG_TOOLTIP);
    driver->Step(20, false);
    EXPECT_EQ(app->FindDialog(Sexy::DIALOG_TOOLTIP), nullptr) << "the second killer opens nothing";
    EXPECT_FALSE(game->paused);
    EXPECT_LT(game->clockHandAngle, angle);
    EXPECT_GT(game->clockHandAngle, angle - 0.05f) << "and runs on from where it stood";

    // Makes the hint due again and turns help off, so that only the help setting can keep the tip
    // from opening.
    app->firstTimeHints[4] = 1;
    app->SetShowHelp(false);
    // Puts the marker at the leader's own position, so the pick-up needs no walk. Two of the three
    // figures already carry a killer, which leaves one to take this.
    app->miniGameMap.markers = {{Leader().currentCell, static_cast<int>(Leader().walk.posX) - 5,
                                 static_cast<int>(Leader().walk.posY) - 5, Sexy::BONUS_MONSTER_KILLER}};
    ASSERT_TRUE(RunUntil([&] { return app->miniGameMap.markers.empty(); }, 100)) << "the last free figure takes it";
    EXPECT_EQ(app->FindDialog(Sexy::DIALOG_TOOLTIP), nullptr);
    EXPECT_EQ(app->firstTimeHints[4], 1) << "a tip not shown leaves its hint due";
}
