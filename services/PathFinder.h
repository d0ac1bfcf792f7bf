#pragma once

#include <cstdint>
#include <vector>

namespace Sexy {

inline constexpr int kPathGridColumns = 33;
inline constexpr int kPathGridRows = 25;

// The whole working state of one A* search, reused from search to search. Only walkability is
// the caller's: 1 = blocked, anything else free.
struct PathGrid {
    static constexpr int kCells = kPathGridColumns * kPathGridRows;
    // The per-cell arrays have a spare column and row.
    static constexpr int kStride = kPathGridRows + 1;
    static constexpr int kPaddedCells = (kPathGridColumns + 1) * kStride;
    static constexpr int kOpenSlots = kCells + 2;

    static constexpr int WalkIndex(int x, int y) { return x * kPathGridRows + y; }
    static constexpr int CellIndex(int x, int y) { return x * kStride + y; }

    uint8_t walkability[kCells] = {};
    int32_t listMarker[kPaddedCells] = {};
    int32_t openList[kOpenSlots] = {};
    int32_t openX[kOpenSlots] = {};
    int32_t openY[kOpenSlots] = {};
    int32_t fCost[kOpenSlots] = {};
    int32_t hCost[kOpenSlots] = {};
    int32_t gCost[kPaddedCells] = {};
    int32_t parentX[kPaddedCells] = {};
    int32_t parentY[kPaddedCells] = {};
    int32_t openCount = 0;
    int32_t lastItemId = 0;
};

// Straight steps cost 10, diagonal 14, never past a blocked corner. On success appends the cells
// to walk through (target side first, start side last), leaving out the cells where the path
// turns; xs and ys must already end with the target. False, with nothing appended, when no path
// exists or the start or target lies off the 33 x 25 grid.
bool FindGridPath(float startX, float startY, float targetX, float targetY, PathGrid& grid,
                  std::vector<float>& xs, std::vector<float>& ys);

} // namespace Sexy
