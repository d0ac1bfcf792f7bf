#include "services/PathFinder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Sexy;

namespace {

void Search(benchmark::State& state, const PathGrid& walls, int sx, int sy, int tx, int ty)
{
    auto grid = std::make_unique<PathGrid>(walls);
    std::vector<float> xs;
    std::vector<float> ys;
    xs.reserve(1024);
    ys.reserve(1024);
    for (auto _ : state) {
        xs.assign(1, static_cast<float>(tx));
        ys.assign(1, static_cast<float>(ty));
        const bool found = FindGridPath(sx, sy, tx, ty, *grid, xs, ys);
        if (!found)
            state.SkipWithError("no path");
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(xs.data());
    }
}

void PathEmptyGrid(benchmark::State& state)
{
    const auto grid = std::make_unique<PathGrid>();
    Search(state, *grid, 0, 0, 32, 24);
}

// A builder's usual errand: a few cells away, where the cost of starting a search shows.
void PathShortHop(benchmark::State& state)
{
    const auto grid = std::make_unique<PathGrid>();
    Search(state, *grid, 10, 10, 13, 12);
}

// Walls across the grid with their gap at alternate ends: the path snakes through every corridor.
void PathMaze(benchmark::State& state)
{
    const auto grid = std::make_unique<PathGrid>();
    for (int x = 2; x < kPathGridColumns - 1; x += 2)
        for (int y = 0; y < kPathGridRows; ++y)
            if ((x / 2) % 2 == 1 ? y != kPathGridRows - 1 : y != 0)
                grid->walkability[PathGrid::WalkIndex(x, y)] = 1;
    Search(state, *grid, 0, 0, 32, 24);
}

// A battlefield-like grid: a fifth of the cells blocked at fixed pseudo-random places.
void PathScatteredObstacles(benchmark::State& state)
{
    const auto grid = std::make_unique<PathGrid>();
    uint32_t seed = 12345;
    for (int x = 0; x < kPathGridColumns; ++x)
        for (int y = 0; y < kPathGridRows; ++y) {
            seed = seed * 1664525u + 1013904223u;
            if ((seed >> 24) < 51 && !(x == 0 && y == 0) && !(x == 32 && y == 24))
                grid->walkability[PathGrid::WalkIndex(x, y)] = 1;
        }
    Search(state, *grid, 0, 0, 32, 24);
}

} // namespace

BENCHMARK(PathScatteredObstacles)->Unit(benchmark::kMicrosecond);
BENCHMARK(PathEmptyGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(PathShortHop)->Unit(benchmark::kMicrosecond);
BENCHMARK(PathMaze)->Unit(benchmark::kMicrosecond);
