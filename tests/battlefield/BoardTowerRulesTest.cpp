/*
 * Checks the rules for shots, auras, builders and the tower panel, from single calls up to whole
 * games. HitRun puts monsters and towers straight into the Board's vectors and calls one step such
 * as HitGroundTower, UpdateProjectiles or FireTowers, so that distances and damage are exact. The
 * AuraPlay and BoardPlay cases click, press keys and let the driver run updates, so orders,
 * walking builders and construction take their normal course. A monster and its position share one
 * index in two parallel vectors, while shots and building orders name a tower by its cell, since
 * tower indices shift when one is removed.
 */
#include "BoardPlay.h"

#include "app/ResourceIds.h"
#include "battlefield/TowerRows.h"
#include "framework/MemoryImage.h"

using namespace Sexy;

namespace {

// The hits are read off monsters set where the case needs them, between two updates.
class HitRun : public TowerRun {
protected:
    // The base SetUp makes the app and the Board, so it runs first. After the intro the HitRun
    // cases never step the driver: the Board changes only through the calls a case makes itself.
    void SetUp() override
    {
        TowerRun::SetUp();
        StartLevel(kLevel3);
        RunThroughIntro();
    }

    // Returns the monster's index, which holds until a monster before it is removed. Both vectors
    // must grow together, because the Board pairs them by index.
    int AddMonster(const char* type, float x, float y, int lift = 0)
    {
        Monster monster;
        monster.monsterType = board->FindMonsterType(type);
        EXPECT_NE(monster.monsterType, nullptr) << type;
        // Enough life to outlast the hits in these cases, so damage can be read afterwards; a case
        // that wants a kill raises the damage itself.
        monster.life = 1000;
        monster.startLife = 1000;
        monster.roadIndex = 1;
        monster.lift = lift;
        board->monsters.push_back(monster);
        MonsterPosition position;
        position.x = x;
        position.y = y;
        // Cells are 25 pixels wide and numbered row by row: (230, 200) lies in column 9 of row 8,
        // so its cell is 9 + 8 * Columns().
        position.cell = static_cast<int>(x) / 25 + static_cast<int>(y) / 25 * Columns();
        board->monsterPositions.push_back(position);
        return static_cast<int>(board->monsters.size()) - 1;
    }

    // Adds a finished tower without an order, a payment or a builder. The level map is not marked,
    // so the site still looks free there.
    int AddTower(int kind, int level)
    {
        Tower tower;
        tower.kind = kind;
        tower.level = level;
        // at() throws when the level has no free site in that band, which ends the case instead of
        // using a bad cell.
        tower.cell = FindSites(35, 65, 1).at(0);
        tower.active = 1;
        tower.workStarted = 1;
        board->towers.push_back(tower);
        // Fills in damage, range and the other figures from the table row of this kind and level.
        // It works on the stored copy, so it comes after push_back, and values a case sets by hand
        // must come later still.
        board->RefreshTowerStats(board->towers.back());
        return static_cast<int>(board->towers.size()) - 1;
    }

    int Damage(int monster) const { return board->monsters[static_cast<size_t>(monster)].damage; }
};

} // namespace

TEST_F(HitRun, GroundSplashHurtsTheWalkersAroundTheTargetOnly)
{
    const int tower = AddTower(TOWER_GROUND, 0);
    const TowerLevelRow& row = board->towerTables.ground[0];
    // The positions below are chosen around this radius: the walkers stand 30, 39 and exactly 40
    // pixels from the target, the bat and the lifted goblin 10. Another table value would make
    // them test something else.
    ASSERT_EQ(row.splashRadius, 40);
    const int target = AddMonster("m_goblin", 200, 200);
    const int near = AddMonster("m_goblin", 230, 200);
    const int below = AddMonster("m_goblin", 200, 239);
    const int outside = AddMonster("m_goblin", 240, 200);
    const int bat = AddMonster("m_bat", 210, 200);
    const int lifted = AddMonster("m_goblin", 210, 200, 3);
    // The single effect expected at the end must come from this hit.
    board->splashEffects.clear();

    // Called directly instead of through a flying shot, so what is measured is the splash alone.
    board->HitGroundTower(tower, target);
    EXPECT_EQ(Damage(target), 0) << "the direct damage is the shot's";
    EXPECT_EQ(Damage(near), row.splashDamage);
    EXPECT_EQ(Damage(below), row.splashDamage);
    EXPECT_EQ(Damage(outside), 0) << "strictly inside the radius";
    EXPECT_EQ(Damage(bat), 0);
    EXPECT_EQ(Damage(lifted), 0);
    EXPECT_EQ(board->splashEffects.size(), 1u);
}

