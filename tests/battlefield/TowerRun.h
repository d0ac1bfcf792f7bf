#pragma once

#include "BoardRun.h"

#include <cmath>
#include <vector>

// A level played with towers: free sites near the road, the towers on them and the heroes
// that build them.
class TowerRun : public BoardRun {
protected:
    static constexpr int kLevel1 = 1;
    static constexpr int kLevel3 = 3;
    static constexpr int kLevel5 = 6;
    static constexpr int kLevel7 = 8;

    int Columns() const { return board->mapColumns; }
    int CellCode(int cell) const { return app->levelMap.cellTypes[static_cast<size_t>(cell)]; }

    // Distance in pixels from a site's centre to the nearest road cell's centre.
    float RoadDistance(int topLeft) const
    {
        const float x = static_cast<float>((topLeft % Columns() + 1) * 25);
        const float y = static_cast<float>((topLeft / Columns() + 1) * 25);
        float nearest = 1e9f;
        for (const int cell : app->levelMap.roadPath) {
            const float dx = static_cast<float>(board->CellCenterX(cell)) - x;
            const float dy = static_cast<float>(board->CellCenterY(cell)) - y;
            nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
        }
        return nearest;
    }

    int NearestRoadCell(int topLeft) const
    {
        const float x = static_cast<float>((topLeft % Columns() + 1) * 25);
        const float y = static_cast<float>((topLeft / Columns() + 1) * 25);
        int nearest = -1;
        float best = 1e9f;
        for (const int cell : app->levelMap.roadPath) {
            const float d = std::hypot(static_cast<float>(board->CellCenterX(cell)) - x,
                                       static_cast<float>(board->CellCenterY(cell)) - y);
            if (d < best) {
                best = d;
                nearest = cell;
            }
        }
        return nearest;
    }

    bool SiteIsFree(int topLeft) const
    {
        const int columns = Columns();
        const int count = static_cast<int>(app->levelMap.cellTypes.size());
        if (topLeft <= 0 || topLeft % columns == columns - 1 || topLeft + columns + 1 >= count)
            return false;
        for (const int cell : {topLeft, topLeft + 1, topLeft + columns, topLeft + columns + 1})
            if (CellCode(cell) != 0)
                return false;
        return true;
    }

    // The free sites whose centre lies between `nearest` and `farthest` pixels from the road,
    // those nearest the road's middle first, none overlapping `taken`.
    std::vector<int> FindSites(float nearest, float farthest, size_t count) const
    {
        std::vector<int> sites;
        const std::vector<int32_t>& road = app->levelMap.roadPath;
        const int middle = road[road.size() / 2];
        std::vector<std::pair<float, int>> ranked;
        for (int cell = 1; cell < static_cast<int>(app->levelMap.cellTypes.size()); ++cell) {
            if (!SiteIsFree(cell))
                continue;
            const float distance = RoadDistance(cell);
            if (distance < nearest || distance > farthest)
                continue;
            const float dx = static_cast<float>(cell % Columns() - middle % Columns());
            const float dy = static_cast<float>(cell / Columns() - middle / Columns());
            ranked.emplace_back(dx * dx + dy * dy, cell);
        }
        std::sort(ranked.begin(), ranked.end());
        for (const auto& [score, cell] : ranked) {
            const bool overlaps = std::any_of(sites.begin(), sites.end(), [&](int other) {
                return std::abs(other % Columns() - cell % Columns()) < 2 &&
                       std::abs(other / Columns() - cell / Columns()) < 2;
            });
            if (!overlaps)
                sites.push_back(cell);
            if (sites.size() == count)
                break;
        }
        return sites;
    }

    // The mouse point over the site's bottom-right cell, where the preview puts its top-left
    // cell at `topLeft`.
    int SiteMouseX(int topLeft) const { return (topLeft % Columns() + 1) * 25 + 12; }
    int SiteMouseY(int topLeft) const { return (topLeft / Columns() + 1) * 25 + 12; }

    int TowerAt(int topLeft) const { return board->FindTowerAt(topLeft); }
    const Sexy::Tower& TowerOn(int topLeft) const
    {
        return board->towers[static_cast<size_t>(board->FindTowerAt(topLeft))];
    }

    void RunThroughIntro()
    {
        ASSERT_TRUE(RunUntil([&] { return board->introStartTick != 0; }, 20));
        ASSERT_TRUE(RunUntil([&] { return !board->levelIntro; }, 2000));
    }

    bool RunUntilHeroesHome(int limit = 3000)
    {
        return RunUntil(
            [&] {
                return std::all_of(board->heroes.begin(), board->heroes.end(),
                                   [](const Sexy::Hero& hero) { return hero.currentCell < 0; });
            },
            limit);
    }

    // Runs until the tower on `topLeft` is built; false when it is not within the limit.
    bool RunUntilBuilt(int topLeft, int limit = 3000)
    {
        return RunUntil([&] { return TowerAt(topLeft) >= 0 && TowerOn(topLeft).active; }, limit);
    }
};
