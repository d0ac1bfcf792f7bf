#include "services/PathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Sexy {

namespace {

enum Marker : uint8_t { kBlocked = 1, kOpen = 2, kClosed = 4 };

constexpr int kStride = PathGrid::kStride;

bool OnGrid(int x, int y) { return x >= 0 && x < kPathGridColumns && y >= 0 && y < kPathGridRows; }

// The markers start each search as the caller's walls inside a blocked ring.
void ResetMarkers(PathGrid& grid)
{
    std::memset(grid.listMarker, kBlocked, kStride);
    std::memset(grid.listMarker + PathGrid::CellIndex(kPathGridColumns, -1), kBlocked, kStride);
    for (int x = 0; x < kPathGridColumns; ++x) {
        const uint8_t* walls = grid.walkability + PathGrid::WalkIndex(x, 0);
        uint8_t* column = grid.listMarker + PathGrid::CellIndex(x, 0);
        column[-1] = kBlocked;
        for (int y = 0; y < kPathGridRows; ++y)
            column[y] = walls[y] == 1 ? kBlocked : 0;
        column[kPathGridRows] = kBlocked;
    }
}

// A heap entry orders by F alone; the cell in the low half never breaks a tie.
constexpr uint32_t Entry(int32_t f, int cell) { return static_cast<uint32_t>(f) << 16 | static_cast<uint32_t>(cell); }
constexpr uint32_t F(uint32_t entry) { return entry >> 16; }
constexpr int CellOf(uint32_t entry) { return static_cast<int>(entry & 0xffff); }

// F fits the high half: G stays below a diagonal step per cell, H below the grid's width plus
// height.
static_assert(PathGrid::kCells * 14 + 10 * (kPathGridColumns + kPathGridRows) < 0x10000);
static_assert(PathGrid::kPaddedCells <= 0x10000);

void Place(PathGrid& grid, int slot, uint32_t entry)
{
    grid.openList[slot] = entry;
    grid.heapSlot[CellOf(entry)] = static_cast<int16_t>(slot);
}

// The heap keeps the tie rules of the first implementation, which pick among equally short
// paths: a new item rises above an older one of equal F, a re-costed one only above a higher F,
// and an item sinking past equal children goes down, to the right when both tie.
template <bool risesOnTie> void SiftUp(PathGrid& grid, int slot, uint32_t entry)
{
    const uint32_t f = F(entry);
    while (slot != 1) {
        const uint32_t above = grid.openList[slot / 2];
        if (risesOnTie ? f > F(above) : f >= F(above))
            break;
        Place(grid, slot, above);
        slot /= 2;
    }
    Place(grid, slot, entry);
}

// Takes the first cell off the heap.
int PopFirst(PathGrid& grid)
{
    const int first = CellOf(grid.openList[1]);
    const int count = --grid.openCount;
    const uint32_t entry = grid.openList[count + 1];
    const uint32_t f = F(entry);
    int slot = 1;
    for (;;) {
        const int left = 2 * slot;
        int next = slot;
        if (left + 1 <= count) {
            // Which child wins is unpredictable, so it is picked with selects, not branches.
            const uint32_t leftF = F(grid.openList[left]);
            const uint32_t rightF = F(grid.openList[left + 1]);
            next = f >= leftF ? left : slot;
            const uint32_t nextF = f >= leftF ? leftF : f;
            next = nextF >= rightF ? left + 1 : next;
        } else if (left <= count && f >= F(grid.openList[left])) {
            next = left;
        }
        if (next == slot)
            break;
        Place(grid, slot, grid.openList[next]);
        slot = next;
    }
    Place(grid, slot, entry);
    return first;
}

void AppendPath(const PathGrid& grid, int start, int target, std::vector<float>& xs, std::vector<float>& ys)
{
    float lx = xs.back();
    float ly = ys.back();
    int cell = grid.parent[target];
    int x = cell / kStride - 1;
    int y = cell % kStride - 1;
    while (cell != start) {
        const int next = grid.parent[cell];
        const int qx = next / kStride - 1;
        const int qy = next % kStride - 1;
        const bool turnsHere = (lx == static_cast<float>(x) && qx != x) || (ly == static_cast<float>(y) && qy != y);
        if (!turnsHere) {
            lx = static_cast<float>(x);
            ly = static_cast<float>(y);
            xs.push_back(lx);
            ys.push_back(ly);
        }
        cell = next;
        x = qx;
        y = qy;
    }
}

} // namespace