TEST_F(HitRun, ChainLightningJumpsFromFlierToFlierWithFallingDamage)
{
    struct Case {
        int splash;
        int expected[4];
    };
    // The table's chain damage, and the 20 of the worked example.
    for (const Case& c : {Case{8, {8, 6, 4, 2}}, Case{20, {20, 15, 10, 5}}}) {
        SCOPED_TRACE(c.splash);
        board->monsters.clear();
        board->monsterPositions.clear();
        board->projectiles.clear();
        board->towers.clear();
        const int tower = AddTower(TOWER_AIR, 0);
        // Set after AddTower, which has just written the table's value into this field.
        board->towers[static_cast<size_t>(tower)].splashDamage = c.splash;
        // The target and the five bats stand in a row 50 pixels apart, so each jump has one next
        // bat to go to. Jump n carries (5 - n) quarters of the chain damage: 20, 15, 10 and 5 for
        // 20.
        const int first = AddMonster("m_bat", 100, 100);
        int bats[5];
        for (int i = 0; i < 5; ++i)
            bats[i] = AddMonster("m_bat", 150.0f + 50.0f * static_cast<float>(i), 100);
        // At 25 pixels this walker is closer to the target than the first bat, so a jump that
        // looked at distance alone would take it.
        const int walker = AddMonster("m_goblin", 125, 100);
        const int lifted = AddMonster("m_goblin", 100, 140, 5);

        board->HitAirTower(tower, first);
        EXPECT_EQ(Damage(first), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Damage(bats[i]), c.expected[i]) << "jump " << i + 1;
        EXPECT_EQ(Damage(bats[4]), 0) << "the chain holds five monsters";
        EXPECT_EQ(Damage(walker), 0);
        EXPECT_EQ(Damage(lifted), 0) << "beyond the jump radius of the target";
        // Each jump leaves one chained shot; the target itself adds none.
        ASSERT_EQ(board->projectiles.size(), 4u);
        for (const Projectile& shot : board->projectiles)
            EXPECT_TRUE(shot.chained);
        // The second jump starts at the bat that the first one struck, not at the tower or the
        // target.
        EXPECT_EQ(board->projectiles[1].path[0], board->monsterPositions[static_cast<size_t>(bats[0])].cell);
    }
}

