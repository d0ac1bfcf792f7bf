#pragma once

#include <cstdint>
#include <vector>

namespace Sexy {

inline constexpr int kPathGridColumns = 33;
inline constexpr int kPathGridRows = 25;

// The whole working state of one A* search, reused from search to search. Only walkability is
// the caller's: 1 = blocked, anything else free. A search rewrites the rest before reading it.
struct PathGrid {
    static constexpr int kCells = kPathGridColumns * kPathGridRows;
    // The per-cell arrays carry a ring of blocked cells around the grid, so that every cell of
    // the grid has eight neighbours to look at without bounds checks.
    static constexpr int kStride = kPathGridRows + 2;
    static constexpr int kPaddedCells = (kPathGridColumns + 2) * kStride;
    static constexpr int kOpenSlots = kCells + 2;

    static constexpr int WalkIndex(int x, int y) { return x * kPathGridRows + y; }
    static constexpr int CellIndex(int x, int y) { return (x + 1) * kStride + y + 1; }

    uint8_t walkability[kCells] = {};
    // Per cell: blocked, open and closed bits.
    uint8_t listMarker[kPaddedCells] = {};
    // Binary heap in slots 1 .. openCount (slot 0 stays empty), each entry F << 16 | cell.
    uint32_t openList[kOpenSlots] = {};
    // Where each open cell sits in the heap.
    int16_t heapSlot[kPaddedCells] = {};
    int32_t gCost[kPaddedCells] = {};
    int16_t parent[kPaddedCells] = {};
    // H by padded column and by padded row, for the current target.
    int16_t hColumn[kPathGridColumns + 2] = {};
    int16_t hRow[kStride] = {};
    int32_t openCount = 0;
};

// Straight steps cost 10, diagonal 14, never past a blocked corner. On success appends the cells
// to walk through (target side first, start side last), leaving out the cells where the path
// turns; xs and ys must already end with the target. False, with nothing appended, when no path
// exists or the start or target lies off the 33 x 25 grid.
bool FindGridPath(float startX, float startY, float targetX, float targetY, PathGrid& grid, std::vector<float>& xs,
                  std::vector<float>& ys);

// The map cells of a search's points, in the order of xs and ys, on a map `columns` cells wide.
std::vector<int32_t> PathPointCells(const std::vector<float>& xs, const std::vector<float>& ys, int columns);

} // namespace Sexy
