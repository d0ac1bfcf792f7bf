/*
 * Plays a level from the first wave to the last without input or chance. The constructor turns the
 * compiled map into a road of joined segments and a list of two-by-two building sites; Run then
 * alternates Spend, which turns money into towers and upgrades, and PlayWave, which moves monsters
 * and lets towers fire in fixed time steps. Rewards flow back into the money for the next Spend.
 * Towers, occupied cells and counters last for the whole game, so a Model is good for one Run.
 */
#include "BalanceModel.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace media_test {
namespace {

constexpr int kCell = 25;
// Movement and cooldowns advance only in these steps, so a firing interval is in effect rounded
// up: 0.12 s lets a tower fire every third step.
constexpr double kStep = 0.05; // seconds

struct Point {
    double x, y;
};

// A block of two by two cells: cell is the index of its top left one, centre the corner that all
// four share.
struct Site {
    int cell;
    Point centre;
};

// site indexes sites_ and level indexes the rows of kinds[kind]. A tower is ready once cooldown is
// zero or less.
struct Tower {
    int kind, level, site;
    Point centre;
    double cooldown = 0;
};

// type points into the wave being played, so a Walker must not outlive it. done covers both ends,
// killed and leaked.
struct Walker {
    const ModelMonster* type;
    double life;
    double distance = 0;
    Point position{0, 0};
    bool released = false, done = false;
};

class Model {
public:
    explicit Model(const ModelLevel& level) : level_(level)
    {
        const int columns = level.map.width / kCell;
        for (int cell : level.map.road)
            road_.push_back({(cell % columns) * kCell + kCell / 2.0, (cell / columns) * kCell + kCell / 2.0});
        // length_[i] is the road length up to the end of segment i, so it has one entry fewer than
        // road_: three points 25 apart give 25 and 50.
        for (size_t i = 1; i < road_.size(); ++i)
            length_.push_back((length_.empty() ? 0 : length_.back()) +
                              std::hypot(road_[i].x - road_[i - 1].x, road_[i].y - road_[i - 1].y));
        const int rows = level.map.height / kCell;
        std::vector<bool> taken(level.map.cells.size(), false);
        // The bounds are tested before the cell is read, and cell 0 itself never counts as free.
        auto free = [&](int c, int r) {
            return c >= 0 && r >= 0 && c < columns && r < rows && r * columns + c > 0 &&
                   level.map.cells[r * columns + c] == 0;
        };
        // Neighbouring sites overlap on purpose; taken_ later rules out those that clash. With 32
        // columns, c = 3 and r = 2 give cell 67 and centre (100, 75).
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c)
                if (free(c, r) && free(c + 1, r) && free(c, r + 1) && free(c + 1, r + 1))
                    sites_.push_back({r * columns + c, {(c + 1.0) * kCell, (r + 1.0) * kCell}});
        taken_.assign(level.map.cells.size(), false);
        columns_ = columns;
        // Weighs each kind by the share of all monster life it can hit: 300 ground and 100 flying
        // give 1, 0.75 and 0.25. The floor of 1.0 keeps a level without monsters from dividing by
        // zero.
        double air = 0, ground = 0;
        for (const auto& w : level.waves)
            for (const auto& m : w.monsters)
                (m.flying ? air : ground) += m.life;
        share_[0] = 1;
        share_[1] = ground / std::max(1.0, air + ground);
        share_[2] = air / std::max(1.0, air + ground);
    }