TEST_F(HitRun, ABrakeShotSlowsItsTargetAndTheMonstersAroundIt)
{
    // Level index 1 is the brake's second table row, the first to slow an area as well as the
    // target.
    const int tower = AddTower(TOWER_BRAKE, 1);
    const BrakeLevelRow& row = board->towerTables.brake[1];
    const int target = AddMonster("m_goblin", 300, 300);
    // The area slow measures to walkers from a point 30 pixels above them, hence hypot(20, 30) =
    // 36, but to fliers directly. That is why the bat at 35 across is reached and the walker at
    // the same spot, hypot(35, 30) = 46, is not.
    const int walkerNear = AddMonster("m_goblin", 320, 300); // 20 across, 30 of height: 36 px
    const int walkerFar = AddMonster("m_goblin", 335, 300);  // 46 px
    const int batNear = AddMonster("m_bat", 335, 300);       // 35 px
    // At hypot(10, 30) = 32 pixels this goblin is well inside the area, so only its stronger slow
    // can keep it from being changed.
    const int slowedHarder = AddMonster("m_goblin", 310, 300);
    // slowValue holds the level index of the brake that gave the slow; 3 outranks the 1 of this
    // tower.
    board->monsters[static_cast<size_t>(slowedHarder)].slowValue = 3;
    board->monsters[static_cast<size_t>(slowedHarder)].speedFactor = 0.3f;

    board->CreateProjectile(tower, target, board->monsterPositions[static_cast<size_t>(target)].cell,
                            board->towers[static_cast<size_t>(tower)].cell, false);
    // Moves the shot to the end of its path, so the next update makes it arrive instead of flying
    // the distance.
    board->projectiles.back().segment = 1;
    board->UpdateProjectiles();
    ASSERT_TRUE(board->projectiles.empty()) << "the shot arrived";

    const Monster& hit = board->monsters[static_cast<size_t>(target)];
    EXPECT_EQ(hit.damage, row.damage);
    EXPECT_FLOAT_EQ(hit.speedFactor, (100 - row.slowPercent) / 100.0f);
    EXPECT_EQ(hit.slowEndTick, board->nowTick + static_cast<uint32_t>(row.slowDurationMs));
    EXPECT_EQ(hit.slowValue, 1) << "the slow remembers the level that gave it";
    const float area = (100 - row.areaSlowPercent) / 100.0f;
    // The neighbours get the area percentage, not the stronger slow of the target.
    EXPECT_FLOAT_EQ(board->monsters[static_cast<size_t>(walkerNear)].speedFactor, area);
    EXPECT_FLOAT_EQ(board->monsters[static_cast<size_t>(batNear)].speedFactor, area);
    EXPECT_FLOAT_EQ(board->monsters[static_cast<size_t>(walkerFar)].speedFactor, 1.0f);
    EXPECT_FLOAT_EQ(board->monsters[static_cast<size_t>(slowedHarder)].speedFactor, 0.3f)
        << "a stronger brake's slow stays";

    // A first-level brake no longer overrides the slow of the second level.
    const int weak = AddTower(TOWER_BRAKE, 0);
    // AddTower may have picked the same site again. A shot finds its tower by cell, so the second
    // brake needs one of its own.
    board->towers[static_cast<size_t>(weak)].cell = board->towers[static_cast<size_t>(tower)].cell + 4;
    board->CreateProjectile(weak, target, board->monsterPositions[static_cast<size_t>(target)].cell,
                            board->towers[static_cast<size_t>(weak)].cell, false);
    board->projectiles.back().segment = 1;
    board->UpdateProjectiles();
    // The target still carries slowValue 1 from the first shot, which a brake of level 0 must not
    // replace, even though its own shot arrived.
    EXPECT_FLOAT_EQ(board->monsters[static_cast<size_t>(target)].speedFactor, (100 - row.slowPercent) / 100.0f);
}

TEST_F(HitRun, AKillingShotPaysTheRewardAndLeavesNoHitEffect)
{
    const int tower = AddTower(TOWER_SIMPLE, 0);
    const int target = AddMonster("m_goblin", 300, 300);
    // A second monster keeps the wave from ending with this kill, since a wave's last kill also
    // pays the wave's rest.
    AddMonster("m_goblin", 400, 300);
    // Taken after both monsters are added, because push_back may move the vector's contents.
    Monster& goblin = board->monsters[static_cast<size_t>(target)];
    // One point of life is left, so the shot is sure to kill.
    goblin.damage = goblin.life - 1;
    board->money = 100;
    board->hitEffects.clear();
    // Worked out before the shot, because the kill removes the goblin from the vector and this
    // reference no longer names it.
    const int reward = goblin.monsterType->reward + board->waveKillBonus;

    board->CreateProjectile(tower, target, board->monsterPositions[static_cast<size_t>(target)].cell,
                            board->towers[static_cast<size_t>(tower)].cell, false);
    board->projectiles.back().segment = 1;
    board->UpdateProjectiles();
    EXPECT_EQ(board->money, 100 + reward);
    EXPECT_EQ(board->monsters.size(), 1u);
    // The effects were emptied before the shot, so one found here would have come from the kill.
    EXPECT_TRUE(board->hitEffects.empty());
    EXPECT_TRUE(board->projectiles.empty());
}

TEST_F(HitRun, AShotOfASoldTowerFliesSlowlyAndHurtsNoOne)
{
    const int tower = AddTower(TOWER_SIMPLE, 0);
    const int site = board->towers[static_cast<size_t>(tower)].cell;
    // Far enough away that the shot is still in flight through the updates below.
    const int target = AddMonster("m_goblin", 600, 500);
    board->CreateProjectile(tower, target, board->monsterPositions[static_cast<size_t>(target)].cell, site, false);
    board->UpdateProjectiles();
    const float speed = static_cast<float>(board->towerTables.simple[0].projectileSpeed);
    // While the tower stands, one update moves its shot by the table's speed.
    EXPECT_FLOAT_EQ(board->projectiles.back().walk.straightDistance, speed);

    // A ground tower now stands on the sold tower's site: the shot is not its.
    board->SellTower(tower);
    // The shot still carries this cell as its source, so matching on the cell alone would hand it
    // to the new tower; the kind has to agree too.
    board->towers.push_back(Tower{.kind = TOWER_GROUND, .cell = site, .active = 1, .workStarted = 1});
    board->UpdateProjectiles();
    // Without its tower the shot goes on by a fixed 10 pixels an update instead of the table's
    // speed.
    EXPECT_FLOAT_EQ(board->projectiles.back().walk.straightDistance, speed + 10.0f);
    board->projectiles.back().segment = 1;
    // A distance beyond the end of any segment, so together with the last segment the next update
    // ends the flight.
    board->projectiles.back().walk.straightDistance = 1e6f;
    board->UpdateProjectiles();
    EXPECT_TRUE(board->projectiles.empty());
    EXPECT_EQ(Damage(target), 0);
}

