#include "BoardPlay.h"

#include "battlefield/TowerRows.h"

#include <cmath>
#include <map>
#include <set>

using namespace Sexy;

namespace {

// A monster as an update left it.
struct MonsterSeen {
    int damage = 0;
    int life = 0;
    float speedFactor = 1;
    uint32_t slowEndTick = 0;
    int slowValue = 0;
    float x = 0;
    float y = 0;
    bool typeFlies = false;
    bool fliesForTowers = false; // its kind flies or it is lifted off the road
    const MonsterType* type = nullptr;
};

// The monsters by serial, which stays with a monster while others come and go.
using MonstersSeen = std::map<int32_t, MonsterSeen>;

// One update in which a shot of the watched tower reached a monster.
struct Arrival {
    int32_t target = 0;
    bool killed = false;
    MonstersSeen before;
    MonstersSeen after;
    int moneyBefore = 0, moneyAfter = 0;
    int scoreBefore = 0, scoreAfter = 0;
    int healthBefore = 0, healthAfter = 0;
    int killBonusBefore = 0;
};

float Distance(const MonsterSeen& a, const MonsterSeen& b, float lowered = 0)
{
    return std::hypot(a.x - b.x, a.y - b.y - lowered);
}

// The game played with one watched tower, whose shots are followed to the monsters they reach.
class ShotPlay : public BoardPlay {
protected:
    MonstersSeen SeeMonsters() const
    {
        MonstersSeen seen;
        const size_t count = std::min(board->monsters.size(), board->monsterPositions.size());
        for (size_t i = 0; i < count; ++i) {
            const Monster& m = board->monsters[i];
            const MonsterPosition& p = board->monsterPositions[i];
            const bool flies = m.monsterType != nullptr && m.monsterType->flying;
            seen[m.serial] = {m.damage, m.life, m.speedFactor, m.slowEndTick,        m.slowValue,
                              p.x,      p.y,    flies,         flies || m.lift != 0, m.monsterType};
        }
        return seen;
    }

    // The serials aimed at by the shots of the tower on `site`, one entry per shot.
    std::multiset<int32_t> AimedFrom(int site) const
    {
        std::multiset<int32_t> aimed;
        for (const Projectile& shot : board->projectiles)
            if (!shot.chained && shot.sourceCell == site && shot.target >= 0 &&
                shot.target < static_cast<int>(board->monsters.size()))
                aimed.insert(board->monsters[static_cast<size_t>(shot.target)].serial);
        return aimed;
    }

    // Plays on until a shot of the tower on `site` reaches a monster and `wanted` takes that
    // update, buying towers of `defenceKind` on `defence` whenever the money allows; false
    // when no such update came within `limit` updates.
    bool RunUntilArrival(int site, const std::function<bool(const Arrival&)>& wanted, int defenceKind,
                         const std::vector<int>& defence, int limit)
    {
        size_t placed = 0;
        for (int update = 0; update < limit; ++update) {
            if (board->levelLostTick != 0 || board->levelWonTick != 0)
                return false;
            if (update % 10 == 0 && placed < defence.size() && board->money >= board->GetTowerPrice(defenceKind, 0)) {
                PlaceTower(defenceKind, defence[placed]);
                ++placed;
            }
            Arrival seen;
            const std::multiset<int32_t> aimed = AimedFrom(site);
            const int damage = TowerOn(site).damage;
            seen.before = SeeMonsters();
            seen.moneyBefore = board->money;
            seen.scoreBefore = board->score;
            seen.healthBefore = board->health;
            seen.killBonusBefore = board->waveKillBonus;
            driver->Step(1, false);
            seen.after = SeeMonsters();
            seen.moneyAfter = board->money;
            seen.scoreAfter = board->score;
            seen.healthAfter = board->health;
            const std::multiset<int32_t> left = AimedFrom(site);
            for (const int32_t target : std::set<int32_t>(aimed.begin(), aimed.end())) {
                if (left.count(target) >= aimed.count(target) || seen.before.count(target) == 0)
                    continue;
                const auto after = seen.after.find(target);
                seen.target = target;
                seen.killed = after == seen.after.end();
                // A shot that lost its target to the village arrived nowhere.
                if (seen.killed ? seen.healthAfter != seen.healthBefore
                                : after->second.damage - seen.before[target].damage != damage)
                    continue;
                if (wanted(seen))
                    return true;
                break;
            }
        }
        return false;
    }

