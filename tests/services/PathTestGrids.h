#pragma once

#include "services/PathFinder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Walls for the path finder's tests: fixed shapes and seeded scatterings that come out the same
// on every machine.
namespace PathTestGrids {

using Cells = std::vector<std::pair<int, int>>;

inline void Block(Sexy::PathGrid& grid, int x, int y) { grid.walkability[Sexy::PathGrid::WalkIndex(x, y)] = 1; }

inline void Block(Sexy::PathGrid& grid, const Cells& cells)
{
    for (const auto& [x, y] : cells)
        Block(grid, x, y);
}

// Walls across the grid with their gap at alternate ends: the path snakes through every corridor.
inline void BlockMaze(Sexy::PathGrid& grid)
{
    for (int x = 2; x < Sexy::kPathGridColumns - 1; x += 2)
        for (int y = 0; y < Sexy::kPathGridRows; ++y)
            if ((x / 2) % 2 == 1 ? y != Sexy::kPathGridRows - 1 : y != 0)
                Block(grid, x, y);
}

// About per256 / 256 of the cells blocked, at places fixed by the seed.
inline void BlockScattered(Sexy::PathGrid& grid, uint32_t seed, uint32_t per256)
{
    for (int x = 0; x < Sexy::kPathGridColumns; ++x)
        for (int y = 0; y < Sexy::kPathGridRows; ++y) {
            seed = seed * 1664525u + 1013904223u;
            if ((seed >> 24) < per256)
                Block(grid, x, y);
        }
}

// A cup open to the left around (20, 12): searches from the left run into it and must back out.
inline void BlockCup(Sexy::PathGrid& grid)
{
    for (int y = 6; y <= 18; ++y)
        Block(grid, 24, y);
    for (int x = 14; x <= 24; ++x) {
        Block(grid, x, 6);
        Block(grid, x, 18);
    }
}

// Rows of blocked cells touching only at corners: diagonal steps between them are refused.
inline void BlockDiagonalSieve(Sexy::PathGrid& grid)
{
    for (int x = 4; x < 29; ++x)
        for (int y = 4; y < 21; ++y)
            if ((x + y) % 2 == 0)
                Block(grid, x, y);
}

// The appended points as "x,y x,y ...", target first.
inline std::string Points(const std::vector<float>& xs, const std::vector<float>& ys)
{
    std::string text;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(static_cast<int>(xs[i])) + ',' + std::to_string(static_cast<int>(ys[i]));
    }
    return text;
}

} // namespace PathTestGrids