TEST_F(HitRun, TowersFireOnlyAtTheMonstersTheirKindAims)
{
    struct Case {
        int kind;
        bool walker, flier;
    };
    // Each case states whether the kind shoots at walkers and at fliers. The aura shoots at
    // neither.
    for (const Case& c : {Case{TOWER_SIMPLE, true, true}, Case{TOWER_GROUND, true, false}, Case{TOWER_AIR, false, true},
                          Case{TOWER_BRAKE, true, true}, Case{TOWER_AURA, false, false}}) {
        SCOPED_TRACE(c.kind);
        board->towers.clear();
        board->projectiles.clear();
        for (const char* type : {"m_goblin", "m_bat"}) {
            // One monster at a time, so a shot can be put down to its type alone.
            board->monsters.clear();
            board->monsterPositions.clear();
            const int tower = AddTower(c.kind, 0);
            const int site = board->towers[static_cast<size_t>(tower)].cell;
            // The monster is placed on the road cell nearest to the site. If that were far off, a
            // silent tower would say nothing about what its kind aims at.
            ASSERT_LT(RoadDistance(site), 65.0f);
            AddMonster(type, static_cast<float>(board->CellCenterX(NearestRoadCell(site))),
                       static_cast<float>(board->CellCenterY(NearestRoadCell(site))));
            // The first shot may come as soon as the interval has passed.
            board->nowTick += 10;
            board->FireTowers();
            // The third letter tells m_goblin, the walker, from m_bat, the flier.
            const bool expected = type[2] == 'g' ? c.walker : c.flier;
            EXPECT_EQ(!board->projectiles.empty(), expected) << type;
            board->projectiles.clear();
            board->towers.clear();
        }
    }
}

namespace {

// Towers around an aura, built through the build bar and the map.
class AuraPlay : public BoardPlay {
protected:
    // The first level with auras, with money for two stone towers, an aura and its upgrade;
    // the sites of an aura and of two towers within its radius.
    std::vector<int> PlayAuraLevel()
    {
        PlayLevel(kLevel7);
        // The M key brings the money for the buildings, and it works as a debug key only once this
        // flag is set.
        app->debugKeysEnabled = true;
        Key('M');
        return AuraSiteAndTwoNeighbours();
    }

    // A free site for an aura and two free sites within its radius, the aura's first.
    std::vector<int> AuraSiteAndTwoNeighbours() const
    {
        // The wide distance band takes in sites far from the road as well, since an aura and its
        // neighbours need not reach it.
        const std::vector<int> free = FindSites(0, 1000, 400);
        for (const int candidate : free) {
            std::vector<int> sites{candidate};
            for (const int other : free) {
                // Column and row differences turned into pixels. Two cells across and one down is
                // hypot(50, 25) = 56 and counts as a neighbour; three across is 75 and does not.
                const float dx = static_cast<float>((other % Columns()) - (candidate % Columns())) * 25;
                const float dy = static_cast<float>((other / Columns()) - (candidate / Columns())) * 25;
                if (other != candidate && std::hypot(dx, dy) < 70 && sites.size() < 3)
                    sites.push_back(other);
            }
            if (sites.size() == 3)
                return sites;
        }
        // Callers check for three sites, so a map without such a group fails the test there.
        return {};
    }

