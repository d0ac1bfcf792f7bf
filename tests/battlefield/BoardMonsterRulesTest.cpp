/*
 * Runs a whole board through the BoardRun fixture and checks how monsters walk, wait, arrive and
 * die, and what that does to health, money, score and effects. A typical test starts level 1, runs
 * to the first wave, writes the state it needs straight into `board`, then calls one board method
 * or steps the driver. One stepped update moves `nowTick` on by 10 ms, which turns the update
 * counts here into milliseconds. State compared over time is copied first, because the board
 * changes its monsters in place.
 */
#include "BoardRun.h"

#include "app/AppTables.h"
#include "app/ResourceIds.h"
#include "framework/WidgetManager.h"

using namespace Sexy;

TEST_F(BoardRun, TheBoardFollowsTheLogosWithItsMenuOnTheFirstLevelsMap)
{
    EXPECT_EQ(app->titleScreen, nullptr);
    EXPECT_EQ(app->logoScreen, nullptr);
    EXPECT_EQ(app->widgetManager->focusWidget, board);
    EXPECT_FALSE(board->inGame) << "the main menu shows until a level starts";
    EXPECT_TRUE(board->paused);
    EXPECT_EQ(board->currentLevelIndex, 0);
    ASSERT_FALSE(board->levels.empty());
    EXPECT_EQ(board->health, board->levels[0].startHealth);
    EXPECT_FALSE(app->levelMap.roadPath.empty()) << "the first level's map is loaded with the tables";
    EXPECT_TRUE(std::all_of(app->firstTimeHints.begin(), app->firstTimeHints.end(), [](uint8_t f) { return f == 1; }));
}

TEST_F(BoardRun, TheMenuShownOverARunningLevelRunsNoLevelStep)
{
    StartLevel(1);
    RunToFirstWave();
    driver->Step(20, false);
    board->SetInGame(false);
    // A copy, not a reference: a reference would follow the live monster, and the comparison after
    // the 100 updates would hold whatever happened.
    const Monster first = board->monsters[0];
    const size_t count = board->monsters.size();
    const int released = board->releasedMonsterCount;
    const uint32_t check = board->villagerCheckTick;
    driver->Step(100, false);
    EXPECT_EQ(board->monsters.size(), count);
    EXPECT_EQ(board->monsters[0].walk.posX, first.walk.posX);
    EXPECT_EQ(board->monsters[0].walk.posY, first.walk.posY);
    EXPECT_EQ(board->releasedMonsterCount, released);
    EXPECT_EQ(board->villagerCheckTick, check);
}

TEST_F(BoardRun, FastMonstersOfAWaveGrowAndUnusableTypesAreRefused)
{
    MonsterType runner;
    runner.name = "test_runner";
    runner.startLife = 100;
    runner.life = 100;
    int fast = 0;
    std::vector<Monster> made(3);
    for (Monster& monster : made) {
        // Init reads the type through this pointer, so it has to be set first. The type must also
        // outlive the monster, which is why `runner` is declared ahead of `made`.
        monster.monsterType = &runner;
        // The same `fast` counter goes into each call, so a later monster of the wave gets more
        // life: 100, then 110, then 120. Start life grows along with life, which leaves the third
        // one undamaged.
        ASSERT_TRUE(monster.Init(*board, fast));
    }
    EXPECT_EQ(made[0].life, 100);
    EXPECT_EQ(made[1].life, 110);
    EXPECT_EQ(made[2].startLife, 120);
    EXPECT_EQ(made[2].life, 120);
    EXPECT_EQ(made[2].damage, 0);
    EXPECT_EQ(made[2].roadIndex, -1);
    EXPECT_EQ(made[1].serial + 1, made[2].serial);

    MonsterType wounded = runner;
    wounded.name = "test_plain";
    wounded.startLife = 60;
    Monster short_;
    short_.monsterType = &wounded;
    ASSERT_TRUE(short_.Init(*board, fast));
    // Damage makes up the difference between the two values: life 100 less start life 60 gives 40.
    EXPECT_EQ(short_.damage, 40) << "life above start life starts with the bar short";

    MonsterType lifeless = runner;
    lifeless.life = 0;
    Monster none;
    // Only `life` is 0 here; the start life is still 100, so the refusal comes from `life` alone.
    none.monsterType = &lifeless;
    EXPECT_FALSE(none.Init(*board, fast)) << "a life of 0 would divide by zero";
}