    // Starts `level` with a built tower of `kind` on the first of `count` free sites near the road;
    // the other sites are left for the road's defence.
    std::vector<int> PlayWithTowerBuilt(int level, int kind, size_t count)
    {
        PlayLevel(level);
        const std::vector<int> sites = FindSites(35, 65, count);
        if (sites.empty())
            return sites;
        PlaceTower(kind, sites[0]);
        EXPECT_TRUE(RunUntilBuilt(sites[0]));
        return sites;
    }

    std::vector<int> Defence(const std::vector<int>& sites) const { return {sites.begin() + 1, sites.end()}; }
};

} // namespace

TEST_F(ShotPlay, AKillByAShotPaysTheMonstersRewardIntoTheMoneyAndTheScore)
{
    const std::vector<int> sites = PlayWithTowerBuilt(kLevel1, TOWER_SIMPLE, 1);
    ASSERT_FALSE(sites.empty());
    const int site = sites[0];
    int kills = 0;
    ASSERT_TRUE(RunUntilArrival(
        site,
        [&](const Arrival& a) {
            // The wave's last kill also pays the wave's rest.
            if (!a.killed || a.after.empty())
                return false;
            const int reward = a.before.at(a.target).type->reward + a.killBonusBefore;
            EXPECT_EQ(a.moneyAfter - a.moneyBefore, reward);
            EXPECT_EQ(a.scoreAfter - a.scoreBefore, reward);
            EXPECT_EQ(a.healthAfter, a.healthBefore);
            return ++kills == 3;
        },
        TOWER_SIMPLE, {}, 100000));
}

TEST_F(ShotPlay, AGroundShotSplashesTheWalkersAroundItsTarget)
{
    const std::vector<int> sites = PlayWithTowerBuilt(kLevel1, TOWER_GROUND, 6);
    ASSERT_FALSE(sites.empty());
    const int site = sites[0];
    const TowerLevelRow& row = board->towerTables.ground[0];
    ASSERT_GT(row.splashDamage, 0);
    bool splashed = false;
    bool spared = false;
    ASSERT_TRUE(RunUntilArrival(
        site,
        [&](const Arrival& a) {
            if (a.killed)
                return false;
            const MonsterSeen& target = a.after.at(a.target);
            for (const auto& [serial, before] : a.before) {
                if (serial == a.target || a.after.count(serial) == 0)
                    continue;
                const MonsterSeen& other = a.after.at(serial);
                const bool inside = !other.fliesForTowers && Distance(other, target) < row.splashRadius;
                EXPECT_EQ(other.damage - before.damage, inside ? row.splashDamage : 0)
                    << "at " << Distance(other, target) << " px";
                (inside ? splashed : spared) = true;
            }
            return splashed && spared;
        },
        TOWER_GROUND, Defence(sites), 100000))
        << "a walker within the splash and one beyond it";
}

