/*
 * Runs the first level on the board's own clock and checks map set-up, timers, walking, deaths,
 * waves and pausing against the level's data. Each update moves the clock 10 ms, and a timer fires
 * on the first update past its delay, which is why many expected times are the delay plus 10. A
 * test starts the level, steps until a tick or list shows the wanted state, and then compares.
 * Where play would take too long or be uncertain, damage, targets and ticks are written straight
 * into the board. A tick of 0 means that the timer is not running.
 */
#include "BoardRun.h"

#include "app/AppTables.h"
#include "framework/FileUtil.h"
#include "services/LevelMap.h"

#include <cmath>
#include <numeric>

using namespace Sexy;

namespace {

constexpr int kLevel1 = 1;

// The distance from (x, y) to the road drawn through its cells' centres.
float DistanceToRoad(const Board& board, const std::vector<int32_t>& road, float x, float y)
{
    // Larger than any distance on a map; a road of fewer than two cells has no stretch to measure
    // and returns it unchanged.
    float best = 1e9f;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const auto ax = static_cast<float>(board.CellCenterX(road[i]));
        const auto ay = static_cast<float>(board.CellCenterY(road[i]));
        const auto bx = static_cast<float>(board.CellCenterX(road[i + 1]));
        const auto by = static_cast<float>(board.CellCenterY(road[i + 1]));
        const float dx = bx - ax;
        const float dy = by - ay;
        const float lengthSquared = dx * dx + dy * dy;
        // The share of the way from a to b at which the point lies nearest. With a at (0, 0), b at
        // (25, 0) and the point at (10, 4), t is 250 / 625 = 0.4 and the distance is 4. Two equal
        // cells would divide by zero, so they give 0.
        float t = lengthSquared > 0 ? ((x - ax) * dx + (y - ay) * dy) / lengthSquared : 0;
        // Keeps the nearest point between the two centres. For a point at (30, 0) beside that same
        // stretch, t falls from 1.2 to 1 and the distance is 5, not 0.
        t = std::clamp(t, 0.0f, 1.0f);
        best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
    }
    return best;
}

// True when the road enters and leaves the cell by the same single step, sideways or up and down.
// Cells are numbered row by row, so a vertical step is one map width: with 30 columns, 40, 41, 42
// is straight, while 40, 41, 71 turns. The first and last cells lack a neighbour and never count.
bool Straight(const Board& board, const std::vector<int32_t>& road, int index)
{
    if (index < 1 || index + 1 >= static_cast<int>(road.size()))
        return false;
    const auto at = [&](int i) { return road[static_cast<size_t>(i)]; };
    const int columnsStep = board.mapColumns;
    const int before = at(index) - at(index - 1);
    const int after = at(index + 1) - at(index);
    return before == after && (before == 1 || before == -1 || before == columnsStep || before == -columnsStep);
}

} // namespace