bool FindGridPath(float startX, float startY, float targetX, float targetY, PathGrid& grid, std::vector<float>& xs,
                  std::vector<float>& ys)
{
    const int sx = static_cast<int>(startX);
    const int sy = static_cast<int>(startY);
    const int tx = static_cast<int>(targetX);
    const int ty = static_cast<int>(targetY);
    if (!OnGrid(sx, sy) || !OnGrid(tx, ty) || xs.empty() || ys.empty())
        return false;
    if (sx == tx && sy == ty)
        return true;
    if (grid.walkability[PathGrid::WalkIndex(tx, ty)] == 1)
        return false;

    ResetMarkers(grid);
    for (int column = 0; column < kPathGridColumns + 2; ++column)
        grid.hColumn[column] = static_cast<int16_t>(10 * std::abs(column - 1 - tx));
    for (int row = 0; row < kStride; ++row)
        grid.hRow[row] = static_cast<int16_t>(10 * std::abs(row - 1 - ty));
    const int start = PathGrid::CellIndex(sx, sy);
    const int target = PathGrid::CellIndex(tx, ty);
    grid.openCount = 1;
    grid.openList[1] = Entry(0, start);
    grid.gCost[start] = 0;

    uint8_t* const marker = grid.listMarker;
    for (;;) {
        const int p = PopFirst(grid);
        marker[p] |= kClosed;
        const int column = p / kStride;
        const int row = p % kStride;
        const int32_t parentG = grid.gCost[p];

        const auto visit = [&](int cell, int cellColumn, int cellRow, int32_t stepCost) {
            const uint8_t state = marker[cell];
            if (state & (kBlocked | kClosed))
                return;
            const int32_t g = parentG + stepCost;
            if (!(state & kOpen)) {
                grid.gCost[cell] = g;
                grid.parent[cell] = static_cast<int16_t>(p);
                const int32_t h = grid.hColumn[cellColumn] + grid.hRow[cellRow];
                ++grid.openCount;
                SiftUp<true>(grid, grid.openCount, Entry(g + h, cell));
                marker[cell] = state | kOpen;
            } else if (g < grid.gCost[cell]) {
                grid.gCost[cell] = g;
                grid.parent[cell] = static_cast<int16_t>(p);
                const int32_t h = grid.hColumn[cellColumn] + grid.hRow[cellRow];
                SiftUp<false>(grid, grid.heapSlot[cell], Entry(g + h, cell));
            }
        };

        // Row by row, as the first implementation looked at them: the order decides ties. The
        // branches stay; the predictor follows corridors better than masks computed ahead.
        const bool leftFree = !(marker[p - kStride] & kBlocked);
        const bool rightFree = !(marker[p + kStride] & kBlocked);
        const bool upFree = !(marker[p - 1] & kBlocked);
        const bool downFree = !(marker[p + 1] & kBlocked);
        if (leftFree && upFree)
            visit(p - kStride - 1, column - 1, row - 1, 14);
        visit(p - 1, column, row - 1, 10);
        if (rightFree && upFree)
            visit(p + kStride - 1, column + 1, row - 1, 14);
        visit(p - kStride, column - 1, row, 10);
        visit(p + kStride, column + 1, row, 10);
        if (leftFree && downFree)
            visit(p - kStride + 1, column - 1, row + 1, 14);
        visit(p + 1, column, row + 1, 10);
        if (rightFree && downFree)
            visit(p + kStride + 1, column + 1, row + 1, 14);

        if (marker[target] & kOpen)
            break;
        if (grid.openCount == 0)
            return false;
    }

    AppendPath(grid, start, target, xs, ys);
    return true;
}

std::vector<int32_t> PathPointCells(const std::vector<float>& xs, const std::vector<float>& ys, int columns)
{
    std::vector<int32_t> cells;
    const size_t count = std::min(xs.size(), ys.size());
    cells.reserve(count);
    for (size_t i = 0; i < count; ++i)
        cells.push_back(static_cast<int32_t>(xs[i]) + static_cast<int32_t>(ys[i]) * columns);
    return cells;
}

} // namespace Sexy