TEST_F(ShotPlay, ALightningShotJumpsOnlyToFliersWithinReachWithFallingShares)
{
    const std::vector<int> sites = PlayWithTowerBuilt(kLevel3, TOWER_AIR, 8);
    ASSERT_FALSE(sites.empty());
    const int site = sites[0];
    const TowerLevelRow& row = board->towerTables.air[0];
    const int chain = row.splashDamage;
    ASSERT_GT(chain, 0);
    // Ground towers hold the road and leave the bats to the lightning.
    ASSERT_TRUE(RunUntilArrival(
        site,
        [&](const Arrival& a) {
            if (a.killed || !a.after.at(a.target).fliesForTowers)
                return false;
            // The monster that took each jump's share, in the order of the jumps.
            std::vector<int32_t> links{a.target};
            for (int n = 1; n < 5; ++n) {
                const int share = static_cast<int>(static_cast<float>(chain) * static_cast<float>(5 - n) * 0.25f);
                for (const auto& [serial, before] : a.before)
                    if (serial != a.target && a.after.count(serial) != 0 &&
                        a.after.at(serial).damage - before.damage == share)
                        links.push_back(serial);
                if (links.size() == static_cast<size_t>(n))
                    break;
            }
            int hurt = 0;
            for (const auto& [serial, before] : a.before)
                if (serial != a.target && a.after.count(serial) != 0 && a.after.at(serial).damage != before.damage)
                    ++hurt;
            EXPECT_EQ(static_cast<size_t>(hurt), links.size() - 1) << "every other monster is spared";
            for (size_t n = 1; n < links.size(); ++n) {
                const MonsterSeen& link = a.after.at(links[n]);
                EXPECT_TRUE(link.fliesForTowers) << "jump " << n;
                EXPECT_LT(Distance(link, a.after.at(links[n - 1])), row.splashRadius) << "jump " << n;
            }
            // A chain shorter than five ends where no other flier is within reach.
            if (links.size() < 5) {
                const MonsterSeen& last = a.after.at(links.back());
                for (const auto& [serial, other] : a.after) {
                    const bool linked = std::find(links.begin(), links.end(), serial) != links.end();
                    EXPECT_TRUE(linked || !other.fliesForTowers || Distance(other, last) >= row.splashRadius);
                }
            }
            return links.size() >= 2;
        },
        TOWER_GROUND, Defence(sites), 100000))
        << "a bat struck and the lightning jumping on";
}

TEST_F(ShotPlay, ABrakeShotSlowsItsTargetAndTheMonstersAroundIt)
{
    const std::vector<int> sites = PlayWithTowerBuilt(kLevel5, TOWER_BRAKE, 6);
    ASSERT_FALSE(sites.empty());
    const int site = sites[0];
    // The first level slows only its target: the second also slows the monsters around it.
    SelectTower(site);
    Click(kUpgradeX, kUpgradeY);
    ASSERT_TRUE(TowerOn(site).upgradeOrdered);
    ASSERT_TRUE(RunUntilBuilt(site));
    ASSERT_EQ(TowerOn(site).level, 1);
    const BrakeLevelRow& row = board->towerTables.brake[1];
    ASSERT_GT(row.areaSlowPercent, 0);
    const float slowed = static_cast<float>(100 - row.slowPercent) / 100.0f;
    const float areaSlowed = static_cast<float>(100 - row.areaSlowPercent) / 100.0f;
    bool slowedAround = false;
    bool sparedClose = false; // a walker near the target, but not near the point the slow aims at
    ASSERT_TRUE(RunUntilArrival(
        site,
        [&](const Arrival& a) {
            if (a.killed)
                return false;
            const uint32_t now = board->nowTick;
            const MonsterSeen& target = a.after.at(a.target);
            EXPECT_FLOAT_EQ(target.speedFactor, slowed);
            EXPECT_EQ(target.slowEndTick, now + static_cast<uint32_t>(row.slowDurationMs));
            for (const auto& [serial, before] : a.before) {
                if (serial == a.target || a.after.count(serial) == 0)
                    continue;
                const MonsterSeen& other = a.after.at(serial);
                // Measured from a point 30 pixels above a walker, as the area slow aims.
                const bool inside = before.slowValue <= 1 &&
                                    Distance(other, target, other.typeFlies ? 0.0f : 30.0f) < row.areaSlowRadius;
                const bool newlySlowed = other.slowEndTick == now + static_cast<uint32_t>(row.areaSlowDurationMs);
                EXPECT_EQ(newlySlowed, inside);
                if (inside) {
                    EXPECT_FLOAT_EQ(other.speedFactor, areaSlowed);
                }
                slowedAround = slowedAround || inside;
                sparedClose = sparedClose || (!inside && Distance(other, target) < row.areaSlowRadius);
            }
            return slowedAround && sparedClose;
        },
        TOWER_SIMPLE, Defence(sites), 100000))
        << "a monster slowed beside the target, and one spared close by";
}