TEST_F(BoardRun, LevelStartsOnItsMapWithHeroesAtTheirHomes)
{
    LevelMap file;
    std::string error;
    ASSERT_TRUE(file.ReadFile("media/maps/level1.map", error)) << error;
    std::vector<int32_t> homes;
    // Homes are collected from a separate reading of the file, because starting the level rewrites
    // these cells in its own copy. Going up through the cells gives the order the heroes are
    // expected in.
    for (size_t cell = 0; cell < file.cellTypes.size(); ++cell)
        if (file.cellTypes[cell] == 5 || file.cellTypes[cell] == 16)
            homes.push_back(static_cast<int32_t>(cell));
    ASSERT_FALSE(homes.empty()) << "level1 has builder homes";

    StartLevel(kLevel1);
    const LevelRecord& level = Level();
    EXPECT_EQ(level.name, "level1");
    EXPECT_EQ(board->mapColumns, file.width / 25);
    EXPECT_EQ(board->mapRows, file.height / 25);
    EXPECT_EQ(app->levelMap.roadPath, file.roadPath);
    // Whole-number division: a road of 103 cells gives 25 and 51.
    EXPECT_EQ(board->quarterRoadIndex, static_cast<int>(file.roadPath.size()) / 4);
    EXPECT_EQ(board->halfRoadIndex, static_cast<int>(file.roadPath.size()) / 2);

    ASSERT_EQ(board->heroes.size(), homes.size());
    for (size_t i = 0; i < homes.size(); ++i) {
        EXPECT_EQ(board->heroes[i].homeCell, homes[i]) << "heroes in cell order";
        EXPECT_EQ(board->heroes[i].currentCell, -1) << "inside its home";
        EXPECT_EQ(board->heroes[i].carriedBonus, -1);
        // A home of type 16 turns into 11 and one of type 5 into 0, so the type before the start
        // has to come from the file.
        const int before = file.cellTypes[static_cast<size_t>(homes[i])];
        EXPECT_EQ(app->levelMap.cellTypes[static_cast<size_t>(homes[i])], before == 16 ? 11 : 0);
    }
    // Each layer needs one entry per map cell, so that a cell number can index it directly.
    for (const std::vector<int32_t>* layer : {&board->monsterLayer, &board->heroLayer, &board->projectileLayer,
                                              &board->villagerCells, &board->girlCells, &board->knightLayer})
        EXPECT_EQ(layer->size(), file.cellTypes.size());

    EXPECT_EQ(board->money, level.startMoney);
    EXPECT_EQ(board->displayedMoney, level.startMoney);
    EXPECT_EQ(board->health, level.startHealth);
    EXPECT_EQ(board->healthBase, level.startHealth);
    // Counted wave by wave, so a pack used by two waves is added twice.
    int total = 0;
    for (const std::string& packName : board->GetLevelWaves())
        for (const PackEntry& entry : board->monsterPacks.at(packName).entries)
            total += entry.count;
    EXPECT_EQ(board->levelMonsterCount, total);
    EXPECT_EQ(board->releasedMonsterCount, 0);
    EXPECT_EQ(board->currentWaveIndex, 0);
    EXPECT_TRUE(board->levelIntro);
    EXPECT_EQ(board->roadPreviewIndex, 1);
    EXPECT_EQ(board->firstWaveTick, 0u);

    // A hero's search finds a way from its home to a far cell and lists it target first.
    ASSERT_TRUE(board->FindPath(0, board->heroes[0].homeCell, file.roadPath.front(), false));
    EXPECT_EQ(board->heroes[0].path.front(), file.roadPath.front());
    EXPECT_EQ(board->heroes[0].path.back(), board->heroes[0].homeCell);
}

TEST_F(BoardRun, IntroThenTheRoadPreviewRunsAndStartsTheWaveTimers)
{
    StartLevel(kLevel1);
    const std::vector<int32_t> road = app->levelMap.roadPath;

    ASSERT_TRUE(RunUntil([&] { return board->introStartTick != 0; }, 10));
    const uint32_t introStart = board->introStartTick;
    ASSERT_TRUE(RunUntil([&] { return !board->levelIntro; }, 1000));
    // The clock moves in tens: 5000 is still short of 5001, and 5010 is the first value past it.
    EXPECT_EQ(board->nowTick - introStart, 5010u) << "the intro lasts 5001 ms or more";
    EXPECT_TRUE(board->levelRunning);
    EXPECT_FALSE(board->paused);

    int updates = 0;
    float farthest = 0;
    // One update at a time, so that each position is measured and the updates can be counted; the
    // bound ends the loop if the preview never arrives.
    while (board->firstWaveTick == 0 && updates < 20000) {
        driver->Step(1, false);
        ++updates;
        // Measuring begins once the index has moved on from its starting value of 1.
        if (board->roadPreviewIndex > 1)
            farthest =
                std::max(farthest, DistanceToRoad(*board, road, board->roadPreview.posX, board->roadPreview.posY));
    }
    ASSERT_NE(board->firstWaveTick, 0u) << "the preview never reached the village";
    EXPECT_EQ(board->firstWaveTick, board->nowTick);
    EXPECT_EQ(board->villagerArrivalTick, board->nowTick);
    EXPECT_FALSE(board->levelRunning);
    EXPECT_TRUE(board->monsters.empty());
    // Cells are 25 pixels wide, so 13 is just over half a cell from the road's middle line.
    EXPECT_LT(farthest, 13.0f) << "the preview keeps to the road";
    // Three pixels an update along the road, a little less where it cuts the corners.
    const float roadPixels = static_cast<float>(road.size() - 1) * 25.0f;
    // A road of 121 cells is 3000 pixels long, which makes 1000 updates, give or take 200.
    EXPECT_NEAR(static_cast<float>(updates), roadPixels / 3.0f, roadPixels / 3.0f * 0.2f);
}