TEST_F(BoardRun, AMonsterTooCloseBehindAnotherWaitsButFlyersPassAndClicksHoldFor150ms)
{
    StartLevel(1);
    RunToFirstWave();
    ASSERT_TRUE(RunUntil([&] { return board->monsters[0].roadIndex >= 3; }, 5000));
    // Exactly two monsters remain, so no other one on the road can hold up either of them.
    board->monsters.resize(2);
    // The copy stands on the very same spot, a distance of 0, and gets its own serial so that the
    // two count as different monsters.
    board->monsters[1] = board->monsters[0];
    board->monsters[1].serial = 99;

    board->WalkMonsters();
    // A `curveStep` of 0 is how a waiting monster shows: WalkMonsters leaves its curve parameter
    // where it is for that update.
    EXPECT_EQ(board->monsters[1].walk.curveStep, 0.0f) << "held behind the first";
    EXPECT_GT(board->monsters[0].walk.curveStep, 0.0f);

    const MonsterType* flyer = nullptr;
    // The loop runs on to the last match, as any flyer with life will do. The table keeps
    // ownership of the type.
    for (const auto& [name, type] : app->monsterTypes)
        if (type->flying && type->life > 0)
            flyer = type.get();
    ASSERT_NE(flyer, nullptr);
    board->monsters[1] = board->monsters[0];
    board->monsters[1].monsterType = flyer;
    board->WalkMonsters();
    EXPECT_GT(board->monsters[1].walk.curveStep, 0.0f) << "a flyer passes over walkers";

    board->monsters.resize(1);
    board->monsters[0].holdTick = board->nowTick;
    // The position lags its curve parameter by one update.
    driver->Step(1, false);
    const float x = board->monsters[0].walk.posX;
    const float y = board->monsters[0].walk.posY;
    // With the update before it this makes 14 updates, or 140 ms, so the hold is still on.
    driver->Step(13, false);
    EXPECT_FLOAT_EQ(board->monsters[0].walk.posX, x);
    EXPECT_FLOAT_EQ(board->monsters[0].walk.posY, y);
    // Now 160 ms have passed since the click. The hold has run out, its tick is back at 0, and the
    // position has had time to follow the curve.
    driver->Step(2, false);
    EXPECT_EQ(board->monsters[0].holdTick, 0u);
    EXPECT_TRUE(board->monsters[0].walk.posX != x || board->monsters[0].walk.posY != y) << "walks on after 150 ms";
}

TEST_F(BoardRun, TheLastHealthPointLostStopsTheWalkAndEndsTheGameAfterFiveSeconds)
{
    StartLevel(1);
    RunToFirstWave();
    // With one point left, the first living monster to arrive loses the level.
    board->health = 1;
    ASSERT_TRUE(RunUntil([&] { return board->levelLostTick != 0; }, 100000));
    EXPECT_EQ(board->health, 0);
    // The loss is stamped with the tick of the update it happens in, and RunUntil stops right
    // after that update.
    EXPECT_EQ(board->levelLostTick, board->nowTick);
    ASSERT_FALSE(board->monsters.empty()) << "the monster stays on the last cell";
    const size_t last = app->levelMap.roadPath.size();
    // The index equals the path's length, one past its last entry, so `roadPath` must not be read
    // with it in this state.
    EXPECT_EQ(board->monsters[0].roadIndex, static_cast<int>(last));
    std::vector<float> xs;
    for (const Monster& monster : board->monsters)
        xs.push_back(monster.walk.posX);
    const uint32_t lost = board->levelLostTick;
    driver->Step(100, false);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(board->monsters[i].walk.posX, xs[i]) << "no monster walks after the loss";
    EXPECT_FALSE(board->monsterPositions.empty()) << "and they are still drawn";
    ASSERT_TRUE(RunUntil([&] { return board->gameOver != 0; }, 1000));
    // The game ends in the first update more than 5000 ms after the loss. At exactly 5000 it still
    // runs, so with 10 ms updates that is 5010.
    EXPECT_EQ(board->nowTick - lost, 5010u);
    EXPECT_FALSE(board->isActive);
}

