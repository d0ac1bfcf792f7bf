/*
 * Follows bonuses from the kill that drops them to the effect they have when spent. A kill draws a
 * kind, the bonus bounces and lies on the map, a hero fetches it on a click, and at home it enters
 * the inventory or, for money, is paid out. The fixture steers the draw by seeding the game's
 * random generator, which makes each drop repeatable. Tests of the later stages skip the kill:
 * they lay a bonus themselves or write the inventory and click its slot in the bar. Times are
 * compared on the Board's own clock, nowTick.
 */
#include "BoardPlay.h"

#include "app/ResourceIds.h"
#include "framework/Random.h"
#include "services/ImageSizes.h"

#include <algorithm>
#include <cmath>

using namespace Sexy;

namespace {

// A generator state whose next draw % 100 is `r`.
uint32_t SeedDrawing(int low, int high)
{
    // Tries seeds from 1 upwards and has no other end, so the band must hold at least one number
    // from 0 to 99.
    for (uint32_t seed = 1;; ++seed) {
        // Trying a seed uses up its draw, so the caller has to seed again with the value returned.
        CrtSrand(seed);
        const int r = CrtRand() % 100;
        if (r >= low && r <= high)
            return seed;
    }
}

} // namespace

class BonusPlay : public BoardPlay {
protected:
    // The first wave's leading monster, once it stands where a kill may drop a bonus.
    int MonsterOnDropCell()
    {
        // Stays -1 when the wait runs out, so callers must check the index before they use it.
        int found = -1;
        EXPECT_TRUE(RunUntil(
            [&] {
                // Positions and monsters run in parallel, one index for both. A later match
                // overwrites an earlier one, so the highest fitting index of the pass is returned.
                for (size_t i = 0; i < board->monsterPositions.size(); ++i)
                    if (board->monsters[i].roadIndex > 2 &&
                        board->ChooseBonusDrop(0, board->monsterPositions[i].cell) >= 0)
                        found = static_cast<int>(i);
                return found >= 0;
            },
            200000));
        return found;
    }

    // The monster dies with the generator at a state whose draw lies in [low, high].
    void KillAtDraw(int index, int low, int high)
    {
        const uint32_t seed = SeedDrawing(low, high);
        Monster& m = board->monsters[static_cast<size_t>(index)];
        // Damage counts up towards life, so setting them equal makes the monster dead.
        m.damage = m.life;
        // Seeds right before the drop, because the search above has moved the generator on and any
        // draw in between would shift the result. On the first level a draw from 0 to 2 gives
        // BONUS_SPEED_UP_TOWERS and one from 17 to 29 gives BONUS_MONEY.
        CrtSrand(seed);
        ASSERT_TRUE(board->DropBonus(index));
    }

    bool Carried(int kind) const
    {
        return std::any_of(board->heroes.begin(), board->heroes.end(),
                           [kind](const Hero& h) { return h.carriedBonus == kind; });
    }

    // A dropped bonus first sits in bouncingBonuses and moves to bonusDrops when it comes to rest,
    // so a filled bonusDrops means it has landed.
    bool Lands()
    {
        return RunUntil([&] { return !board->bonusDrops.empty(); }, 200);
    }

    void ClickOn(const BonusDrop& drop)
    {
        // Aims at the middle of the picture, since the drop's position is its top-left corner.
        Click(drop.x + FrameWidthOf(IMAGE_BONUS) / 2, drop.y + HeightOf(IMAGE_BONUS) / 2);
    }
};