TEST_F(BoardRun, FirstWaveComesOnTheLevelsTimingAndItsMonstersAreReleasedInTurn)
{
    StartLevel(kLevel1);
    ASSERT_TRUE(RunUntil([&] { return board->firstWaveTick != 0; }, 20000));
    const uint32_t arrival = board->firstWaveTick;
    const LevelRecord& level = Level();

    ASSERT_TRUE(RunUntil([&] { return board->nowTick - arrival >= 3010; }, 1000));
    EXPECT_TRUE(board->beginWaveSoundPlayed) << "the warning sounds 2000 ms before the wave";
    EXPECT_TRUE(board->monsters.empty());

    RunToFirstWave();
    // With a delay of 4000 ms, for example, the wave comes when 4010 ms have passed.
    EXPECT_EQ(board->nowTick - arrival, static_cast<uint32_t>(level.firstWaveDelay) + 10);
    const MonsterPack& pack = board->monsterPacks.at(board->GetLevelWaves()[0]);
    int count = 0;
    for (const PackEntry& entry : pack.entries)
        count += entry.count;
    ASSERT_EQ(static_cast<int>(board->monsters.size()), count);
    EXPECT_EQ(board->monsters[0].roadIndex, 0) << "the first monster is released at once";
    // The whole wave joins the list at once; a road index of -1 marks a monster that is still
    // waiting for its release.
    for (size_t i = 1; i < board->monsters.size(); ++i)
        EXPECT_EQ(board->monsters[i].roadIndex, -1);
    EXPECT_EQ(board->releasedMonsterCount, 1);
    EXPECT_FALSE(board->beginWaveSoundPlayed);

    const uint32_t spawned = board->nowTick;
    ASSERT_TRUE(RunUntil([&] { return board->releasedMonsterCount == 2; }, 1000));
    EXPECT_EQ(board->nowTick - spawned, static_cast<uint32_t>(level.releaseInterval) + 10);
    EXPECT_EQ(board->monsters[1].roadIndex, 0);
    EXPECT_EQ(board->monsters[2].roadIndex, -1) << "one release per interval, in list order";
}