    // Damage and range as the aura of `auraLevel` leaves a first-level stone tower, or as
    // the table alone gives it when `auraLevel` is -1.
    void ExpectStoneTower(int site, int auraLevel) const
    {
        const TowerLevelRow& base = board->towerTables.simple[0];
        const Tower& t = TowerOn(site);
        // Handled first, because -1 must not be used as an index into the aura table.
        if (auraLevel < 0) {
            EXPECT_EQ(t.damage, base.damage);
            EXPECT_EQ(t.fireInterval, base.fireInterval);
            EXPECT_EQ(t.range, base.range);
            EXPECT_EQ(t.splashDamage, base.splashDamage);
            EXPECT_FALSE(t.auraBoosted);
            return;
        }
        const AuraLevelRow& a = board->towerTables.aura[static_cast<size_t>(auraLevel)];
        // The product comes before the division, so whole-number rounding happens once: a base of
        // 7 with 20 percent gives 7 + 140 / 100 = 8. Boosts start from the table's value, never
        // from an already boosted one, which is what lets them be taken back without a remainder.
        EXPECT_EQ(t.damage, base.damage + base.damage * a.damageBoostPercent / 100);
        // An aura shortens the time between shots, so this share is subtracted.
        EXPECT_EQ(t.fireInterval, base.fireInterval - base.fireInterval * a.intervalCutPercent / 100);
        EXPECT_EQ(t.range, base.range + base.range * a.rangeBoostPercent / 100);
        EXPECT_TRUE(t.auraBoosted);
    }
};

} // namespace

TEST_F(AuraPlay, AuraBoostsAddUpOnBaseValuesAndAreTakenBackExactly)
{
    const std::vector<int> near = PlayAuraLevel();
    ASSERT_EQ(near.size(), 3u);
    const int aura = near[0];
    const int first = near[1];
    const int second = near[2];
    const auto expectBase = [&](int site) { ExpectStoneTower(site, -1); };
    const auto expectBoost = [&](int site, int auraLevel) { ExpectStoneTower(site, auraLevel); };

    // The first tower stands before the aura is built, so it gets its boost at the moment the aura
    // is finished.
    PlaceTower(TOWER_SIMPLE, first);
    ASSERT_TRUE(RunUntilBuilt(first));
    expectBase(first);
    PlaceTower(TOWER_AURA, aura);
    ASSERT_TRUE(RunUntilBuilt(aura));
    {
        SCOPED_TRACE("aura built");
        expectBoost(first, 0);
    }

    // The second tower is finished while the aura is being upgraded: the aura gives it nothing
    // then, and takes nothing from it.
    PlaceTower(TOWER_SIMPLE, second);
    // The upgrade is ordered only once a builder is at work on the second tower, so that this
    // tower is finished while the aura's own order is still waiting.
    ASSERT_TRUE(RunUntil([&] { return TowerOn(second).workStarted != 0; }, 3000));
    SelectTower(aura);
    Click(kUpgradeX, kUpgradeY);
    ASSERT_TRUE(TowerOn(aura).upgradeOrdered);
    ASSERT_TRUE(RunUntilBuilt(second));
    {
        SCOPED_TRACE("second built during the aura's order");
        expectBase(second);
        // An order alone takes nothing away: the first tower keeps its boost until the builder
        // reaches the aura.
        expectBoost(first, 0);
    }
    // Work starting on the aura is the moment its boost is withdrawn. The second tower never had
    // one, so it must stay at its base values and not fall below them.
    ASSERT_TRUE(RunUntil([&] { return TowerOn(aura).workStarted != 0; }, 3000));
    {
        SCOPED_TRACE("the aura's builder arrived");
        expectBase(first);
        expectBase(second);
    }
    // The finished upgrade boosts both towers with the aura's second row, including the one it had
    // passed over.
    ASSERT_TRUE(RunUntilBuilt(aura));
    {
        SCOPED_TRACE("aura upgraded");
        expectBoost(first, 1);
        expectBoost(second, 1);
    }

    SelectTower(aura);
    Click(kSellX, kSellY);
    // The sale has removed the aura at once, so the boosts must be gone without a further update.
    ASSERT_LT(TowerAt(aura), 0);
    SCOPED_TRACE("aura sold");
    expectBase(first);
    expectBase(second);
}