TEST_F(BonusPlay, ADrawInABandDropsItsKindWhichBouncesLiesIsFetchedAndEntersTheInventory)
{
    PlayLevel(kLevel1);
    const int i = MonsterOnDropCell();
    ASSERT_GE(i, 0);
    const int moneyBefore = board->money;
    // Read before the kill, while the monster is sure to be in the list.
    const int reward = board->monsters[static_cast<size_t>(i)].monsterType->reward + board->waveKillBonus;
    KillAtDraw(i, 0, 2);
    EXPECT_EQ(board->money, moneyBefore + reward) << "the kill still pays";
    ASSERT_EQ(board->bouncingBonuses.size(), 1u);
    EXPECT_EQ(board->bouncingBonuses[0].kind, BONUS_SPEED_UP_TOWERS);

    // Up is negative, so the highest point of the bounce is the smallest offset seen.
    int highest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The list may be empty already in the step where the bonus lands, hence the test
            // before its first entry is read.
            if (!board->bouncingBonuses.empty())
                highest = std::min(highest, board->bouncingBonuses[0].offset);
            return !board->bonusDrops.empty();
        },
        200));
    EXPECT_LE(highest, -HeightOf(IMAGE_BONUS) + 1) << "it bounced up about its own height";
    // A copy, because the entry leaves the list when the hero picks it up.
    const BonusDrop drop = board->bonusDrops[0];

    ClickOn(drop);
    ASSERT_TRUE(RunUntil([&] { return Carried(BONUS_SPEED_UP_TOWERS); }, 3000)) << "a hero picks it up";
    EXPECT_TRUE(board->bonusDrops.empty());
    // With none left on the map, the one counted is the one the hero carries: it still counts as
    // in play.
    EXPECT_EQ(board->CountBonusesInPlay(BONUS_SPEED_UP_TOWERS), 1);
    ASSERT_TRUE(RunUntil([&] { return !board->inventory.empty(); }, 3000)) << "and brings it home";
    EXPECT_EQ(board->inventory, std::vector<int32_t>{BONUS_SPEED_UP_TOWERS});
    EXPECT_EQ(board->bonusesBroughtHome, 1);
    EXPECT_FALSE(Carried(BONUS_SPEED_UP_TOWERS));
}

TEST_F(BonusPlay, AMoneyBonusIsPaidAtHomeUpToTheCap)
{
    PlayLevel(kLevel1);
    const int i = MonsterOnDropCell();
    ASSERT_GE(i, 0);
    KillAtDraw(i, 17, 29);
    ASSERT_TRUE(Lands());
    ASSERT_EQ(board->bonusDrops[0].kind, BONUS_MONEY);
    ClickOn(board->bonusDrops[0]);
    ASSERT_TRUE(RunUntil([&] { return Carried(BONUS_MONEY); }, 3000));
    // Set while the hero is on the way, 10 below the cap: a payment of more than 10 is cut so that
    // the money stops at 100000.
    board->money = 99990;
    ASSERT_TRUE(RunUntil([&] { return !Carried(BONUS_MONEY); }, 3000));
    EXPECT_EQ(board->money, 100000);
    EXPECT_TRUE(board->inventory.empty()) << "money never enters the inventory";
    EXPECT_EQ(board->bonusesBroughtHome, 0);
}

TEST_F(BonusPlay, ALyingBonusBlinksAndGoesUnlessSentFor)
{
    PlayLevel(kLevel1);
    const int i = MonsterOnDropCell();
    ASSERT_GE(i, 0);
    KillAtDraw(i, 0, 2);
    ASSERT_TRUE(Lands());
    // The life on the ground is timed from here, not from the kill, so the bounce does not count.
    const uint32_t landed = board->nowTick;
    bool blinked = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Remembers a single hidden moment, since the bonus may be visible again at the next
            // look.
            blinked = blinked || (!board->bonusDrops.empty() && !board->bonusDrops[0].visible);
            return board->bonusDrops.empty();
        },
        1000));
    EXPECT_TRUE(blinked);
    const uint32_t lived = board->nowTick - landed;
    EXPECT_GT(lived, 7000u);
    // Nobody clicks the bonus, so it goes after just over 7000 ticks; the 100 on top leave room
    // for the step in which its end is noticed.
    EXPECT_LT(lived, 7100u);
}

// Each kind spent from the bar: the value its readers see while it runs, and its end.
TEST_F(BonusPlay, EachTimedEffectSpentFromTheBarRunsItsTimeAndEnds)
{
    struct Case {
        int kind;
        TimedBonusSlot slot;
        float value;
        uint32_t duration;
    };
    const Case cases[] = {
        {BONUS_SPEED_UP_TOWERS, TIMED_SPEED_UP_TOWERS, 0.5f, 10000},
        {BONUS_STRENGTH_UP_TOWERS, TIMED_STRENGTH_UP_TOWERS, 0.5f, 10000},
        {BONUS_SPEED_UP_HERO, TIMED_SPEED_UP_HERO, 1.0f, 10000},
        {BONUS_TIME_STOP, TIMED_TIME_STOP, 1.0f, 5000},
        {BONUS_BRAKE_MONSTERS, TIMED_BRAKE_MONSTERS, 0.5f, 8000},
    };
    PlayLevel(kLevel1);
    RunToFirstWave();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Two of the kind, so that one left over proves the click spent exactly one.
        board->inventory = {c.kind, c.kind};
        Click(SlotX(c.kind), SlotY());
        EXPECT_EQ(board->inventory.size(), 1u) << "one is spent";
        const TimedBonus& entry = board->timedBonuses[c.slot];
        EXPECT_FLOAT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.duration, c.duration);
        // Kept before the wait, as the entry is reset when the effect ends.
        const uint32_t start = entry.startTick;
        // A value of 0 is what tells readers that the effect is over; the duration is expected to
        // be cleared along with it.
        ASSERT_TRUE(RunUntil([&] { return entry.value == 0; }, 2000));
        EXPECT_GT(board->nowTick - start, c.duration);
        // The end is seen on an update, not on the exact tick, so up to 30 ticks more are allowed.
        EXPECT_LE(board->nowTick - start, c.duration + 30);
        EXPECT_EQ(entry.duration, 0u);
        board->inventory.clear();
    }
}