TEST_F(BoardRun, MonstersWalkTheRoadWithEachThirdsSpeedAndTakeTheVillagesHealth)
{
    StartLevel(kLevel1);
    RunToFirstWave();
    const std::vector<int32_t> road = app->levelMap.roadPath;
    const int n = static_cast<int>(road.size());
    // The type is taken from the first monster only, so the speed, damage and reward checks below
    // rely on any monster followed later being of the same type.
    const MonsterType* type = board->monsters[0].monsterType;
    ASSERT_NE(type, nullptr);
    // Pixels per update: a speed of 10 gives a base of 1, and so 1.7, 1.1 and 0.8 pixels in the
    // three thirds.
    const float base = static_cast<float>(type->speed) * 0.1f;
    const float expected[3] = {1.7f * base, 1.1f * base, 0.8f * base};

    float farthest = 0;
    float worst[3] = {0, 0, 0};
    int samples[3] = {0, 0, 0};
    int healthBefore = board->health;
    int moneyBefore = board->money;
    bool arrived = false;
    for (int i = 0; i < 100000 && !arrived; ++i) {
        if (board->monsters.empty()) {
            driver->Step(1, false);
            continue;
        }
        // A copy, not a reference, because the step moves the monster and may remove it from the
        // list.
        const Monster before = board->monsters[0];
        healthBefore = board->health;
        moneyBefore = board->money;
        driver->Step(1, false);
        // A monster that catches a villager carries it off; the next one is followed instead.
        const bool gone = board->monsters.empty() || board->monsters[0].serial != before.serial;
        // A monster can also leave with a villager; only a loss of village health counts as
        // reaching the village.
        arrived = gone && board->health < healthBefore;
        if (gone || before.roadIndex < 1)
            continue;
        const Monster& now = board->monsters[0];
        farthest = std::max(farthest, DistanceToRoad(*board, road, now.walk.posX, now.walk.posY));
        // The first curve starts at the first cell's centre, not half-way, so it is walked
        // unevenly; every later straight stretch is walked at the monster's speed.
        if (now.roadIndex < 2 || now.roadIndex != before.roadIndex || !Straight(*board, road, now.roadIndex - 1) ||
            !Straight(*board, road, now.roadIndex) || now.roadIndex + 1 >= n)
            continue;
        // Thirds are cut by whole-number division: on a road of 100 cells, indices 0 to 32 are the
        // first, 33 to 65 the second and the rest the third.
        const int third = now.roadIndex < n / 3 ? 0 : now.roadIndex < n * 2 / 3 ? 1 : 2;
        const float step = std::hypot(now.walk.posX - before.walk.posX, now.walk.posY - before.walk.posY);
        worst[third] = std::max(worst[third], std::fabs(step - expected[third]));
        ++samples[third];
    }
    ASSERT_TRUE(arrived) << "the first monster never reached the village";
    EXPECT_LT(farthest, 13.0f) << "monsters keep to the road's curves";
    for (int third = 0; third < 3; ++third) {
        // Without enough samples the worst error would stay at 0 and the next check would pass
        // without having measured anything.
        EXPECT_GT(samples[third], 10) << "third " << third;
        // Each curve starts where the last one's final step left off, a fraction short of its end.
        EXPECT_LT(worst[third], expected[third] * 0.05f) << "third " << third << " speed " << expected[third];
    }
    // Health and money were saved just before the arriving step, so earlier changes do not matter.
    // A monster that reaches the village still pays its reward.
    EXPECT_EQ(board->health, healthBefore - type->villageDamage);
    EXPECT_EQ(board->money, moneyBefore + type->reward + board->waveKillBonus);
    EXPECT_TRUE(board->villageHitThisWave);
    EXPECT_TRUE(board->villageHitThisLevel);
}