    ModelResult Run()
    {
        money_ = level_.startMoney;
        health_ = level_.health;
        int played = 0;
        for (const auto& wave : level_.waves) {
            Spend();
            PlayWave(wave);
            ++played;
            if (health_ <= 0)
                break;
        }
        return {health_, built_, upgrades_, leaked_, played};
    }

private:
    Point PositionAt(double d) const
    {
        if (road_.size() < 2)
            return road_.empty() ? Point{0, 0} : road_[0];
        // Finds the first segment that ends at or after d, then interpolates: with lengths 25 and
        // 50, d = 30 lies 0.2 into the second. A distance past the end yields the last road point.
        size_t i = std::lower_bound(length_.begin(), length_.end(), d) - length_.begin();
        i = std::min(i, length_.size() - 1);
        const double start = i == 0 ? 0 : length_[i - 1];
        const double t = std::clamp((d - start) / std::max(1e-9, length_[i] - start), 0.0, 1.0);
        return {road_[i].x + (road_[i + 1].x - road_[i].x) * t, road_[i].y + (road_[i + 1].y - road_[i].y) * t};
    }

    double SiteCoverage(int site, int range)
    {
        const auto key = std::make_pair(site, range);
        auto it = coverage_.find(key);
        // Road and sites stay fixed after construction, so a cached value never goes stale while
        // Spend asks for it again and again.
        if (it != coverage_.end())
            return it->second;
        return coverage_[key] = Coverage(sites_[site].centre, range);
    }

    double Coverage(Point centre, int range) const
    {
        double seen = 0;
        // Samples the road every 5 units, each sample in range counting for 5. Needs a road of at
        // least two points, or length_ is empty.
        for (double d = 0; d < length_.back(); d += 5) {
            const Point p = PositionAt(d);
            if (std::hypot(p.x - centre.x, p.y - centre.y) <= range)
                seen += 5;
        }
        return seen;
    }

    double Dps(int kind, int level) const
    {
        const auto& row = level_.kinds[kind][level];
        return row.damage * 1000.0 / row.intervalMs;
    }

    bool SiteFree(const Site& s) const
    {
        for (int d : {0, 1, columns_, columns_ + 1})
            if (taken_[s.cell + d])
                return false;
        return true;
    }

    // Buys the action with the most added damage on the road per coin until money runs short.
    void Spend()
    {
        for (;;) {
            // Starting at zero with strict comparisons means that a purchase without gain is never
            // made, and that on a tie the earlier candidate wins, a new tower before an upgrade.
            double bestValue = 0;
            int bestTower = -1, bestSite = -1, bestKind = -1, bestPrice = 0;
            for (int k = 0; k < 3; ++k) {
                if (level_.kinds[k].empty())
                    continue;
                const auto& first = level_.kinds[k][0];
                if (first.price > money_)
                    continue;
                for (size_t s = 0; s < sites_.size(); ++s) {
                    if (!SiteFree(sites_[s]))
                        continue;
                    // A coverage of 200, 40 damage per second, a share of 0.75 and a price of 100
                    // give 60.
                    const double value =
                        SiteCoverage(static_cast<int>(s), first.range) * Dps(k, 0) * share_[k] / first.price;
                    if (value > bestValue)
                        bestValue = value, bestSite = static_cast<int>(s), bestKind = k, bestTower = -1,
                        bestPrice = first.price;
                }
            }
            for (size_t t = 0; t < towers_.size(); ++t) {
                const auto& tower = towers_[t];
                if (tower.level + 1 >= static_cast<int>(level_.kinds[tower.kind].size()))
                    continue;
                const auto& next = level_.kinds[tower.kind][tower.level + 1];
                if (next.price > money_)
                    continue;
                // Only the increase counts: 200 * 60 after the upgrade less 180 * 40 before it is
                // a gain of 4800.
                const double gain = SiteCoverage(tower.site, next.range) * Dps(tower.kind, tower.level + 1) -
                                    SiteCoverage(tower.site, level_.kinds[tower.kind][tower.level].range) *
                                        Dps(tower.kind, tower.level);
                const double value = gain * share_[tower.kind] / next.price;
                if (value > bestValue)
                    bestValue = value, bestTower = static_cast<int>(t), bestSite = -1, bestPrice = next.price;
            }
            if (bestValue <= 0)
                return;
            money_ -= bestPrice;
            if (bestTower >= 0) {
                ++towers_[bestTower].level;
                ++upgrades_;
            } else {
                const auto& s = sites_[bestSite];
                for (int d : {0, 1, columns_, columns_ + 1})
                    taken_[s.cell + d] = true;
                towers_.push_back({bestKind, 0, bestSite, s.centre});
                ++built_;
            }
        }
    }