TEST_F(BonusPlay, ASecondUseWhileItRunsOnlyAddsItsDuration)
{
    PlayLevel(kLevel1);
    board->inventory = {BONUS_SPEED_UP_TOWERS, BONUS_SPEED_UP_TOWERS};
    Click(SlotX(0), SlotY());
    const uint32_t start = board->timedBonuses[TIMED_SPEED_UP_TOWERS].startTick;
    driver->Step(5);
    Click(SlotX(0), SlotY());
    EXPECT_EQ(board->timedBonuses[TIMED_SPEED_UP_TOWERS].startTick, start);
    // 10000 and 10000 more from an unchanged start: the second use follows on from the first and
    // does not overlap it.
    EXPECT_EQ(board->timedBonuses[TIMED_SPEED_UP_TOWERS].duration, 20000u);
    EXPECT_TRUE(board->inventory.empty());
}

TEST_F(BonusPlay, TimeStopHoldsMonstersAndLyingBonusesAndEndsOnTheRealClock)
{
    PlayLevel(kLevel1);
    const int i = MonsterOnDropCell();
    ASSERT_GE(i, 0);
    KillAtDraw(i, 0, 2);
    ASSERT_TRUE(Lands());
    ASSERT_FALSE(board->monsters.empty());
    // A lying bonus ages from its start tick, so this is the value the stop has to push forward.
    const uint32_t dropStart = board->bonusDrops[0].startTick;
    board->inventory = {BONUS_TIME_STOP};
    Click(SlotX(BONUS_TIME_STOP), SlotY());
    ASSERT_GT(board->timedBonuses[TIMED_TIME_STOP].value, 0);
    const uint32_t stopStart = board->timedBonuses[TIMED_TIME_STOP].startTick;
    const float x = board->monsters[0].walk.posX;
    const float y = board->monsters[0].walk.posY;
    driver->Step(300, false);
    EXPECT_EQ(board->monsters[0].walk.posX, x) << "monsters stand";
    EXPECT_EQ(board->monsters[0].walk.posY, y);
    ASSERT_EQ(board->bonusDrops.size(), 1u) << "the bonus does not age";
    ASSERT_TRUE(RunUntil([&] { return board->timedBonuses[TIMED_TIME_STOP].value == 0; }, 300));
    // The Board's clock runs on during the stop, so this is the full time the monsters stood.
    const uint32_t stood = board->nowTick - stopStart;
    ASSERT_FALSE(board->bonusDrops.empty());
    // The start moves by exactly the time stood. After a stop of 5010 ticks it lies 5010 later,
    // and the bonus has the same life left as before.
    EXPECT_EQ(board->bonusDrops[0].startTick, dropStart + stood) << "its life moved on by the stop";
    driver->Step(20, false);
    EXPECT_NE(board->monsters[0].walk.posX + board->monsters[0].walk.posY, x + y) << "and they walk again";
}