TEST_F(BoardRun, MonstersShrinkWithDamageAndDieWithTheirReward)
{
    StartLevel(kLevel1);
    RunToFirstWave();
    // Waits for two position records, so that one is left to count after the first monster dies.
    ASSERT_TRUE(RunUntil([&] { return board->monsterPositions.size() >= 2; }, 5000));
    const Monster& first = board->monsters[0];
    // The walking image holds 45 frames side by side, so this is the width of one.
    const int cell = first.monsterType->walkImage->GetWidth() / 45;

    const Rect whole = board->GetMonsterSpriteRect(0);
    EXPECT_EQ(whole.width, cell);
    // The sprite shrinks in stages as the damage share grows. With a frame 40 pixels wide the four
    // cases give 30, 30, 20 and 20.
    const struct {
        float share;
        int width;
    } cases[] = {{0.1f, cell * 3 / 4}, {0.5f, cell * 3 / 4}, {0.7f, cell / 2}, {0.99f, 20}};
    for (const auto& c : cases) {
        board->monsters[0].damage = static_cast<int>(static_cast<float>(board->monsters[0].life) * c.share);
        // No stage goes below 20 pixels: a frame of 24 would give 18 at three quarters, and 20 is
        // expected instead.
        const int expectedWidth = std::max(c.width, 20);
        EXPECT_EQ(board->GetMonsterSpriteRect(0).width, expectedWidth) << "damage share " << c.share;
    }

    board->monsters[0].damage = 0;
    EXPECT_FALSE(board->ResolveMonsterDeath(0)) << "alive: nothing happens";
    const size_t count = board->monsters.size();
    // Read before the kill, since afterwards index 0 belongs to another monster.
    const int reward = board->monsters[0].monsterType->reward + board->waveKillBonus;
    const int moneyBefore = board->money;
    const int scoreBefore = board->score;
    // Damage equal to life is already enough to die.
    board->monsters[0].damage = board->monsters[0].life;
    EXPECT_TRUE(board->ResolveMonsterDeath(0));
    EXPECT_EQ(board->monsters.size(), count - 1);
    EXPECT_EQ(board->monsterPositions.size(), 1u) << "the position record goes with its monster";
    EXPECT_EQ(board->money, moneyBefore + reward);
    EXPECT_EQ(board->score, scoreBefore + reward);
    ASSERT_EQ(board->floatingTexts.size(), 1u);
    EXPECT_EQ(board->floatingTexts[0].points, reward);
    // 160 updates are 1600 ms, just past the text's life.
    driver->Step(160, false);
    EXPECT_TRUE(board->floatingTexts.empty()) << "a score text lives 1500 ms";
}

TEST_F(BoardRun, OneRemovalRenumbersShotsAndTowersAimingPastIt)
{
    StartLevel(kLevel1);
    RunToFirstWave();
    ASSERT_TRUE(RunUntil([&] { return board->monsterPositions.size() >= 3; }, 10000));
    // The three towers, and the three shots below, aim before, at and after the monster to be
    // removed, which covers each case of renumbering.
    board->towers.assign(3, Tower{});
    board->towers[0].target = 0;
    board->towers[1].target = 1;
    board->towers[2].target = 2;
    board->projectiles.assign(3, Projectile{});
    board->projectiles[0].target = 0;
    board->projectiles[1].target = 1;
    board->projectiles[2].target = 2;

    const int before = static_cast<int>(board->monsters.size());
    ASSERT_TRUE(board->KillMonster(1, false));
    EXPECT_EQ(static_cast<int>(board->monsters.size()), before - 1);
    EXPECT_EQ(board->towers[0].target, 0);
    EXPECT_EQ(board->towers[1].target, -1);
    // Monster 2 has moved down to index 1, and its tower follows it; the tower that aimed at the
    // removed monster has no target left.
    EXPECT_EQ(board->towers[2].target, 1);
    ASSERT_EQ(board->projectiles.size(), 2u) << "the shot at the removed monster is gone";
    EXPECT_EQ(board->projectiles[0].target, 0);
    // This is the former third shot: it moved up in its own list, and its target went from 2 to 1.
    EXPECT_EQ(board->projectiles[1].target, 1);
    EXPECT_EQ(board->deathEffects.size(), 1u);
    EXPECT_EQ(board->moneyEffects.size(), 1u);
    EXPECT_FALSE(board->KillMonster(before + 5, false)) << "an index past the list removes nothing";
    board->towers.clear();
    board->projectiles.clear();
}