TEST_F(AuraPlay, AContinuedGameTakesBackExactlyTheAuraBoostsItWasSavedWith)
{
    // Saved games belong to a user, so one with a slot is chosen before SaveGame.
    app->userSlots["Tester"] = 3;
    app->currentUser = "Tester";
    const std::vector<int> near = PlayAuraLevel();
    ASSERT_EQ(near.size(), 3u);
    const int aura = near[0];
    const int stone = near[1];
    PlaceTower(TOWER_SIMPLE, stone);
    ASSERT_TRUE(RunUntilBuilt(stone));
    PlaceTower(TOWER_AURA, aura);
    ASSERT_TRUE(RunUntilBuilt(aura));
    ExpectStoneTower(stone, 0);

    board->SaveGame();
    board->SetInGame(false);
    ASSERT_TRUE(board->LoadGame(false)) << Log();
    // The same last steps as in StartLevel: a loaded game does not run until the Board is focused,
    // unpaused and in game.
    app->FocusBoard(true);
    app->SetGamePaused(false);
    board->SetInGame(true);
    {
        SCOPED_TRACE("continued");
        // The boost must be there once. Adding it again on top of saved, already boosted values
        // would turn a base of 10 with 20 percent into 14 instead of 12.
        ExpectStoneTower(stone, 0);
    }
    SelectTower(aura);
    Click(kUpgradeX, kUpgradeY);
    ASSERT_TRUE(TowerOn(aura).upgradeOrdered);
    ASSERT_TRUE(RunUntilBuilt(aura));
    {
        SCOPED_TRACE("the aura upgraded: its old boost taken back, the new one given");
        ExpectStoneTower(stone, 1);
    }
    SelectTower(aura);
    Click(kSellX, kSellY);
    ASSERT_LT(TowerAt(aura), 0);
    SCOPED_TRACE("the aura sold");
    // Any boost counted twice or lost while saving and loading would show here as a difference
    // from the table.
    ExpectStoneTower(stone, -1);
}

TEST_F(BoardPlay, ThePanelSellsOnlyTheTowerOnTheSelectedCell)
{
    PlayLevel(kLevel1);
    const std::vector<int> sites = FindSites(35, 65, 2);
    PlaceTower(TOWER_SIMPLE, sites[0]);
    ASSERT_TRUE(RunUntilBuilt(sites[0]));

    // Armed with no tower on the selected cell: nothing is sold, the panel is reset.
    board->towerSelected = 1;
    // The index names the real tower but the cell does not, so this shows that the cell decides
    // what is sold.
    board->selectedTowerIndex = 0;
    board->selectedTowerCell = 0;
    board->sellArmed = 1;
    board->upgradeArmed = 1;
    const int money = board->money;
    board->ResetTowerPanel();
    EXPECT_EQ(board->money, money);
    EXPECT_EQ(board->towers.size(), 1u);
    EXPECT_EQ(board->selectedTowerIndex, -1);
    EXPECT_FALSE(board->towerSelected);
    EXPECT_FALSE(board->upgradeArmed) << "the next selection starts disarmed";

    // A waiting order cancelled before the selected tower keeps the selection on that tower.
    PlaceTower(TOWER_SIMPLE, sites[1]);
    // Puts the waiting order at index 0, ahead of the built tower. Cancelling it then moves the
    // selected tower from index 1 to 0, and the selection has to follow.
    std::swap(board->towers[0], board->towers[1]);
    board->selectedTowerIndex = 1;
    board->selectedTowerCell = sites[0];
    board->towerSelected = 1;
    // Read after the second tower was paid for, so the refund should add exactly its price.
    const int beforeCancel = board->money;
    // A right click on the map cancels the waiting order.
    Click(kMapX, kMapY, true);
    EXPECT_EQ(board->money, beforeCancel + board->GetTowerPrice(TOWER_SIMPLE, 0)) << "the waiting order is refunded";
    ASSERT_EQ(board->towers.size(), 1u);
    EXPECT_EQ(board->selectedTowerIndex, 0);
    EXPECT_EQ(board->towers[0].cell, sites[0]);
    // The cancelled site is free on the map again.
    EXPECT_EQ(CellCode(sites[1]), 0);
}

TEST_F(BoardPlay, ADragEndedWithoutPlacingPaysNothingAndShowsTheCursorAgain)
{
    PlayLevel(kLevel1);
    const int money = board->money;
    // Choosing a second icon swaps the tower on the mouse; neither click costs anything, because
    // money is taken when a tower is placed.
    Click(IconX(TOWER_SIMPLE), kIconY);
    Click(IconX(TOWER_GROUND), kIconY);
    EXPECT_FALSE(CursorVisible());
    // A refused site in the map's corner only sounds the alarm; the tower stays on the mouse.
    Hover(10, 10);
    // Empties the list of sounds started so far, so the alarm found below belongs to the refused
    // click.
    driver->TakeStartedSounds();
    Click(10, 10);
    const std::vector<int> sounds = driver->TakeStartedSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), SOUND_ALARM), sounds.end());
    EXPECT_EQ(board->draggedTowerKind, TOWER_GROUND);
    EXPECT_TRUE(board->towers.empty());
    Key(KEYCODE_ESCAPE);
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(board->money, money);
    EXPECT_EQ(board->draggedTowerKind, 0);
}