TEST_F(BoardRun, AMonsterArrivingDeadPaysButTakesNoHealth)
{
    StartLevel(1);
    RunToFirstWave();
    // Taken before the call, so that the expected reward does not depend on what becomes of the
    // monster in it.
    const MonsterType* type = board->monsters[0].monsterType;
    // Damage equal to life is what makes a monster dead while it still stands in the list.
    board->monsters[0].damage = board->monsters[0].life;
    const int health = board->health;
    const int money = board->money;
    ASSERT_TRUE(board->HandleMonsterAtVillage(board->monsters[0], 0));
    EXPECT_EQ(board->health, health);
    EXPECT_EQ(board->money, money + type->reward + board->waveKillBonus);
    EXPECT_FALSE(board->villageHitThisWave);
}

TEST_F(BoardRun, EffectsFreezeWhileTimeStandsButDeathsAndMoneyPlayOn)
{
    StartLevel(1);
    ASSERT_TRUE(RunUntil([&] { return board->levelRunning != 0; }, 1000));
    // Both effects are added at this tick, and the money effect's whole length is measured from it
    // at the end.
    const uint32_t created = board->nowTick;
    board->AddHitEffect(100, 100, 0);
    board->AddDeathEffects(200, 200, true);
    ASSERT_EQ(board->hitEffects.size(), 1u);
    ASSERT_EQ(board->moneyEffects.size(), 1u);
    EXPECT_EQ(board->moneyEffects[0].repeats, 3) << "a boss's coins flash three times";

    // The 60000 far outlasts the 100 ms stepped next, so the time stop ends only where the test
    // sets its value to 0.
    board->timedBonuses[TIMED_TIME_STOP] = TimedBonus{1, board->nowTick, 60000};
    driver->Step(10, false);
    EXPECT_EQ(board->hitEffects[0].frame, 0);
    // A death effect that has already played out and left the list counts as having moved on,
    // hence the 99.
    EXPECT_GT(board->deathEffects.empty() ? 99 : board->deathEffects[0].frame, 0);
    EXPECT_GT(board->moneyEffects[0].frame, 0);
    board->timedBonuses[TIMED_TIME_STOP].value = 0;
    driver->Step(4, false);
    EXPECT_EQ(board->hitEffects[0].frame, 1) << "a hit steps every 30 ms and more";

    // A step once 46 ms have passed, so every fifth update; each cel three times, the first
    // step in the first update.
    ASSERT_TRUE(RunUntil([&] { return board->moneyEffects.empty(); }, 2000));
    const int cels = IMAGE_MONEY->GetFrameCount();
    // There are 3 * cels steps: the first comes after 10 ms and each of the others 50 ms after the
    // one before. With 10 cels that would be 10 + 29 * 50 = 1460 ms.
    EXPECT_EQ(static_cast<int>(board->nowTick - created), 10 + (3 * cels - 1) * 50);
}

TEST_F(BoardRun, TheFadeOverlayStepsDownByFourAndRestsBelowFive)
{
    board->fadeLevel = 251;
    driver->Step(1, false);
    EXPECT_EQ(board->fadeLevel, 247);
    driver->Step(100, false);
    // From 247 it takes 61 more steps of 4 to reach 3. The next step would go below zero, so the
    // fade rests there for the remaining updates.
    EXPECT_EQ(board->fadeLevel, 3);
}