TEST_F(BoardRun, LaterWavesFollowAndTheLevelIsWonAfterTheLast)
{
    StartLevel(kLevel1);
    const LevelRecord& level = Level();
    const int waves = board->GetWaveCount();
    ASSERT_GE(waves, 2);
    uint32_t waveEnd = 0;
    for (int wave = 0; wave < waves; ++wave) {
        // Serves for every wave here, not just the first: it runs on until monsters are there
        // again.
        RunToFirstWave();
        ASSERT_EQ(board->currentWaveIndex, wave);
        if (wave > 0) {
            const bool villagers = board->IsVillagerWave(wave);
            // A wave with villagers comes after the level's wave pause, another after its short
            // delay; both are counted from the last death of the wave before.
            const uint32_t gap =
                villagers ? static_cast<uint32_t>(level.wavePause) + 10 : static_cast<uint32_t>(level.shortDelay) + 10;
            EXPECT_EQ(board->nowTick - waveEnd, gap) << "wave " << wave << (villagers ? " (villagers)" : "");
        }
        const int scoreBefore = board->score;
        int rewards = 0;
        // Every monster of the wave is struck dead where it stands.
        while (!board->monsters.empty()) {
            // Fetched anew in each round, because the death below removes the entry this refers
            // to.
            Monster& m = board->monsters[0];
            // A kill is expected to pay only while a position record exists. Monsters still
            // waiting for release have none, so killing them adds nothing. The sum is taken before
            // the death, which removes the record.
            rewards += board->monsterPositions.empty() ? 0 : m.monsterType->reward + board->waveKillBonus;
            m.damage = m.life;
            ASSERT_TRUE(board->ResolveMonsterDeath(0));
        }
        waveEnd = board->nowTick;
        EXPECT_EQ(board->currentWaveIndex, wave + 1);
        EXPECT_EQ(board->score, scoreBefore + rewards + app->scoreValues[0]) << "a wave without a loss scores";
        // Only a wave with another to follow restarts the two timers; after the last one the won
        // tick is set instead.
        if (wave + 1 < waves) {
            EXPECT_EQ(board->nextWaveTick, waveEnd);
            EXPECT_EQ(board->villagerCheckTick, waveEnd);
            EXPECT_EQ(board->levelWonTick, 0u);
        }
    }
    EXPECT_EQ(board->levelWonTick, waveEnd) << "the level is won with the last wave";
    EXPECT_EQ(board->nextWaveTick, 0u);
    ASSERT_TRUE(RunUntil([&] { return board->levelWonTick == 0; }, 1000));
    EXPECT_EQ(board->nowTick - waveEnd, 5010u) << "the level ends 5001 ms after it was won";
}