TEST_F(BoardPlay, ABuilderThatCannotReachTheSiteIsNeverChosen)
{
    PlayLevel(kLevel1);
    // With the first hero walled in, another one has to be there to take the order.
    ASSERT_GE(board->heroes.size(), 2u);
    // The first hero's home is walled in.
    const int home = board->heroes[0].homeCell;
    const int columns = Columns();
    // All eight neighbours are blocked, so no diagonal step leads out either.
    for (const int cell : {home - columns - 1, home - columns, home - columns + 1, home - 1, home + 1,
                           home + columns - 1, home + columns, home + columns + 1})
        if (cell >= 0 && cell < static_cast<int>(app->levelMap.cellTypes.size()))
            app->levelMap.cellTypes[static_cast<size_t>(cell)] = 1;
    // Searched after the walls are set, so the site is not one of the blocked cells.
    const int site = FindSites(35, 65, 1).at(0);
    PlaceTower(TOWER_SIMPLE, site);
    // A hero without a path must not be treated as one whose path has length zero, which would win
    // any comparison.
    EXPECT_NE(board->selectedHero, 0) << "an unreachable site is not the nearest";
    ASSERT_GE(board->selectedHero, 0);
    EXPECT_TRUE(RunUntilBuilt(site));
}

TEST_F(BoardPlay, WithoutHeroesTheOrderWaitsInTheQueue)
{
    PlayLevel(kLevel1);
    board->heroes.clear();
    const int site = FindSites(35, 65, 1).at(0);
    PlaceTower(TOWER_SIMPLE, site);
    // The order is kept with its site as the target, although nobody can take it.
    ASSERT_EQ(board->heroJobs.size(), 1u);
    EXPECT_EQ(board->heroJobs[0].target, site);
    EXPECT_EQ(board->actionMode, 0);
    // Updates with an empty hero list have to pass without work starting.
    driver->Step(100, true);
    EXPECT_FALSE(TowerOn(site).workStarted);
}