TEST_F(BoardRun, MonstersAndShotsStandStillWhileTimeStandsAndGoOnWhenItEnds)
{
    StartLevel(1);
    RunToFirstWave();
    ASSERT_TRUE(RunUntil([&] { return board->monsters[0].roadIndex >= 3; }, 5000));
    const int target = board->monsterPositions[0].cell;
    // The two cells lie three rows apart in one column, so the shot flies straight up or down and
    // `posY` is the value that must change later.
    board->CreateProjectile(-1, 0, target, target + 3 * board->mapColumns, false);
    driver->Step(2, false);
    ASSERT_EQ(board->projectiles.size(), 1u);

    board->timedBonuses[TIMED_TIME_STOP] = TimedBonus{1, board->nowTick, 60000};
    // One update passes under the time stop before the copies are made, so that a position still
    // lagging behind its curve has settled.
    driver->Step(1, false);
    const Monster monster = board->monsters[0];
    const Projectile shot = board->projectiles[0];
    const int released = board->releasedMonsterCount;
    driver->Step(50, false);
    EXPECT_EQ(board->monsters[0].walk.posX, monster.walk.posX);
    EXPECT_EQ(board->monsters[0].walk.posY, monster.walk.posY);
    EXPECT_EQ(board->monsters[0].walk.curveT, monster.walk.curveT);
    EXPECT_EQ(board->monsters[0].frame, monster.frame) << "nor does it step its frames";
    EXPECT_EQ(board->projectiles[0].walk.posX, shot.walk.posX);
    EXPECT_EQ(board->projectiles[0].walk.posY, shot.walk.posY);
    EXPECT_EQ(board->releasedMonsterCount, released) << "no monster is let onto the road";

    board->timedBonuses[TIMED_TIME_STOP].value = 0;
    driver->Step(2, false);
    EXPECT_NE(board->monsters[0].walk.curveT, monster.walk.curveT);
    // A shot that has already landed and left the list has moved too, so an empty list is
    // accepted.
    EXPECT_TRUE(board->projectiles.empty() || board->projectiles[0].walk.posY != shot.walk.posY);
}

namespace {

// The name of the first usable monster type that flies (or walks).
std::string TypeName(const GameApp& app, bool flying)
{
    for (const auto& [name, type] : app.monsterTypes)
        if ((type->flying != 0) == flying && type->life > 0 && type->startLife > 0)
            return name;
    // An empty name means that no type fits; the caller asserts on it before using the name.
    return {};
}

} // namespace

TEST_F(BoardRun, TheBarometerShowsTheWavesGroundShareWithItsNamedCases)
{
    StartLevel(1);
    const std::string walker = TypeName(*app, false);
    const std::string flyer = TypeName(*app, true);
    ASSERT_FALSE(walker.empty());
    ASSERT_FALSE(flyer.empty());
    board->currentWaveIndex = 0;
    // A reference into the board's own table, so the edits below are what ComputeWaveMix reads. It
    // has to be the pack of wave 0, the current wave set just above.
    MonsterPack& pack = board->monsterPacks.at(board->GetLevelWaves()[0]);
    pack.money = 120;

    // `mix` is the ground share in tenths, `share` the money paid for each kill, and `rest` what
    // is left of the pack's 120 after an even split.
    struct Case {
        const char* name;
        int ground;
        int air;
        int mix;
        int share;
        int rest;
    };
    // Seven flyers get 120 / 7 = 17 each with 1 left over. 99 walkers in 100 would be 9.9 tenths
    // but show 9, since 10 means walkers only; 1 in 20 would be 0.5 but shows 1, since 0 means no
    // walker. An empty wave shares nothing and keeps all 120 as rest.
    const Case cases[] = {
        {"only walkers", 5, 0, 10, 24, 0},
        {"only flyers", 0, 7, 0, 17, 1},
        {"half and half", 6, 6, 5, 10, 0},
        {"one flyer among many walkers", 99, 1, 9, 1, 20},
        {"one walker among many flyers", 1, 19, 1, 6, 0},
        {"no monster at all", 0, 0, 0, 0, 120},
    };
    for (const Case& c : cases) {
        pack.entries.clear();
        if (c.ground > 0)
            pack.entries.push_back({c.ground, walker});
        if (c.air > 0)
            pack.entries.push_back({c.air, flyer});
        // This call also sets the two bonus fields checked below, so it has to come first.
        EXPECT_EQ(board->ComputeWaveMix(), c.mix) << c.name;
        EXPECT_EQ(board->waveKillBonus, c.share) << c.name;
        EXPECT_EQ(board->waveKillBonusRest, c.rest) << c.name;
    }
}