TEST_F(BonusPlay, BrakeMonstersSlowsTheWalk)
{
    PlayLevel(kLevel1);
    RunToFirstWave();
    // Lets the monster get some way along the road first, so that both stretches are measured on a
    // steady walk.
    ASSERT_TRUE(RunUntil([&] { return board->monsters[0].roadIndex > 3; }, 20000));
    const auto walked = [&](int updates) {
        const float x = board->monsters[0].walk.posX, y = board->monsters[0].walk.posY;
        driver->Step(updates, false);
        // The straight line from start to end, which is a little short of the real way where the
        // road bends.
        return std::hypot(board->monsters[0].walk.posX - x, board->monsters[0].walk.posY - y);
    };
    const float free = walked(20);
    board->inventory = {BONUS_BRAKE_MONSTERS};
    Click(SlotX(BONUS_BRAKE_MONSTERS), SlotY());
    ASSERT_FLOAT_EQ(board->timedBonuses[TIMED_BRAKE_MONSTERS].value, 0.5f);
    EXPECT_TRUE(board->monsters[0].brakeEmitter) << "the first monster sleeps";
    const float slowed = walked(20);
    // Half speed is expected. The limits of a quarter and three quarters leave room for bends and
    // for the moment the brake sets in.
    EXPECT_LT(slowed, free * 0.75f);
    EXPECT_GT(slowed, free * 0.25f);
}

TEST_F(BonusPlay, TheMonsterKillerStrikesAtOnceAndStartsNoTimedEntry)
{
    PlayLevel(kLevel1);
    RunToFirstWave();
    board->inventory = {BONUS_MONSTER_KILLER};
    Click(SlotX(BONUS_MONSTER_KILLER), SlotY());
    EXPECT_TRUE(board->lightningActive);
    EXPECT_TRUE(board->monsters[0].doomed);
    EXPECT_TRUE(board->monsters[0].struckMark);
    EXPECT_EQ(board->timedBonuses[TIMED_MONSTER_KILLER].duration, 0u);
    // Monsters are followed by serial, because an index can point to another one once the dead are
    // removed.
    const int serial = board->monsters[0].serial;
    const int damage = board->monsters[0].damage;
    ASSERT_TRUE(RunUntil([&] { return !board->lightningActive; }, 500));
    const auto struck = std::find_if(board->monsters.begin(), board->monsters.end(),
                                     [&](const Monster& m) { return m.serial == serial; });
    // Not finding the monster counts as success too: the strike killed it and it has left the
    // list.
    EXPECT_TRUE(struck == board->monsters.end() || struck->damage > damage) << "the strike hurts or kills it";
    // The marks belong to the strike only, so none may be left on any monster once the lightning
    // is over.
    EXPECT_TRUE(std::none_of(board->monsters.begin(), board->monsters.end(),
                             [](const Monster& m) { return m.doomed || m.struckMark; }));
}

TEST_F(BonusPlay, AFrameWithBonusesLyingAndCarriedAndTheBarRunning)
{
    PlayLevel(kLevel1);
    const int i = MonsterOnDropCell();
    ASSERT_GE(i, 0);
    KillAtDraw(i, 0, 2);
    ASSERT_TRUE(Lands());
    ClickOn(board->bonusDrops[0]);
    ASSERT_TRUE(RunUntil([&] { return Carried(BONUS_SPEED_UP_TOWERS); }, 3000));
    // The fetch takes time, and the monsters may all have gone by then; the second drop needs a
    // new one.
    if (board->monsters.empty())
        RunToFirstWave();
    const int j = MonsterOnDropCell();
    ASSERT_GE(j, 0);
    KillAtDraw(j, 17, 29);
    ASSERT_TRUE(Lands());
    // Three of one kind and one each of two others. The click spends one, so the bar shows a count
    // of two beside an effect that is running.
    board->inventory = {BONUS_SPEED_UP_TOWERS, BONUS_SPEED_UP_TOWERS, BONUS_SPEED_UP_TOWERS, BONUS_BRAKE_MONSTERS,
                        BONUS_STRENGTH_UP_TOWERS};
    Click(SlotX(0), SlotY());
    driver->Step(200);
    Hover(SlotX(BONUS_BRAKE_MONSTERS), SlotY());
    const std::string path = std::string(QUINDARAVETH_BINARY_DIR) + "/board_bonuses.png";
    // Only the writing of the picture is tested; what it shows is left to the eye.
    EXPECT_TRUE(driver->SaveFrame(path)) << path;
}