TEST_F(BoardPlay, ATowerWithoutItsPictureIsInvisibleButFires)
{
    PlayLevel(kLevel1);
    // The first level's picture of the simple tower is missing.
    app->cachedImages[20] = nullptr;
    // A site clear of the HUD's wave text under the clock, so that only the tower could show.
    const std::vector<int> sites = FindSites(35, 65, 12);
    const auto clear = std::find_if(sites.begin(), sites.end(), [&](int cell) {
        // Keeps rows 7 to 19, whose top edges lie between 175 and 475 pixels.
        const int row = cell / Columns();
        return row * 25 > 160 && row * 25 < 480;
    });
    ASSERT_NE(clear, sites.end());
    const int site = *clear;
    PlaceTower(TOWER_SIMPLE, site);
    ASSERT_TRUE(RunUntilBuilt(site));
    // A builder still beside the site would be drawn into the compared pixels.
    ASSERT_TRUE(RunUntilHeroesHome()) << "the heroes went home";
    const int x = (site % Columns()) * 25;
    const int y = (site / Columns()) * 25;
    // A site covers two by two cells, so this is its middle, where a visible tower would be picked
    // up by the mouse.
    Hover(x + 25, y + 25);
    const MemoryImage& frame = driver->Draw();
    int changed = 0;
    // The strip above the site, 50 by 26 = 1300 pixels, is where a tower's picture would rise. It
    // is compared with the bare background, and fewer than 20 differing pixels pass as no tower.
    for (int py = y - 30; py < y - 4; ++py)
        for (int px = x; px < x + 50; ++px) {
            const Color a = frame.GetPixel(px, py);
            const Color b = app->levelMap.background->GetPixel(px, py);
            changed += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    EXPECT_LT(changed, 20) << "nothing stands above the plate";
    EXPECT_EQ(board->hoveredTowerIndex, -1) << "and it cannot be selected";
    // Firing must depend on the tower's figures alone and not on its picture.
    EXPECT_TRUE(RunUntil(
        [&] {
            return std::any_of(board->projectiles.begin(), board->projectiles.end(),
                               [&](const Projectile& shot) { return shot.sourceCell == site; });
        },
        30000));
}

TEST_F(BoardPlay, TheConstructionStripEndsOnItsLastCel)
{
    PlayLevel(kLevel1);
    const int site = FindSites(35, 65, 1).at(0);
    PlaceTower(TOWER_SIMPLE, site);
    ASSERT_TRUE(RunUntil([&] { return TowerOn(site).workStarted != 0; }, 3000));
    const int x = (site % Columns()) * 25;
    const int y = (site / Columns()) * 25;
    // Sets the elapsed work by hand and draws without running an update, so two pictures can
    // differ only through that number.
    const auto drawSite = [&](int elapsed) {
        board->towers[static_cast<size_t>(TowerAt(site))].workElapsed = elapsed;
        const MemoryImage& frame = driver->Draw();
        std::vector<Color> pixels;
        for (int py = y - 30; py < y + 40; ++py)
            for (int px = x; px < x + 50; ++px)
                pixels.push_back(frame.GetPixel(px, py));
        return pixels;
    };
    // Work done to the full time still shows the strip's last cel.
    const std::vector<Color> last = drawSite(app->buildDuration - 1);
    // At the full duration a cel number taken in proportion to the elapsed time would lie one past
    // the strip, so it has to be held at the last cel.
    EXPECT_TRUE(drawSite(app->buildDuration) == last);
}

TEST_F(TowerRun, TheHeroSpeedUpGrowsTheWholeDistanceWalkedOnASegment)
{
    StartLevel(kLevel1);
    RunThroughIntro();
    struct Case {
        float speedUp;
        int movingUpdates;
    };
    // (0 + 2) x 2 = 4, (4 + 2) x 2 = 12, (12 + 2) x 2 = 28: three updates; 13 without the bonus.
    for (const Case& c : {Case{0.0f, 13}, Case{1.0f, 3}}) {
        SCOPED_TRACE(c.speedUp);
        // The bonus multiplies the distance walked so far and not just the step. Doubling only the
        // step would give 4 pixels an update and take 7 updates for the 25 pixels between two
        // cells.
        board->timedBonuses[TIMED_SPEED_UP_HERO].value = c.speedUp;
        Hero& hero = board->heroes[0];
        const int from = FindSites(35, 65, 1).at(0);
        hero.currentCell = from;
        hero.walk = CurveWalk{};
        hero.walk.posX = static_cast<float>(board->CellCenterX(from));
        hero.walk.posY = static_cast<float>(board->CellCenterY(from));
        // Not carried into the sums above: the first update starts the segment again from 0.
        hero.walk.straightDistance = 1.0f;
        hero.segment = 0;
        const std::vector<int32_t> path{from, from + 1};
        hero.path = path;
        int updates = 0;
        // Arriving ends the walk; the heroes are then sent home.
        while (board->heroes[0].path == path && updates < 100) {
            board->UpdateHeroes();
            ++updates;
        }
        // The first update starts the segment and moves, the last one only arrives.
        EXPECT_EQ(updates - 1, c.movingUpdates);
        // The hero has to stand on the next cell, so the loop did not end merely because the path
        // was replaced.
        EXPECT_EQ(board->heroes[0].currentCell, from + 1);
    }
}

TEST_F(BoardPlay, TheHeroSpeedUpHalvesTheConstructionTime)
{
    PlayLevel(kLevel1);
    const int site = FindSites(35, 65, 1).at(0);
    PlaceTower(TOWER_SIMPLE, site);
    ASSERT_TRUE(RunUntil([&] { return TowerOn(site).workStarted != 0; }, 3000));
    // Given once work has begun, so the builder's walk is not part of the measurement. It lasts
    // 10000 ms, longer than the whole construction.
    board->timedBonuses[TIMED_SPEED_UP_HERO] = TimedBonus{1.0f, board->nowTick, 10000};
    const uint32_t start = static_cast<uint32_t>(TowerOn(site).workStartTick);
    // At 10 ms an update the limit of 400 would let construction at normal speed finish as well,
    // so it is the bounds below that prove the halving.
    ASSERT_TRUE(RunUntilBuilt(site, 400));
    const uint32_t took = board->nowTick - start;
    // More than 3500 ms of work, seen on a tenth update: 1750 ms of real time and at most 100 more.
    EXPECT_GT(took, 1750u);
    EXPECT_LE(took, 1850u);
}
