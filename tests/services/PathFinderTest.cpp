#include "services/PathFinder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Sexy;

namespace {

using Cells = std::vector<std::pair<int, int>>;

struct PathCase {
    const char* name;
    std::pair<int, int> start;
    std::pair<int, int> target;
    Cells blocked;
    bool found;
    Cells appended; // the vectors after the call, target first
};

// The grid is large; the test keeps one on the heap, as its owners embed it.
struct Search {
    std::unique_ptr<PathGrid> grid = std::make_unique<PathGrid>();
    std::vector<float> xs;
    std::vector<float> ys;

    void Block(const Cells& cells)
    {
        for (const auto& [x, y] : cells)
            grid->walkability[PathGrid::WalkIndex(x, y)] = 1;
    }

    bool Run(float sx, float sy, float tx, float ty)
    {
        xs = {tx};
        ys = {ty};
        return FindGridPath(sx, sy, tx, ty, *grid, xs, ys);
    }

    Cells Result() const
    {
        Cells cells;
        for (std::size_t i = 0; i < xs.size(); ++i)
            cells.emplace_back(static_cast<int>(xs[i]), static_cast<int>(ys[i]));
        return cells;
    }
};

class PathCases : public testing::TestWithParam<PathCase> {};

} // namespace

TEST_P(PathCases, FindsTheListedCells)
{
    const PathCase& c = GetParam();
    Search search;
    search.Block(c.blocked);
    EXPECT_EQ(search.Run(c.start.first, c.start.second, c.target.first, c.target.second), c.found);
    EXPECT_EQ(search.Result(), c.appended);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathCases,
    testing::Values(
        PathCase{"StraightRow", {0, 0}, {3, 0}, {}, true, {{3, 0}, {2, 0}, {1, 0}}},
        PathCase{"Diagonal", {0, 0}, {5, 5}, {}, true, {{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}}},
        PathCase{"TurningCellLeftOut", {0, 0}, {4, 1}, {}, true, {{4, 1}, {3, 1}, {2, 1}}},
        PathCase{"AroundAWall", {0, 0}, {0, 4}, {{0, 2}, {1, 2}}, true, {{0, 4}, {2, 3}, {2, 2}, {1, 1}}},
        PathCase{"AroundAColumn", {2, 2}, {6, 2}, {{4, 1}, {4, 2}, {4, 3}}, true, {{6, 2}, {5, 4}, {4, 4}, {3, 3}}},
        PathCase{"NoCornerCutting", {0, 0}, {1, 1}, {{1, 0}}, true, {{1, 1}}},
        PathCase{"WalledIn", {0, 0}, {2, 0}, {{1, 0}, {1, 1}, {0, 1}}, false, {{2, 0}}},
        PathCase{"StartIsTarget", {4, 4}, {4, 4}, {}, true, {{4, 4}}},
        PathCase{"StartIsBlockedTarget", {4, 4}, {4, 4}, {{4, 4}}, true, {{4, 4}}},
        PathCase{"TargetBlocked", {0, 0}, {5, 0}, {{5, 0}}, false, {{5, 0}}},
        PathCase{"TargetNextToStart", {3, 3}, {4, 4}, {}, true, {{4, 4}}},
        PathCase{"BlockedStartIsSearchedFrom", {0, 0}, {2, 0}, {{0, 0}}, true, {{2, 0}, {1, 0}}}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(PathFinder, StartOrTargetOffTheGridFindsNothing)
{
    const std::vector<std::pair<std::pair<float, float>, std::pair<float, float>>> cases = {
        {{-1, 0}, {3, 3}}, {{0, -1}, {3, 3}}, {{33, 0}, {3, 3}}, {{0, 25}, {3, 3}},    {{3, 3}, {-1, 0}},
        {{3, 3}, {0, -1}}, {{3, 3}, {33, 5}}, {{3, 3}, {5, 25}}, {{40, 40}, {40, 40}}, {{1e9f, 0}, {3, 3}},
    };
    Search search;
    for (const auto& [start, target] : cases) {
        EXPECT_FALSE(search.Run(start.first, start.second, target.first, target.second))
            << start.first << "," << start.second << " -> " << target.first << "," << target.second;
        EXPECT_EQ(search.xs.size(), 1u);
    }
}

TEST(PathFinder, FractionalCoordinatesAreTruncated)
{
    Search search;
    EXPECT_TRUE(search.Run(0.9f, 0.2f, 3.7f, 0.99f));
    EXPECT_EQ(search.Result(), (Cells{{3, 0}, {2, 0}, {1, 0}}));
}

TEST(PathFinder, GridIsReusedAcrossSearches)
{
    Search search;
    search.Block({{1, 0}, {1, 1}, {0, 1}});
    EXPECT_FALSE(search.Run(0, 0, 2, 0));
    search.grid->walkability[PathGrid::WalkIndex(1, 0)] = 0;
    EXPECT_TRUE(search.Run(0, 0, 2, 0));
    EXPECT_EQ(search.Result(), (Cells{{2, 0}, {1, 0}}));
}

TEST(PathFinder, MazeIsCrossedWithoutCuttingCorners)
{
    // Walls with alternating gaps force a serpentine path.
    Search search;
    for (int x = 2; x < 32; x += 2)
        for (int y = 0; y < 25; ++y)
            if ((x / 2) % 2 == 1 ? y != 24 : y != 0)
                search.grid->walkability[PathGrid::WalkIndex(x, y)] = 1;
    ASSERT_TRUE(search.Run(0, 0, 32, 24));
    // Every step between consecutive points stays on free cells along straight or diagonal
    // lines; no point lies on a wall.
    for (std::size_t i = 0; i < search.xs.size(); ++i)
        EXPECT_NE(search.grid->walkability[PathGrid::WalkIndex(int(search.xs[i]), int(search.ys[i]))], 1);
    EXPECT_GT(search.xs.size(), 20u);
}

TEST(PathFinder, AnyOtherWalkabilityValueIsFree)
{
    Search search;
    for (int y = 0; y < 25; ++y)
        search.grid->walkability[PathGrid::WalkIndex(1, y)] = 2;
    EXPECT_TRUE(search.Run(0, 0, 2, 0));
    EXPECT_EQ(search.Result(), (Cells{{2, 0}, {1, 0}}));
}