// The gap between one tower's shots, and the damage each of its hits deals, with the bar's
// tower effects and without.
TEST_F(BonusPlay, TowersFireFasterAndHitHarderWhileTheirEffectsRun)
{
    PlayLevel(kLevel1);
    const int site = FindSites(35, 65, 1).at(0);
    Click(IconX(TOWER_SIMPLE), kIconY);
    Click(SiteMouseX(site), SiteMouseY(site));
    ASSERT_TRUE(RunUntilBuilt(site, 3000));
    ASSERT_TRUE(RunUntil([&] { return board->projectiles.size() > 0; }, 200000)) << "the tower fires";
    // The time between two shots, taken from the second gap: the first may have begun before an
    // effect was switched on. It gives 0 when the tower stops firing, which fails the comparison.
    const auto shotGap = [&] {
        const Tower& tower = TowerOn(site);
        uint32_t last = tower.lastShotTick;
        uint32_t gap = 0;
        for (int shots = 0; shots < 2;) {
            if (!RunUntil([&] { return TowerOn(site).lastShotTick != last; }, 300))
                return 0u;
            gap = TowerOn(site).lastShotTick - last;
            last = TowerOn(site).lastShotTick;
            ++shots;
        }
        return gap;
    };
    // Every hit's damage on any monster, over `updates` updates.
    const auto hits = [&](int updates) {
        std::vector<int> seen;
        for (int u = 0; u < updates; ++u) {
            std::vector<std::pair<int, int>> before;
            for (const Monster& m : board->monsters)
                before.emplace_back(m.serial, m.damage);
            // One update at a time, so that hits in different updates are not added together.
            driver->Step(1, false);
            for (const Monster& m : board->monsters)
                for (const auto& [serial, damage] : before)
                    if (serial == m.serial && m.damage != damage)
                        seen.push_back(m.damage - damage);
        }
        return seen;
    };
    EXPECT_EQ(shotGap(), 900u) << "800 ms, seen on a tenth update";
    const std::vector<int> plain = hits(300);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](int d) { return d == 10; }));

    board->inventory = {BONUS_SPEED_UP_TOWERS, BONUS_STRENGTH_UP_TOWERS};
    Click(SlotX(BONUS_SPEED_UP_TOWERS), SlotY());
    Click(SlotX(BONUS_STRENGTH_UP_TOWERS), SlotY());
    // Shots are seen only on every tenth update, 100 ticks apart, and the interval must have
    // passed: 800 gives 900, and half of it, 400, gives 500.
    EXPECT_EQ(shotGap(), 500u) << "half the interval";
    const std::vector<int> strong = hits(300);
    ASSERT_FALSE(strong.empty());
    // The strength effect has the value 0.5, so a hit of 10 becomes 10 + 10 * 0.5 = 15.
    EXPECT_TRUE(std::all_of(strong.begin(), strong.end(), [](int d) { return d == 15; }));
}

// The hero's walk with the bar's speed-up: twice the way in the same updates.
TEST_F(BonusPlay, HeroesWalkFasterWhileTheirSpeedUpRuns)
{
    PlayLevel(kLevel1);
    const auto walk = [&](int updates) {
        // Laying a bonus and clicking it sends the hero out, so that there is a walk to measure.
        ClickOn(LayBonus(BONUS_SPEED_UP_TOWERS));
        float walked = 0;
        for (int u = 0; u < updates; ++u) {
            const float x = board->heroes[0].walk.posX, y = board->heroes[0].walk.posY;
            driver->Step(1, false);
            // A hero at 0, 0 has no place on the map yet. Without this test the jump to where he
            // appears would count as way walked.
            if (x != 0 || y != 0)
                walked += std::hypot(board->heroes[0].walk.posX - x, board->heroes[0].walk.posY - y);
        }
        return walked;
    };
    const float plain = walk(30);
    // Waits until the first fetch is over and the hero is back, so that both walks start from the
    // same state.
    ASSERT_TRUE(RunUntil([&] { return board->actionMode == 0 && board->heroes[0].currentCell < 0; }, 5000));
    board->inventory = {BONUS_SPEED_UP_HERO};
    Click(SlotX(BONUS_SPEED_UP_HERO), SlotY());
    ASSERT_GT(board->timedBonuses[TIMED_SPEED_UP_HERO].value, 0);
    const float fast = walk(30);
    EXPECT_GT(fast, plain * 1.5f);
}

