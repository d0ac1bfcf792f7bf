// Paths recorded from the first, plain implementation of the search. Among equally short paths
// the open list's tie rules pick one, and the walkers depend on getting that same one; any
// rework of the search must reproduce these point for point.
#include "tests/services/PathTestGrids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

using namespace Sexy;
using namespace PathTestGrids;

namespace {

using Walls = void (*)(PathGrid&);

// The walls function of a case is called without a null check, so an open grid needs this empty
// one.
void NoWalls(PathGrid&) {}
// The arguments after the grid are a seed and a density out of 256; 51 blocks about one cell in
// five. Changing either moves the walls and makes the paths recorded on them useless.
void BenchScatter(PathGrid& grid) { BlockScattered(grid, 12345u, 51u); }
// Denser, at 70 of 256 or about 27%, which forces more detours.
void DenseScatter(PathGrid& grid) { BlockScattered(grid, 777u, 70u); }

void WallWithGap(PathGrid& grid)
{
    // Leaves (16, 20) as the one opening in the column, so a path between the two sides has to use
    // it: ThroughAGap passes 15,19 then 16,20 then 17,20 on its way to the target.
    for (int y = 0; y < kPathGridRows; ++y)
        if (y != 20)
            Block(grid, 16, y);
}

// A 5 x 5 ring of walls around (16, 12).
void Ring(PathGrid& grid)
{
    // Visits 25 cells and blocks the 16 on the border, corners included, leaving the 9 inside
    // free. With no opening, (16, 12) can be neither reached nor left, which is what the two
    // ringed cases expect.
    for (int x = 14; x <= 18; ++x)
        for (int y = 10; y <= 14; ++y)
            if (x == 14 || x == 18 || y == 10 || y == 14)
                Block(grid, x, y);
}

// One search and its expected outcome. The grid is built in the order walls, blocked, freed, so a
// cell named in freed ends up open whatever the earlier steps did to it.
struct RecordedCase {
    // Also becomes the test's name in gtest, so it must be unique in the table and made of letters
    // and digits only.
    const char* name;
    Walls walls;
    // The Diagonal cases use this to pin the corner rule. With only (11, 10) blocked, the step
    // from (10, 10) to (11, 11) is allowed; with (10, 11) blocked as well it is refused and the
    // path goes round through 9,11 and 10,12.
    Cells blocked; // on top of the walls
    // The scattered cases list their two end cells here, because the scattering may have put a
    // wall on either of them.
    Cells freed;   // cut out of the walls
    // Column first, then row, as in the point lists.
    std::pair<int, int> start;
    std::pair<int, int> target;
    // False when the target is itself a wall, when walls close off either end, or when the one way
    // out is a diagonal between two walls, as in CornerSqueezeRefused.
    bool found;
    // The points run back from the target and leave out the start, so a single step gives just the
    // target. Neighbours in the list need not be adjacent cells: in EmptyCornerToCorner 25,24 is
    // followed by 23,23, with the cell between them left out. After a failed search only the
    // target is there.
    const char* points; // the vectors after the call, target first
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordedCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RecordedCase& c, std::ostream* os) { *os << c.name; }

class RecordedPaths : public testing::TestWithParam<RecordedCase> {};

// Several cases run the same ends both ways, because the way back is not the way out reversed.
// Between the corners (0, 0) and (32, 24), both searches take their diagonal steps first and the
// straight ones last: one goes through 1,1 to 23,23 and then along row 24, the other through 31,23
// to 9,1 and then along row 0.
const RecordedCase kRecorded[] = {
    {"EmptyCornerToCorner",
     NoWalls,
     {},
     {},
     {0, 0},
     {32, 24},
     true,
     "32,24 31,24 30,24 29,24 28,24 27,24 26,24 25,24 23,23 22,22 21,21 20,20 19,19 18,18 17,17 "
     "16,16 15,15 14,14 13,13 12,12 11,11 10,10 9,9 8,8 7,7 6,6 5,5 4,4 3,3 2,2 1,1"},
    {"EmptyCornerToCornerBack",
     NoWalls,
     {},
     {},
     {32, 24},
     {0, 0},
     true,
     "0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 9,1 10,2 11,3 12,4 13,5 14,6 15,7 16,8 17,9 18,10 19,11 "
     "20,12 21,13 22,14 23,15 24,16 25,17 26,18 27,19 28,20 29,21 30,22 31,23"},
    {"EmptyAntiDiagonal",
     NoWalls,
     {},
     {},
     {0, 24},
     {32, 0},
     true,
     "32,0 31,0 30,0 29,0 28,0 27,0 26,0 25,0 23,1 22,2 21,3 20,4 19,5 18,6 17,7 16,8 15,9 14,10 "
     "13,11 12,12 11,13 10,14 9,15 8,16 7,17 6,18 5,19 4,20 3,21 2,22 1,23"},
    {"EmptyAntiDiagonalBack",
     NoWalls,
     {},
     {},
     {32, 0},
     {0, 24},
     true,
     "0,24 1,24 2,24 3,24 4,24 5,24 6,24 7,24 9,23 10,22 11,21 12,20 13,19 14,18 15,17 16,16 17,15 "
     "18,14 19,13 20,12 21,11 22,10 23,9 24,8 25,7 26,6 27,5 28,4 29,3 30,2 31,1"},
    {"EmptyMiddleToCorner",
     NoWalls,
     {},
     {},
     {16, 12},
     {0, 0},
     true,
     "0,0 1,0 2,0 3,0 5,1 6,2 7,3 8,4 9,5 10,6 11,7 12,8 13,9 14,10 15,11"},
    {"EmptyMiddleToEdge",
     NoWalls,
     {},
     {},
     {16, 12},
     {32, 12},
     true,
     "32,12 31,12 30,12 29,12 28,12 27,12 26,12 25,12 24,12 23,12 22,12 21,12 20,12 19,12 18,12 "
     "17,12"},
    {"EmptyOffAxis",
     NoWalls,
     {},
     {},
     {5, 3},
     {27, 20},
     true,
     "27,20 26,20 25,20 24,20 23,20 21,19 20,18 19,17 18,16 17,15 16,14 15,13 14,12 13,11 12,10 "
     "11,9 10,8 9,7 8,6 7,5 6,4"},
    {"EmptyOffAxisBack",
     NoWalls,
     {},
     {},
     {31, 2},
     {1, 22},
     true,
     "1,22 2,22 3,22 4,22 5,22 6,22 7,22 8,22 9,22 10,22 12,21 13,20 14,19 15,18 16,17 17,16 18,15 "
     "19,14 20,13 21,12 22,11 23,10 24,9 25,8 26,7 27,6 28,5 29,4 30,3"},
    {"EmptyAlongLastColumn",
     NoWalls,
     {},
     {},
     {32, 0},
     {32, 24},
     true,
     "32,24 32,23 32,22 32,21 32,20 32,19 32,18 32,17 32,16 32,15 32,14 32,13 32,12 32,11 32,10 "
     "32,9 32,8 32,7 32,6 32,5 32,4 32,3 32,2 32,1"},
    {"EmptyAlongLastRow",
     NoWalls,
     {},
     {},
     {0, 24},
     {32, 24},
     true,
     "32,24 31,24 30,24 29,24 28,24 27,24 26,24 25,24 24,24 23,24 22,24 21,24 20,24 19,24 18,24 "
     "17,24 16,24 15,24 14,24 13,24 12,24 11,24 10,24 9,24 8,24 7,24 6,24 5,24 4,24 3,24 2,24 1,24"},
    {"MazeThrough",
     BlockMaze,
     {},
     {},
     {0, 0},
     {32, 24},
     true,
     "32,24 31,24 30,24 29,23 29,22 29,21 29,20 29,19 29,18 29,17 29,16 29,15 29,14 29,13 29,12 "
     "29,11 29,10 29,9 29,8 29,7 29,6 29,5 29,4 29,3 29,2 29,1 28,0 27,1 27,2 27,3 27,4 27,5 27,6 "
     "27,7 27,8 27,9 27,10 27,11 27,12 27,13 27,14 27,15 27,16 27,17 27,18 27,19 27,20 27,21 27,22 "
     "27,23 26,24 25,23 25,22 25,21 25,20 25,19 25,18 25,17 25,16 25,15 25,14 25,13 25,12 25,11 "
     "25,10 25,9 25,8 25,7 25,6 25,5 25,4 25,3 25,2 25,1 24,0 23,1 23,2 23,3 23,4 23,5 23,6 23,7 "
     "23,8 23,9 23,10 23,11 23,12 23,13 23,14 23,15 23,16 23,17 23,18 23,19 23,20 23,21 23,22 "
     "23,23 22,24 21,23 21,22 21,21 21,20 21,19 21,18 21,17 21,16 21,15 21,14 21,13 21,12 21,11 "
     "21,10 21,9 21,8 21,7 21,6 21,5 21,4 21,3 21,2 21,1 20,0 19,1 19,2 19,3 19,4 19,5 19,6 19,7 "
     "19,8 19,9 19,10 19,11 19,12 19,13 19,14 19,15 19,16 19,17 19,18 19,19 19,20 19,21 19,22 "
     "19,23 18,24 17,23 17,22 17,21 17,20 17,19 17,18 17,17 17,16 17,15 17,14 17,13 17,12 17,11 "
     "17,10 17,9 17,8 17,7 17,6 17,5 17,4 17,3 17,2 17,1 16,0 15,1 15,2 15,3 15,4 15,5 15,6 15,7 "
     "15,8 15,9 15,10 15,11 15,12 15,13 15,14 15,15 15,16 15,17 15,18 15,19 15,20 15,21 15,22 "
     "15,23 14,24 13,23 13,22 13,21 13,20 13,19 13,18 13,17 13,16 13,15 13,14 13,13 13,12 13,11 "
     "13,10 13,9 13,8 13,7 13,6 13,5 13,4 13,3 13,2 13,1 12,0 11,1 11,2 11,3 11,4 11,5 11,6 11,7 "
     "11,8 11,9 11,10 11,11 11,12 11,13 11,14 11,15 11,16 11,17 11,18 11,19 11,20 11,21 11,22 "
     "11,23 10,24 9,23 9,22 9,21 9,20 9,19 9,18 9,17 9,16 9,15 9,14 9,13 9,12 9,11 9,10 9,9 9,8 "
     "9,7 9,6 9,5 9,4 9,3 9,2 9,1 8,0 7,1 7,2 7,3 7,4 7,5 7,6 7,7 7,8 7,9 7,10 7,11 7,12 7,13 7,14 "
     "7,15 7,16 7,17 7,18 7,19 7,20 7,21 7,22 7,23 6,24 5,23 5,22 5,21 5,20 5,19 5,18 5,17 5,16 "
     "5,15 5,14 5,13 5,12 5,11 5,10 5,9 5,8 5,7 5,6 5,5 5,4 5,3 5,2 5,1 4,0 3,1 3,2 3,3 3,4 3,5 "
     "3,6 3,7 3,8 3,9 3,10 3,11 3,12 3,13 3,14 3,15 3,16 3,17 3,18 3,19 3,20 3,21 3,22 3,23 2,24 "
     "1,23 1,22 1,21 1,20 1,19 1,18 1,17 1,16 1,15 1,14 1,13 1,12 1,11 1,10 1,9 1,8 1,7 1,6 1,5 "
     "1,4 1,3 1,2"},
    {"MazeThroughBack",
     BlockMaze,
     {},
     {},
     {32, 24},
     {0, 0},
     true,
     "0,0 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10 0,11 0,12 0,13 0,14 0,15 0,16 0,17 0,18 0,19 "
     "0,20 0,21 0,22 1,24 2,24 3,23 3,22 3,21 3,20 3,19 3,18 3,17 3,16 3,15 3,14 3,13 3,12 3,11 "
     "3,10 3,9 3,8 3,7 3,6 3,5 3,4 3,3 3,2 3,1 4,0 5,1 5,2 5,3 5,4 5,5 5,6 5,7 5,8 5,9 5,10 5,11 "
     "5,12 5,13 5,14 5,15 5,16 5,17 5,18 5,19 5,20 5,21 5,22 5,23 6,24 7,23 7,22 7,21 7,20 7,19 "
     "7,18 7,17 7,16 7,15 7,14 7,13 7,12 7,11 7,10 7,9 7,8 7,7 7,6 7,5 7,4 7,3 7,2 7,1 8,0 9,1 9,2 "
     "9,3 9,4 9,5 9,6 9,7 9,8 9,9 9,10 9,11 9,12 9,13 9,14 9,15 9,16 9,17 9,18 9,19 9,20 9,21 9,22 "
     "9,23 10,24 11,23 11,22 11,21 11,20 11,19 11,18 11,17 11,16 11,15 11,14 11,13 11,12 11,11 "
     "11,10 11,9 11,8 11,7 11,6 11,5 11,4 11,3 11,2 11,1 12,0 13,1 13,2 13,3 13,4 13,5 13,6 13,7 "
     "13,8 13,9 13,10 13,11 13,12 13,13 13,14 13,15 13,16 13,17 13,18 13,19 13,20 13,21 13,22 "
     "13,23 14,24 15,23 15,22 15,21 15,20 15,19 15,18 15,17 15,16 15,15 15,14 15,13 15,12 15,11 "
     "15,10 15,9 15,8 15,7 15,6 15,5 15,4 15,3 15,2 15,1 16,0 17,1 17,2 17,3 17,4 17,5 17,6 17,7 "
     "17,8 17,9 17,10 17,11 17,12 17,13 17,14 17,15 17,16 17,17 17,18 17,19 17,20 17,21 17,22 "
     "17,23 18,24 19,23 19,22 19,21 19,20 19,19 19,18 19,17 19,16 19,15 19,14 19,13 19,12 19,11 "
     "19,10 19,9 19,8 19,7 19,6 19,5 19,4 19,3 19,2 19,1 20,0 21,1 21,2 21,3 21,4 21,5 21,6 21,7 "
     "21,8 21,9 21,10 21,11 21,12 21,13 21,14 21,15 21,16 21,17 21,18 21,19 21,20 21,21 21,22 "
     "21,23 22,24 23,23 23,22 23,21 23,20 23,19 23,18 23,17 23,16 23,15 23,14 23,13 23,12 23,11 "
     "23,10 23,9 23,8 23,7 23,6 23,5 23,4 23,3 23,2 23,1 24,0 25,1 25,2 25,3 25,4 25,5 25,6 25,7 "
     "25,8 25,9 25,10 25,11 25,12 25,13 25,14 25,15 25,16 25,17 25,18 25,19 25,20 25,21 25,22 "
     "25,23 26,24 27,23 27,22 27,21 27,20 27,19 27,18 27,17 27,16 27,15 27,14 27,13 27,12 27,11 "
     "27,10 27,9 27,8 27,7 27,6 27,5 27,4 27,3 27,2 27,1 28,0 29,1 29,2 29,3 29,4 29,5 29,6 29,7 "
     "29,8 29,9 29,10 29,11 29,12 29,13 29,14 29,15 29,16 29,17 29,18 29,19 29,20 29,21 29,22 "
     "29,23 30,24 31,24"},
    {"MazeMiddle",
     BlockMaze,
     {},
     {},
     {9, 12},
     {23, 3},
     true,
     "23,3 23,4 23,5 23,6 23,7 23,8 23,9 23,10 23,11 23,12 23,13 23,14 23,15 23,16 23,17 23,18 "
     "23,19 23,20 23,21 23,22 23,23 22,24 21,23 21,22 21,21 21,20 21,19 21,18 21,17 21,16 21,15 "
     "21,14 21,13 21,12 21,11 21,10 21,9 21,8 21,7 21,6 21,5 21,4 21,3 21,2 21,1 20,0 19,1 19,2 "
     "19,3 19,4 19,5 19,6 19,7 19,8 19,9 19,10 19,11 19,12 19,13 19,14 19,15 19,16 19,17 19,18 "
     "19,19 19,20 19,21 19,22 19,23 18,24 17,23 17,22 17,21 17,20 17,19 17,18 17,17 17,16 17,15 "
     "17,14 17,13 17,12 17,11 17,10 17,9 17,8 17,7 17,6 17,5 17,4 17,3 17,2 17,1 16,0 15,1 15,2 "
     "15,3 15,4 15,5 15,6 15,7 15,8 15,9 15,10 15,11 15,12 15,13 15,14 15,15 15,16 15,17 15,18 "
     "15,19 15,20 15,21 15,22 15,23 14,24 13,23 13,22 13,21 13,20 13,19 13,18 13,17 13,16 13,15 "
     "13,14 13,13 13,12 13,11 13,10 13,9 13,8 13,7 13,6 13,5 13,4 13,3 13,2 13,1 12,0 11,1 11,2 "
     "11,3 11,4 11,5 11,6 11,7 11,8 11,9 11,10 11,11 11,12 11,13 11,14 11,15 11,16 11,17 11,18 "
     "11,19 11,20 11,21 11,22 11,23 10,24 9,23 9,22 9,21 9,20 9,19 9,18 9,17 9,16 9,15 9,14 9,13"},
    {"MazeBlockedTarget", BlockMaze, {}, {}, {0, 0}, {2, 5}, false, "2,5"},
    {"MazeStartIsTarget", BlockMaze, {}, {}, {9, 9}, {9, 9}, true, "9,9"},
    {"ScatteredThrough",
     BenchScatter,
     {},
     {{0, 0}, {32, 24}},
     {0, 0},
     {32, 24},
     true,
     "32,24 31,24 30,24 29,24 28,24 27,24 26,24 25,24 24,24 22,23 21,22 20,21 19,21 17,20 16,20 "
     "14,19 13,18 12,17 11,16 10,15 9,14 8,13 8,12 8,11 8,10 8,9 8,8 8,7 7,6 5,5 4,4 3,2 2,1 1,0"},
    {"ScatteredAcross",
     BenchScatter,
     {},
     {{3, 20}, {29, 4}},
     {3, 20},
     {29, 4},
     true,
     "29,4 27,5 26,5 24,6 23,6 21,7 20,7 18,8 17,9 17,10 17,11 17,12 16,14 15,14 14,14 12,15 11,16 "
     "10,17 8,18 7,19 6,20 5,20 4,20"},
    {"ScatteredShort", BenchScatter, {}, {{10, 10}, {14, 13}}, {10, 10}, {14, 13}, true, "14,13 12,12 11,11"},
    {"DenseScatter",
     DenseScatter,
     {},
     {{1, 1}, {31, 23}},
     {1, 1},
     {31, 23},
     true,
     "31,23 30,24 29,24 28,23 27,21 26,21 25,21 23,20 22,20 21,20 20,20 18,19 17,19 15,18 13,17 "
     "12,16 12,15 12,14 12,13 12,12 11,10 10,10 9,10 8,9 7,9 6,8 5,7 4,6 3,6 2,6 1,5 1,4 1,3 1,2"},
    {"DenseScatterBack",
     DenseScatter,
     {},
     {{1, 1}, {31, 23}},
     {31, 23},
     {1, 1},
     true,
     "1,1 1,2 1,3 1,4 1,5 2,6 3,6 5,7 6,7 8,6 9,6 10,6 11,6 13,7 14,8 15,8 16,9 16,10 16,11 17,13 "
     "19,14 19,15 20,17 21,18 22,18 23,18 25,19 26,20 27,21 27,22 28,24 29,24"},
    {"IntoTheCup",
     BlockCup,
     {},
     {},
     {2, 12},
     {30, 12},
     true,
     "30,12 30,11 29,9 28,8 27,7 26,6 25,5 24,5 23,5 22,5 21,5 20,5 19,5 18,5 17,5 16,5 15,5 14,5 "
     "12,6 11,7 10,8 9,9 8,10 7,11 6,12 5,12 4,12 3,12"},
    {"OutOfTheCup",
     BlockCup,
     {},
     {},
     {20, 12},
     {2, 12},
     true,
     "2,12 3,12 4,12 5,12 6,12 7,12 8,12 9,12 10,12 11,12 12,12 13,12 14,12 15,12 16,12 17,12 "
     "18,12 19,12"},
    {"BehindTheCup",
     BlockCup,
     {},
     {},
     {30, 12},
     {20, 12},
     true,
     "20,12 19,12 17,11 16,10 15,9 14,8 13,7 13,6 14,5 15,5 16,5 17,5 18,5 19,5 20,5 21,5 22,5 "
     "23,5 24,5 25,6 26,8 27,9 28,10 29,11"},
    {"ThroughTheSieve",
     BlockDiagonalSieve,
     {},
     {},
     {0, 0},
     {32, 24},
     true,
     "32,24 31,24 30,24 29,24 28,24 27,24 26,24 25,24 24,24 23,24 22,24 21,24 20,24 19,24 18,24 "
     "17,24 16,24 15,24 14,24 13,24 12,24 11,24 10,24 9,24 8,24 7,24 5,23 4,22 3,21 3,20 3,19 3,18 "
     "3,17 3,16 3,15 3,14 3,13 3,12 3,11 3,10 3,9 3,8 3,7 3,6 3,5 3,4 2,2 1,1"},
    {"InsideTheSieve",
     BlockDiagonalSieve,
     {},
     {},
     {4, 5},
     {28, 19},
     true,
     "28,19 29,20 28,21 27,21 26,21 25,21 24,21 23,21 22,21 21,21 20,21 19,21 18,21 17,21 16,21 "
     "15,21 14,21 13,21 12,21 11,21 10,21 9,21 8,21 7,21 6,21 5,21 4,21 3,20 3,19 3,18 3,17 3,16 "
     "3,15 3,14 3,13 3,12 3,11 3,10 3,9 3,8 3,7 3,6"},
    {"ThroughAGap",
     WallWithGap,
     {},
     {},
     {0, 0},
     {32, 0},
     true,
     "32,0 32,1 32,2 32,3 32,4 31,6 30,7 29,8 28,9 27,10 26,11 25,12 24,13 23,14 22,15 21,16 20,17 "
     "19,18 18,19 17,20 16,20 15,19 15,18 15,17 15,16 14,14 13,13 12,12 11,11 10,10 9,9 8,8 7,7 "
     "6,6 5,5 4,4 3,3 2,2 1,1"},
    {"TargetRingedIn", Ring, {}, {}, {0, 0}, {16, 12}, false, "16,12"},
    {"StartRingedIn", Ring, {}, {}, {16, 12}, {0, 0}, false, "0,0"},
    {"DiagonalPastBlockedRight", NoWalls, {{11, 10}}, {}, {10, 10}, {11, 11}, true, "11,11"},
    {"DiagonalPastBlockedBelow", NoWalls, {{10, 11}}, {}, {10, 10}, {11, 11}, true, "11,11"},
    {"DiagonalBetweenTwoBlocked", NoWalls, {{11, 10}, {10, 11}}, {}, {10, 10}, {11, 11}, true, "11,11 10,12 9,11"},
    {"DiagonalUpLeftPastBlocked", NoWalls, {{9, 10}}, {}, {10, 10}, {9, 9}, true, "9,9"},
    {"DiagonalIntoCornerPastBlocked", NoWalls, {{32, 23}}, {}, {31, 23}, {32, 24}, true, "32,24"},
    {"DiagonalFromCornerPastBlocked", NoWalls, {{0, 1}}, {}, {0, 0}, {1, 1}, true, "1,1"},
    {"CornerSqueezeRefused", NoWalls, {{1, 0}, {0, 1}}, {}, {0, 0}, {5, 5}, false, "5,5"},
};

} // namespace

