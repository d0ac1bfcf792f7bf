#include "services/PathFinder.h"

#include <cstdlib>
#include <utility>

namespace Sexy {

namespace {

enum Marker : int32_t { kUnvisited = 0, kOpen = 1, kClosed = 2 };

bool OnGrid(int x, int y) { return x >= 0 && x < kPathGridColumns && y >= 0 && y < kPathGridRows; }

bool Blocked(const PathGrid& grid, int x, int y) { return grid.walkability[PathGrid::WalkIndex(x, y)] == 1; }

int32_t SlotF(const PathGrid& grid, int slot) { return grid.fCost[grid.openList[slot]]; }

void SiftDown(PathGrid& grid) {
    const int count = grid.openCount;
    int v = 1;
    for (;;) {
        const int u = v;
        if (2 * u + 1 <= count) {
            if (SlotF(grid, u) >= SlotF(grid, 2 * u))
                v = 2 * u;
            if (SlotF(grid, v) >= SlotF(grid, 2 * u + 1))
                v = 2 * u + 1;
        } else if (2 * u <= count) {
            if (SlotF(grid, u) >= SlotF(grid, 2 * u))
                v = 2 * u;
        }
        if (u == v)
            return;
        std::swap(grid.openList[u], grid.openList[v]);
    }
}

// A new item rises above an older one of equal F; a re-costed one only above a higher F.
void SiftUp(PathGrid& grid, int m, bool risesOnTie) {
    while (m != 1) {
        const int32_t own = SlotF(grid, m);
        const int32_t parent = SlotF(grid, m / 2);
        if (risesOnTie ? own > parent : own >= parent)
            return;
        std::swap(grid.openList[m], grid.openList[m / 2]);
        m /= 2;
    }
}

void AppendPath(const PathGrid& grid, int sx, int sy, int tx, int ty, std::vector<float>& xs,
                std::vector<float>& ys) {
    int x = grid.parentX[PathGrid::CellIndex(tx, ty)];
    int y = grid.parentY[PathGrid::CellIndex(tx, ty)];
    while (x != sx || y != sy) {
        const int qx = grid.parentX[PathGrid::CellIndex(x, y)];
        const int qy = grid.parentY[PathGrid::CellIndex(x, y)];
        const float lx = xs.back();
        const float ly = ys.back();
        const bool turnsHere = (lx == static_cast<float>(x) && qx != x) || (ly == static_cast<float>(y) && qy != y);
        if (!turnsHere) {
            xs.push_back(static_cast<float>(x));
            ys.push_back(static_cast<float>(y));
        }
        x = qx;
        y = qy;
    }
}

} // namespace

bool FindGridPath(float startX, float startY, float targetX, float targetY, PathGrid& grid,
                  std::vector<float>& xs, std::vector<float>& ys) {
    const int sx = static_cast<int>(startX);
    const int sy = static_cast<int>(startY);
    const int tx = static_cast<int>(targetX);
    const int ty = static_cast<int>(targetY);
    if (!OnGrid(sx, sy) || !OnGrid(tx, ty) || xs.empty() || ys.empty())
        return false;
    if (sx == tx && sy == ty)
        return true;
    if (Blocked(grid, tx, ty))
        return false;

    for (int x = 0; x < kPathGridColumns; ++x)
        for (int y = 0; y < kPathGridRows; ++y)
            grid.listMarker[PathGrid::CellIndex(x, y)] = kUnvisited;
    grid.lastItemId = 0;
    grid.openCount = 1;
    grid.openList[1] = 1;
    grid.openX[1] = sx;
    grid.openY[1] = sy;
    grid.gCost[PathGrid::CellIndex(sx, sy)] = 0;

    for (;;) {
        const int item = grid.openList[1];
        const int px = grid.openX[item];
        const int py = grid.openY[item];
        grid.listMarker[PathGrid::CellIndex(px, py)] = kClosed;
        grid.openCount -= 1;
        grid.openList[1] = grid.openList[grid.openCount + 1];
        SiftDown(grid);

        const int32_t parentG = grid.gCost[PathGrid::CellIndex(px, py)];
        // The neighbours row by row, clipped to the grid; the order decides ties.
        const int firstB = py > 0 ? py - 1 : 0;
        const int lastB = py < kPathGridRows - 1 ? py + 1 : py;
        const int firstA = px > 0 ? px - 1 : 0;
        const int lastA = px < kPathGridColumns - 1 ? px + 1 : px;
        for (int b = firstB; b <= lastB; ++b) {
            for (int a = firstA; a <= lastA; ++a) {
                const int cell = PathGrid::CellIndex(a, b);
                if (grid.listMarker[cell] == kClosed || Blocked(grid, a, b))
                    continue;
                const bool diagonal = a != px && b != py;
                if (diagonal && (Blocked(grid, a, py) || Blocked(grid, px, b)))
                    continue;
                const int32_t stepCost = diagonal ? 14 : 10;
                if (grid.listMarker[cell] != kOpen) {
                    const int id = ++grid.lastItemId;
                    const int m = grid.openCount + 1;
                    grid.openList[m] = id;
                    grid.openX[id] = a;
                    grid.openY[id] = b;
                    grid.gCost[cell] = parentG + stepCost;
                    grid.hCost[id] = 10 * (std::abs(a - tx) + std::abs(b - ty));
                    grid.fCost[id] = grid.gCost[cell] + grid.hCost[id];
                    grid.parentX[cell] = px;
                    grid.parentY[cell] = py;
                    SiftUp(grid, m, true);
                    grid.openCount += 1;
                    grid.listMarker[cell] = kOpen;
                } else if (parentG + stepCost < grid.gCost[cell]) {
                    grid.parentX[cell] = px;
                    grid.parentY[cell] = py;
                    grid.gCost[cell] = parentG + stepCost;
                    for (int m = 1; m <= grid.openCount; ++m) {
                        const int id = grid.openList[m];
                        if (grid.openX[id] == a && grid.openY[id] == b) {
                            grid.fCost[id] = grid.gCost[cell] + grid.hCost[id];
                            SiftUp(grid, m, false);
                            break;
                        }
                    }
                }
            }
        }

        if (grid.listMarker[PathGrid::CellIndex(tx, ty)] == kOpen)
            break;
        if (grid.openCount == 0)
            return false;
    }

    AppendPath(grid, sx, sy, tx, ty, xs, ys);
    return true;
}

} // namespace Sexy