TEST_F(BoardRun, PausingForTenSecondsMovesEveryRunningTimerByTenSeconds)
{
    StartLevel(kLevel1);
    ASSERT_TRUE(
        RunUntil([&] { return board->firstWaveTick != 0 && board->nowTick - board->firstWaveTick > 500; }, 20000));
    const uint32_t now = board->nowTick;
    // The ticks set by hand lie at different distances from now, so a timer shifted by the wrong
    // amount or mixed up with another would show.
    board->bonusDrops.push_back(BonusDrop{0, 0, 0, 0, now - 100, 1});
    board->towers.assign(3, Tower{});
    board->towers[0].lastShotTick = now - 50;
    board->towers[0].workStartTick = static_cast<int32_t>(now - 20);
    board->towers[1].lastShotTick = 0;
    // The top bit is set, so this tick would be negative if read as a signed number.
    board->towers[2].lastShotTick = 0x80000001u;
    board->timedBonuses[TIMED_TIME_STOP].startTick = now - 30;
    board->villagerHaltTick = now - 40;

    const uint32_t firstWave = board->firstWaveTick;
    const uint32_t arrival = board->villagerArrivalTick;
    const auto monstersBefore = board->monsters.size();

    app->SetGamePaused(true);
    const uint32_t pauseStart = board->pauseStartTick;
    EXPECT_EQ(pauseStart, now);
    // Two runs of 500 updates at 10 ms each make up the 10000 ms expected as the shift; the second
    // pause call between them must not restart the count.
    driver->Step(500, false);
    app->SetGamePaused(true);
    EXPECT_EQ(board->pauseStartTick, pauseStart) << "a second pause keeps the first start";
    driver->Step(500, false);
    EXPECT_EQ(board->firstWaveTick, firstWave) << "nothing runs while paused";
    EXPECT_EQ(board->monsters.size(), monstersBefore);
    app->SetGamePaused(false);

    const uint32_t d = 10000;
    EXPECT_EQ(board->firstWaveTick, firstWave + d);
    EXPECT_EQ(board->villagerArrivalTick, arrival + d);
    EXPECT_EQ(board->bonusDrops[0].startTick, now - 100 + d);
    EXPECT_EQ(board->towers[0].lastShotTick, now - 50 + d);
    EXPECT_EQ(static_cast<uint32_t>(board->towers[0].workStartTick), now - 20 + d);
    EXPECT_EQ(board->towers[1].lastShotTick, 0u) << "a stopped timer stays stopped";
    EXPECT_EQ(board->towers[2].lastShotTick, 0x80000001u) << "a shot tick of 2^31 or more is kept";
    EXPECT_EQ(board->timedBonuses[TIMED_TIME_STOP].startTick, now - 30 + d);
    EXPECT_EQ(board->villagerHaltTick, now - 40 + d);
    // These timers were not running, and must stay at 0: adding the pause to them would start
    // them.
    EXPECT_EQ(board->nextWaveTick, 0u);
    EXPECT_EQ(board->villagerCheckTick, 0u);
    EXPECT_EQ(board->pauseStartTick, 0u);

    // The wave still comes its full delay after the preview's arrival, less the paused span.
    ASSERT_TRUE(RunUntil([&] { return !board->monsters.empty(); }, 2000));
    // The first monster is released on the very update that brings the wave.
    EXPECT_EQ(board->nowTick - board->lastReleaseTick, 0u);
    EXPECT_EQ(board->nowTick - (firstWave + d), static_cast<uint32_t>(Level().firstWaveDelay) + 10);

    // The pause call below must leave both the paused flag and the pause start untouched.
    board->isActive = 0;
    const uint8_t pausedBefore = board->paused;
    app->SetGamePaused(true);
    EXPECT_EQ(board->paused, pausedBefore) << "an inactive Board ignores the pause";
    EXPECT_EQ(board->pauseStartTick, 0u);
    board->towers.clear();
}

TEST_F(BoardRun, ClickingTheClockBringsTheVillagersAndTheWaveEarly)
{
    StartLevel(kLevel1);
    ASSERT_TRUE(RunUntil([&] { return board->firstWaveTick != 0; }, 20000));
    // While the first villagers are still due, they come at once and the wave keeps only the
    // time it would have had after them.
    const uint32_t clicked = board->nowTick;
    board->StartWaveEarly();
    driver->Step(1, false);
    EXPECT_FALSE(board->villagers.empty()) << "the group is on the road";
    RunToFirstWave();
    // With a wave delay of 5000 ms and a group delay of 2000 ms, the wave would come 3010 ms after
    // the click.
    EXPECT_EQ(board->nowTick - clicked, static_cast<uint32_t>(Level().firstWaveDelay - Level().firstGroupDelay) + 10);

    // Beating the whole first wave moves the board on to the next one, which the second click
    // needs.
    while (!board->monsters.empty()) {
        board->monsters[0].damage = board->monsters[0].life;
        ASSERT_TRUE(board->ResolveMonsterDeath(0));
    }
    ASSERT_EQ(board->currentWaveIndex, 1);
    // The second case needs a wave without villagers, so that the click brings the monsters
    // themselves and not a group first.
    ASSERT_FALSE(board->IsVillagerWave(1));
    board->StartWaveEarly();
    driver->Step(1, false);
    EXPECT_FALSE(board->monsters.empty()) << "the short delay and the pause both run out at once";
    // The index counts beaten waves, so it stays at 1 while the second wave is on the road.
    EXPECT_EQ(board->currentWaveIndex, 1);
}