TEST_P(RecordedPaths, AreFoundAgain)
{
    const RecordedCase& c = GetParam();
    // A new grid for each case, so no walls or search state carry over; reuse of one grid is
    // tested separately below.
    const auto grid = std::make_unique<PathGrid>();
    c.walls(*grid);
    Block(*grid, c.blocked);
    // Runs after both blocking steps, since a 0 written earlier could be overwritten by a wall.
    // Zero marks a cell as open.
    for (const auto& [x, y] : c.freed)
        grid->walkability[PathGrid::WalkIndex(x, y)] = 0;
    // The vectors go in already holding the target, and the search adds the rest behind it. That
    // is why each recorded list begins with the target, even when no path is found.
    std::vector<float> xs{static_cast<float>(c.target.first)};
    std::vector<float> ys{static_cast<float>(c.target.second)};
    EXPECT_EQ(FindGridPath(c.start.first, c.start.second, c.target.first, c.target.second, *grid, xs, ys), c.found);
    // Checked after a failed search too, so a search that gives up must not leave part of a path
    // in the vectors.
    EXPECT_EQ(Points(xs, ys), c.points);
}

// Makes one test per table row, named after the row, such as
// Grids/RecordedPaths.AreFoundAgain/MazeMiddle, so a single case can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Grids, RecordedPaths, testing::ValuesIn(kRecorded),
                         [](const testing::TestParamInfo<RecordedCase>& info) { return info.param.name; });