// In the wait after the last wave there is no pack to pay a money bonus from, but any other
// bonus still comes home.
TEST_F(BonusPlay, AfterTheLastWaveABonusStillEntersTheInventoryAndMoneyIsNotPaid)
{
    PlayLevel(kLevel1);
    const int waves = board->GetWaveCount();
    // A bonus lying on the map, sent for with a click and picked up; the last wave passes
    // while the hero carries it home.
    const auto fetchAfterTheLastWave = [&](int kind) {
        ClickOn(LayBonus(kind));
        ASSERT_TRUE(RunUntil([&] { return Carried(kind); }, 3000)) << "a hero picks it up";
        // One past the last wave's index, which is where GetCurrentPack has nothing to return. It
        // is set only once the hero carries the bonus, so the pick-up itself still happens in a
        // normal level.
        board->currentWaveIndex = waves;
        ASSERT_EQ(board->GetCurrentPack(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return !Carried(kind); }, 3000)) << "and brings it home";
    };
    fetchAfterTheLastWave(BONUS_STRENGTH_UP_TOWERS);
    EXPECT_EQ(board->inventory, std::vector<int32_t>{BONUS_STRENGTH_UP_TOWERS});
    EXPECT_EQ(board->bonusesBroughtHome, 1);

    const int money = board->money;
    fetchAfterTheLastWave(BONUS_MONEY);
    // The money bonus is still carried home and leaves the hero's hands, but adds nothing.
    EXPECT_EQ(board->money, money);
    EXPECT_EQ(board->inventory, std::vector<int32_t>{BONUS_STRENGTH_UP_TOWERS});
}

// The level's end stops the hero speed-up by its value alone; a use after it starts afresh.
TEST_F(BonusPlay, AnEffectStoppedByTheLevelsEndStartsAfreshWhenUsedAgain)
{
    PlayLevel(kLevel1);
    board->inventory = {BONUS_SPEED_UP_HERO, BONUS_SPEED_UP_HERO};
    Click(SlotX(BONUS_SPEED_UP_HERO), SlotY());
    // Clears the value and leaves the duration at 10000. A second use that looked at the duration
    // alone would take the effect for running and make it 20000.
    board->timedBonuses[TIMED_SPEED_UP_HERO].value = 0;
    driver->Step(50);
    Click(SlotX(BONUS_SPEED_UP_HERO), SlotY());
    const TimedBonus& entry = board->timedBonuses[TIMED_SPEED_UP_HERO];
    EXPECT_EQ(entry.duration, 10000u);
    EXPECT_GT(entry.value, 0);
    // The 50 updates in between have moved the clock on, so a start this close to now must come
    // from the second use.
    EXPECT_LE(board->nowTick - entry.startTick, 20u);
}

// The first drop of each kind explains it in its own tip, pausing the level; a kind met
// before drops without a word.
TEST_F(BonusPlay, EachKindsFirstDropExplainsItOnceWithItsOwnTip)
{
    constexpr int kEveryKindLevel = 8;
    // BONUS_SPEED_UP_TOWERS ... BONUS_MONEY
    constexpr int kTipOfKind[] = {1, 2, 3, 4, 5, 6, 0};
    PlayLevel(kEveryKindLevel);
    // The first round meets each kind for the first time; the second repeats them all in the same
    // level and expects silence.
    for (int round = 0; round < 2; ++round) {
        for (int kind = BONUS_SPEED_UP_TOWERS; kind <= BONUS_MONEY; ++kind) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", kind " << kind);
            const int i = MonsterOnDropCell();
            ASSERT_GE(i, 0);
            const int cell = board->monsterPositions[static_cast<size_t>(i)].cell;
            int draw = 0;
            // Finds the lowest draw that gives this kind on this very cell. The kill is then
            // pinned to that one number.
            while (draw < 100 && board->ChooseBonusDrop(draw, cell) != kind)
                ++draw;
            ASSERT_LT(draw, 100) << "the level drops this kind";
            // Tips on only for the kill, so the level's other tips keep out of the way.
            app->SetShowHelp(true);
            KillAtDraw(i, draw, draw);
            app->SetShowHelp(false);
            if (round == 0) {
                ASSERT_NE(app->helpDialog, nullptr) << "the first drop of a kind explains it";
                EXPECT_EQ(app->helpDialogHint, kTipOfKind[kind]);
                EXPECT_TRUE(board->paused);
                // Tried again on each step, because the tip is made at once but can be closed only
                // after it has opened.
                ASSERT_TRUE(RunUntil([&] { return CloseExplanation(); }, 200)) << "it opens once the level dims";
                // The level has to run again before the next kind, or no monster would reach a
                // cell where it can drop.
                ASSERT_TRUE(RunUntil([&] { return app->helpDialog == nullptr && !board->paused; }, 50));
            } else {
                EXPECT_EQ(app->helpDialog, nullptr) << "a kind met before drops without a tip";
            }
        }
    }
}