TEST_F(BoardRun, AWaveEndPaysTheRestOfItsMoneyScoresAnUnhurtVillageAndCapsTheMoney)
{
    StartLevel(1);
    RunToFirstWave();
    // Two wave ends are forced below, and each needs a further wave to move on to.
    ASSERT_GE(board->GetWaveCount(), 3);
    const int bonus = app->scoreValues[0];
    ASSERT_GT(bonus, 0);

    board->money = 1000;
    board->waveKillBonusRest = 7;
    board->villageHitThisWave = 0;
    int score = board->score;
    ASSERT_TRUE(board->CheckWaveEnd());
    EXPECT_EQ(board->money, 1007);
    EXPECT_EQ(board->score, score + bonus) << "the village came through unhurt";
    EXPECT_EQ(board->currentWaveIndex, 1);

    // 99990 + 50 would be 100040, so the payment is cut at the cap.
    board->money = 99990;
    board->waveKillBonusRest = 50;
    board->villageHitThisWave = 1;
    score = board->score;
    ASSERT_TRUE(board->CheckWaveEnd());
    EXPECT_EQ(board->money, 100000) << "money never passes 100000";
    EXPECT_EQ(board->score, score) << "a hurt village earns nothing";
    EXPECT_EQ(board->villageHitThisWave, 0) << "the next wave starts unhurt";

    // A kill pays its reward and the wave's share, also up to the cap only.
    ASSERT_FALSE(board->monsters.empty());
    board->money = 99999;
    board->monsters[0].damage = board->monsters[0].life;
    ASSERT_TRUE(board->ResolveMonsterDeath(0));
    EXPECT_EQ(board->money, 100000);
}

TEST_F(BoardRun, AMonsterWaitsWhileAnEarlierOneIsCloserThan25Pixels)
{
    StartLevel(1);
    RunToFirstWave();
    ASSERT_TRUE(RunUntil([&] { return board->monsters[0].roadIndex >= 3; }, 5000));
    board->monsters.resize(2);
    // The first stands held, so that it keeps its place while the second is tested behind it.
    board->monsters[0].holdTick = board->nowTick;
    // One pass with the hold set lets the first monster come to rest before its position is
    // copied.
    board->WalkMonsters();
    for (const float gap : {24.0f, 25.0f}) {
        board->monsters[1] = board->monsters[0];
        // The copy takes over the hold as well; it is cleared so that only the distance can stop
        // the second monster.
        board->monsters[1].holdTick = 0;
        board->monsters[1].serial = 99;
        // Only x is shifted, so the distance is exactly `gap`. At 24 the monster waits and at 25
        // it walks: the limit itself is already far enough.
        board->monsters[1].walk.posX = board->monsters[0].walk.posX - gap;
        board->WalkMonsters();
        if (gap < 25.0f)
            EXPECT_EQ(board->monsters[1].walk.curveStep, 0.0f) << "held at " << gap << " px";
        else
            EXPECT_GT(board->monsters[1].walk.curveStep, 0.0f) << "walks at " << gap << " px";
    }
}