namespace {

// One search on a seeded scattering, its density and end cells drawn from the case number.
struct RandomCase {
    // Seeds the wall scattering, and in altered form the choice of the end cells.
    uint32_t seed;
    // Walls per 256 cells, as BlockScattered takes it.
    uint32_t per256;
    // Start and target; nothing keeps them from being the same cell.
    int sx, sy, tx, ty;
};

// Depends on the case number alone, so the same number gives the same search on each run. The
// recorded hashes rest on this arithmetic: changing a constant, or the order of the draws, turns
// the cases into different ones.
RandomCase MakeRandomCase(int i)
{
    RandomCase c{};
    // Case 0 gets 2024, case 1 gets 9943. Unsigned arithmetic keeps wrapping well defined for
    // large case numbers.
    c.seed = 2024u + 7919u * static_cast<uint32_t>(i);
    // Steps through the densities 0 to 119 in mixed order: cases 0 to 4 get 0, 37, 74, 111 and 28.
    // As 37 and 120 share no factor, each density comes up once in 120 cases. Case 0 is therefore
    // an open grid, and the densest have walls on nearly half their cells.
    c.per256 = static_cast<uint32_t>(i * 37 % 120);
    // Starts the generator for the end cells from a value other than the seed given to
    // BlockScattered.
    uint32_t r = c.seed ^ 0x9e3779b9u;
    // Captures r by reference, so each call moves the shared state on and the next draw differs.
    // The result lies in 0 to n - 1, and n must not be 0.
    const auto next = [&r](int n) {
        // A linear congruential step that relies on unsigned 32-bit wrap-around.
        r = r * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat with short periods in a generator modulo a power of
        // two; the remainder would otherwise depend on them.
        return static_cast<int>((r >> 8) % static_cast<uint32_t>(n));
    };
    // Kept as four statements because the draws must happen in this order; as arguments of one
    // function call their order would be unspecified.
    c.sx = next(kPathGridColumns);
    c.sy = next(kPathGridRows);
    c.tx = next(kPathGridColumns);
    c.ty = next(kPathGridRows);
    return c;
}

// The 32-bit FNV-1a hash, so that one number per case can stand for a whole point list. It tells
// that a path changed but not where, which is why the test prints the full result on a mismatch.
uint32_t Fnv1a(const std::string& text)
{
    uint32_t hash = 2166136261u;
    // Reading bytes as unsigned char keeps values above 127 from being sign-extended, so the hash
    // does not depend on whether char is signed.
    for (const unsigned char ch : text) {
        // The XOR comes before the multiplication; the other order is plain FNV-1 and gives
        // different values.
        hash ^= ch;
        hash *= 16777619u;
    }
    return hash;
}

// FNV-1a of "found|points" for each case, recorded like the table above.
const uint32_t kRandomHashes[] = {
    0xb6514adb, 0xe98c5768, 0xfa945570, 0x8aee29ac, 0x726c0a2f, 0x9670813d, 0x5dff7ae5, 0xaa650c92, 0xc3b0e399,
    0x0c8a5942, 0xfffeae87, 0x33fc9391, 0xa08093df, 0x1242e7fd, 0xe3714696, 0x93c615ae, 0x8277e951, 0x834a8a1e,
    0x38918341, 0x33c335e3, 0x8c09b229, 0x390d32b1, 0x7b4f8825, 0xdf8200bc, 0x5e993001, 0xe0643354, 0x2600f5dd,
    0x1b79a1f5, 0x0e9fed02, 0xd52d8342, 0xb9ba3542, 0xeef2cdd4, 0xf995d741, 0x77382cb9, 0x9c2d9e27, 0x147e8f8a,
    0x02f41ee8, 0x91d5d609, 0xd24aed57, 0xa30dbfa5, 0xa6d688d6, 0x305190f1, 0x20da9102, 0x757b1a7d, 0x4615c07e,
    0x0a9a8306, 0xd609cf87, 0xa10e28ef, 0x4f78b403, 0xde077dd8, 0x25ed4500, 0x222e756f, 0xdfa9124d, 0xdcba376d,
    0xa895f8f8, 0x7a7cc752, 0x324fae50, 0x69f52bf4, 0xce1a2c96, 0x897ec201, 0x0b8d0ed8, 0x96a36fd1, 0x2f78873f,
    0x14b33040, 0x1ac2ac87, 0x2ac49f63, 0x905c70c1, 0xb226e9ea, 0xf5fac937, 0xe1d97595, 0x969e5021, 0x5e29122a,
    0xad5fec85, 0x4488becf, 0x1bff7c8d, 0xcecdacbf, 0x1d2490d6, 0x7c86ac14, 0xeacc249c, 0xc13740a0, 0x4b434e97,
    0xdc58e7ba, 0xd3f4bdc8, 0x4b3ce2a0, 0x497860a4, 0xfe2fb4b6, 0x4ff1897b, 0xc0f0ae12, 0x5392235c, 0x9dc954d2,
    0x8629ed81, 0x85109bbe, 0x5867c2d9, 0x441ad82f, 0x19c7e5d5, 0x26cdd8dd, 0xd50c445c, 0x70205076, 0x8d3db473,
    0x6fe4e832, 0xc85a3c6a, 0xf41bdc5a, 0x1afe97ef, 0x6a7ed093, 0x7ac1b521, 0x41b57125, 0xb9e847da, 0xbbf0a633,
    0x6c3778b7, 0xeba4f2c1, 0x5c290f04, 0xc63f39d8, 0x267e5fc9, 0xfd34c4b9, 0x22fc1ded, 0xb2f8636a, 0x9348e3c5,
    0x0da53548, 0x29cc5f4f, 0x3c72aeab, 0x958a1e63, 0x50a41b51, 0xe1f75665, 0x594e993c, 0x63e81c48, 0xc19618fd,
    0xedd80db3, 0x382d0670, 0x2fd5e2d0, 0x5d464e1c, 0x7cde2bb7, 0x31499797, 0x0ef7fc01, 0x2b1d0b8c, 0x22ec6e3d,
    0xe9c89742, 0xeadb2989, 0x4d8e7c29, 0xfa81b854, 0xabb6b605, 0x3edd70ef, 0xada9015b, 0xc9b367d1, 0x77b7f4f8,
    0x9a6ab6a9, 0x65e33714, 0x2db20f47, 0xcfe797f0, 0xf0473e77, 0x24312d66, 0x687a8c44, 0x36ef7e82, 0xa5c07374,
    0x23c4a46d, 0x58db2164, 0x33456766, 0xd8ffcaf0, 0x799bf04c, 0x3770f693, 0xa3c98ae5, 0x556f7668, 0xbdf9fee9,
    0xd3efd65d, 0x8ee7aac4, 0x1efb69bf, 0xd40c95a4, 0x0cb33e16, 0xb957ba54, 0x08970dcf, 0x9e98f633, 0x819f2d21,
    0x2aebd999, 0x07af0ace, 0xdc3d2b34, 0x132e883e, 0x4bb4c107, 0x43b7bc90, 0x09e22026, 0x269372e2, 0x0e3c9477,
    0xe40a04af, 0x80a793cd, 0x7f83956b, 0x5bf59ab9, 0xd126015d, 0xf860af59, 0x1b6a6b05, 0xbb771408, 0xfb69a02b,
    0xa619a7be, 0xd70a4391, 0xbf767825, 0x6d17ef99, 0x98cd66fc, 0x0e79deb7, 0x05c2651b, 0x50981423, 0x724171e2,
    0x01e91f1d, 0xab2b9a5c,
};

} // namespace