    void PlayWave(const ModelWave& wave)
    {
        std::vector<Walker> walkers;
        int fastSoFar = 0;
        for (const auto& m : wave.monsters) {
            double life = m.life;
            const bool fast = m.name.find("fast") != std::string::npos || m.name.find("runner") != std::string::npos;
            // Each further fast monster of the wave is tougher: the first has its plain life, the
            // second 1.1 times, the third 1.2 times.
            if (fast)
                life *= 1 + 0.1 * fastSoFar++;
            walkers.push_back({&m, life});
        }
        // Whole coins only: 100 for 7 monsters is 14 per kill, and the 2 left over are paid after
        // the wave. The share of a leaked monster is not paid.
        const int perKill = wave.monsters.empty() ? 0 : wave.money / static_cast<int>(wave.monsters.size());
        double nextRelease = 0, now = 0;
        size_t released = 0;
        const double end = length_.back();
        for (;;) {
            if (released < walkers.size() && now >= nextRelease) {
                walkers[released++].released = true;
                nextRelease = now + level_.releaseMs / 1000.0;
            }
            // Monsters still waiting for release keep the wave going even when the road is empty
            // for a moment.
            bool anyAlive = released < walkers.size();
            for (auto& w : walkers) {
                if (!w.released || w.done)
                    continue;
                anyAlive = true;
                w.distance += w.type->speed * 10.0 * kStep;
                w.position = PositionAt(w.distance);
                // Leaks are settled before the towers fire, so a monster that reaches the end in
                // this step can no longer be shot.
                if (w.distance >= end) {
                    w.done = true;
                    health_ -= w.type->villageDamage;
                    ++leaked_;
                }
            }
            // Towers fire in the order they were bought, and each sees the kills of those before
            // it, so no shot goes to a monster already dead.
            for (auto& t : towers_) {
                t.cooldown -= kStep;
                if (t.cooldown > 0)
                    continue;
                const auto& row = level_.kinds[t.kind][t.level];
                Walker* target = nullptr;
                for (auto& w : walkers) {
                    if (!w.released || w.done)
                        continue;
                    if ((t.kind == 1 && w.type->flying) || (t.kind == 2 && !w.type->flying))
                        continue;
                    const double dx = w.position.x - t.centre.x, dy = w.position.y - t.centre.y;
                    if (dx * dx + dy * dy > double(row.range) * row.range)
                        continue;
                    if (!target || w.distance > target->distance)
                        target = &w;
                }
                if (!target)
                    continue;
                t.cooldown = row.intervalMs / 1000.0;
                target->life -= row.damage;
                if (target->life <= 0) {
                    target->done = true;
                    money_ += target->type->reward + perKill;
                }
            }
            if (!anyAlive || health_ <= 0)
                break;
            now += kStep;
        }
        money_ += wave.money - perKill * static_cast<int>(wave.monsters.size());
    }

    // Held by reference: the level must outlive the Model.
    const ModelLevel& level_;
    std::vector<Point> road_;
    std::vector<double> length_;
    std::vector<Site> sites_;
    std::vector<bool> taken_;
    std::vector<Tower> towers_;
    std::map<std::pair<int, int>, double> coverage_;
    int columns_ = 0;
    double share_[3] = {};
    int money_ = 0, health_ = 0, built_ = 0, upgrades_ = 0, leaked_ = 0;
};

} // namespace

ModelResult PlayLevel(const ModelLevel& level) { return Model(level).Run(); }

} // namespace media_test