// Many grids through one reused block, as its owners use it: nothing of one search may leak into
// the next.
TEST(RecordedPaths, SeededScatteringsThroughOneGrid)
{
    // Allocated once outside the loop, so each search starts with whatever the one before left in
    // the grid.
    const auto grid = std::make_unique<PathGrid>();
    int found = 0;
    // The table's length sets the number of cases, and a hash belongs to its case by position. New
    // ones can be appended, but removing one from the middle would shift all that follow.
    for (int i = 0; i < static_cast<int>(std::size(kRandomHashes)); ++i) {
        const RandomCase c = MakeRandomCase(i);
        // Clears the walls and nothing else. Without this the walls of earlier cases would pile
        // up; clearing more would hide state that a search fails to reset for itself.
        std::fill(std::begin(grid->walkability), std::end(grid->walkability), uint8_t{0});
        BlockScattered(*grid, c.seed, c.per256);
        // Opens both ends after the scattering, which may have blocked them, so a failed search
        // means that walls separate the two cells.
        grid->walkability[PathGrid::WalkIndex(c.sx, c.sy)] = 0;
        grid->walkability[PathGrid::WalkIndex(c.tx, c.ty)] = 0;
        // Fresh vectors for each case, again seeded with the target.
        std::vector<float> xs{static_cast<float>(c.tx)};
        std::vector<float> ys{static_cast<float>(c.ty)};
        const bool ok = FindGridPath(c.sx, c.sy, c.tx, c.ty, *grid, xs, ys);
        // Adds 1 for a found path and 0 otherwise; used by the check after the loop.
        found += ok;
        // Puts the outcome in the hashed text along with the points. A failed search for (5, 5)
        // would give "0|5,5", while a successful one that leaves only the target gives "1|5,5".
        const std::string result = (ok ? "1|" : "0|") + Points(xs, ys);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports each case that
        // differs. The message carries the ends, the density and the point list, as the hash
        // cannot be turned back into a path.
        EXPECT_EQ(Fnv1a(result), kRandomHashes[i]) << "case " << i << ": " << c.sx << "," << c.sy << " -> " << c.tx
                                                   << "," << c.ty << " at " << c.per256 << "/256 gives " << result;
    }
    // Guards the value of the cases themselves: if walls cut off most targets, the hashes would
    // mainly cover failed searches. The table has 200 entries, so more than half must succeed.
    EXPECT_GT(found, 100) << "most cases should have a path";
}
