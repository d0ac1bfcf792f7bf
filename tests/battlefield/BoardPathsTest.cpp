/*
 * Checks the searches that send heroes and girls across the map, and how cell codes steer monsters
 * along the road. The OpenGround fixture starts a level and then frees every cell, so a test
 * builds its own walls and sites by writing codes into `levelMap.cellTypes`, the array the board's
 * searches read. Both searches store the route backwards, with the target first and the start
 * last. The last two tests use BoardRun and keep the level's real map.
 */
#include "BoardRun.h"

#include "services/MapCodes.h"

#include <algorithm>

using namespace Sexy;

namespace {

// A level started on its map, then every cell made free ground, so that a test lays out only
// the cells it needs.
class OpenGround : public BoardRun {
protected:
    void SetUp() override
    {
        BoardRun::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would go on with a board that may not exist.
        if (HasFatalFailure())
            return;
        StartLevel(1);
        // Filled after the level has started, so that the start cannot put its own codes back over
        // the free ground.
        std::fill(app->levelMap.cellTypes.begin(), app->levelMap.cellTypes.end(), CELL_FREE);
        // Path() reads hero 0 without a check, so there must be one.
        ASSERT_FALSE(board->heroes.empty());
    }

    // Cells are numbered row by row: on a map 30 columns wide, column 5 of row 5 would be 5 * 30 +
    // 5 = 155.
    int Cell(int column, int row) const { return row * board->mapColumns + column; }
    void Set(int column, int row, int code) { app->levelMap.cellTypes[static_cast<size_t>(Cell(column, row))] = code; }
    // A wall of `code` down the whole of a column.
    void Wall(int column, int code)
    {
        // The wall leaves no row open, so a route from column 5 to column 15 has to step on `code`
        // in column 10.
        for (int row = 0; row < board->mapRows; ++row)
            Set(column, row, code);
    }
    // This is hero 0's list, so it shows a search only when FindPath was called with hero index 0.
    const std::vector<int32_t>& Path() const { return board->heroes[0].path; }
};

} // namespace

TEST_F(OpenGround, HeroesCannotCrossTheBlockingCodesAndATowerBaseOnlyWhenAsked)
{
    struct Case {
        int code;
        bool blocks;
        bool blocksAsTowerBase;
    };
    // The two flags differ only for the top-left cell of a site, the one code that blocks just
    // when the tower base is asked for.
    const Case cases[] = {
        {CELL_OBSTACLE, true, true},        {CELL_OBJECT, true, true},         {CELL_RAISED, true, true},
        {CELL_KNIGHT_MONUMENT, true, true}, {CELL_SITE_TOP_LEFT, false, true}, {CELL_SITE_TOP_RIGHT, false, false},
        {CELL_TRODDEN, false, false},       {CELL_ROAD_AIMED, false, false},   {CELL_ROAD_GAP, false, false},
        {CELL_SPAWN, false, false},         {CELL_FORMER_HOME, false, false},
    };
    for (const Case& c : cases) {
        Wall(10, c.code);
        EXPECT_EQ(board->FindPath(0, Cell(5, 5), Cell(15, 5), false), !c.blocks) << "code " << c.code;
        // Checked before the second search, which writes to the same list.
        EXPECT_EQ(Path().empty(), c.blocks) << "code " << c.code;
        EXPECT_EQ(board->FindPath(0, Cell(5, 5), Cell(15, 5), true), !c.blocksAsTowerBase) << "code " << c.code;
    }
    // The start and the target are searched from and to whatever they are.
    Wall(10, CELL_OBSTACLE);
    // A single opening in row 5. Both ends of the route then get codes that would block it
    // anywhere else, since the search below asks for the tower base.
    Set(10, 5, CELL_FREE);
    Set(5, 5, CELL_KNIGHT_MONUMENT);
    Set(15, 5, CELL_SITE_TOP_LEFT);
    EXPECT_TRUE(board->FindPath(0, Cell(5, 5), Cell(15, 5), true));
    ASSERT_GE(Path().size(), 2u);
    EXPECT_EQ(Path().front(), Cell(15, 5)) << "the list starts at the target";
    EXPECT_EQ(Path().back(), Cell(5, 5)) << "and ends at the start";
    // A cell outside the map finds nothing.
    EXPECT_FALSE(board->FindPath(0, -1, Cell(15, 5), false));
    // An index equal to the size is the first one past the end; the hero count in the next call
    // tests the same edge for heroes.
    EXPECT_FALSE(board->FindPath(0, Cell(5, 5), static_cast<int>(app->levelMap.cellTypes.size()), false));
    EXPECT_FALSE(board->FindPath(static_cast<int>(board->heroes.size()), Cell(5, 5), Cell(6, 5), false));
}

TEST_F(OpenGround, AHeroGoesRoundATowerSiteRatherThanAcrossItsDiagonal)
{
    // A site with its top-left cell at (10, 10).
    Set(10, 10, CELL_SITE_TOP_LEFT);
    Set(11, 10, CELL_SITE_TOP_RIGHT);
    Set(10, 11, CELL_SITE_BOTTOM_LEFT);
    Set(11, 11, CELL_SITE_BOTTOM_RIGHT);
    const int bottomLeft = Cell(10, 11);
    const int topRight = Cell(11, 10);
    const int bottomRight = Cell(11, 11);

    ASSERT_TRUE(board->FindPath(0, topRight, bottomLeft, false));
    // The two corners touch diagonally, so a direct step would cut across the tower. The route
    // takes the bottom-right cell in between, and the list reads from target to start.
    EXPECT_EQ(Path(), (std::vector<int32_t>{bottomLeft, bottomRight, topRight}));
    ASSERT_TRUE(board->FindPath(0, bottomLeft, topRight, false));
    EXPECT_EQ(Path(), (std::vector<int32_t>{topRight, bottomRight, bottomLeft}));

    // On longer walks across the site the diagonal never appears either.
    for (const auto& [from, to] : {std::pair{Cell(8, 13), Cell(13, 8)}, std::pair{Cell(13, 8), Cell(8, 13)}}) {
        // The straight line from (8, 13) to (13, 8) runs through (10, 11) and (11, 10), which is
        // just the forbidden diagonal, so the search has to bend around it.
        ASSERT_TRUE(board->FindPath(0, from, to, false));
        for (size_t s = 1; s < Path().size(); ++s) {
            const bool across = (Path()[s - 1] == bottomLeft && Path()[s] == topRight) ||
                                (Path()[s - 1] == topRight && Path()[s] == bottomLeft);
            EXPECT_FALSE(across) << "step " << s;
        }
    }
}

TEST_F(OpenGround, GirlsWalkRoundObstaclesAndMonumentsOnly)
{
    Girl girl;
    // A marker for a route the girl already has; 999 shows where the new entries are put in
    // relation to it.
    girl.path.push_back(GirlWaypoint{.cell = 999});
    // The first two codes stop a hero but not a girl.
    for (const int code : {CELL_OBJECT, CELL_RAISED, CELL_SITE_TOP_LEFT}) {
        Wall(10, code);
        EXPECT_TRUE(board->FindVillagerPath(girl, Cell(5, 5), Cell(15, 5))) << "code " << code;
    }
    // At least the target, the start and the marker.
    ASSERT_GE(girl.path.size(), 3u);
    EXPECT_EQ(girl.path.front().cell, Cell(15, 5)) << "the new entries start at the target";
    EXPECT_EQ(girl.path.back().cell, 999) << "ahead of the entries already there";
    for (const int code : {CELL_OBSTACLE, CELL_KNIGHT_MONUMENT}) {
        Wall(10, code);
        EXPECT_FALSE(board->FindVillagerPath(girl, Cell(5, 5), Cell(15, 5))) << "code " << code;
        // A failed search empties the whole list, the marker and the routes found earlier
        // included.
        EXPECT_TRUE(girl.path.empty());
    }
}

TEST_F(BoardRun, ALevelStartClearsEveryTowerMark)
{
    StartLevel(1);
    std::vector<int32_t>& cells = app->levelMap.cellTypes;
    const int columns = board->mapColumns;
    std::vector<int> free;
    // Starts in the second row and stops while a cell to the right and one below still exist. The
    // four cells need not touch, as each mark has to be cleared by itself.
    for (int i = columns; i + columns + 1 < static_cast<int>(cells.size()) && free.size() < 4; ++i)
        if (cells[static_cast<size_t>(i)] == CELL_FREE)
            free.push_back(i);
    ASSERT_EQ(free.size(), 4u);
    const int marks[] = {CELL_SITE_TOP_LEFT, CELL_SITE_TOP_RIGHT, CELL_SITE_BOTTOM_LEFT, CELL_SITE_BOTTOM_RIGHT};
    for (size_t k = 0; k < 4; ++k)
        cells[static_cast<size_t>(free[k])] = marks[k];

    // Starts the same level again directly on the board, with the marks still in its cells.
    board->StartLevel();
    for (const int cell : free)
        EXPECT_EQ(cells[static_cast<size_t>(cell)], CELL_FREE) << "cell " << cell;
}

TEST_F(BoardRun, MonstersJumpARoadGapAndFaceTheCentreOfAnAimedCell)
{
    StartLevel(1);
    const std::vector<int32_t>& road = app->levelMap.roadPath;
    const int n = static_cast<int>(road.size());
    ASSERT_GT(n, 12);
    std::vector<int32_t>& cells = app->levelMap.cellTypes;
    // The aimed cell where the road turns, the gap further on where it runs straight.
    int aimed = -1;
    // Neighbouring road cells differ by a fixed amount for each direction, for example 1 to the
    // right and `mapColumns` downward, so two unequal differences in a row mean a turn.
    for (int k = 2; k + 1 < n / 2 && aimed < 0; ++k)
        if (road[k] - road[k - 1] != road[k + 1] - road[k])
            aimed = k;
    int gap = -1;
    // Searched in the second half only, so the monster meets the aimed cell first, and ending
    // early enough that road is left beyond the gap.
    for (int k = n / 2; k + 2 < n && gap < 0; ++k)
        if (road[k] - road[k - 1] == road[k + 1] - road[k])
            gap = k;
    ASSERT_GE(aimed, 0);
    ASSERT_GE(gap, 0);
    cells[static_cast<size_t>(road[aimed])] = CELL_ROAD_AIMED;
    cells[static_cast<size_t>(road[gap])] = CELL_ROAD_GAP;
    RunToFirstWave();

    ASSERT_TRUE(RunUntil([&] { return board->monsters[0].roadIndex == aimed; }, 100000));
    driver->Step(2, false);
    // Works out `monsterPositions` from the present position, so that the drawn cel and the
    // directions computed below start from the same point.
    board->UpdateMonsters();
    const Monster& walker = board->monsters[0];
    // GetDirectionFrameOffset8 changes its first argument in place, so both values start from the
    // monster's current frame.
    int towardCentre = walker.frame;
    int towardCurve = walker.frame;
    bool mirrored = false;
    GetDirectionFrameOffset8(towardCentre, mirrored, walker.walk.posX, walker.walk.posY, walker.walk.p1x,
                             walker.walk.p1y);
    GetDirectionFrameOffset8(towardCurve, mirrored, walker.walk.posX, walker.walk.posY, walker.walk.p2x,
                             walker.walk.p2y);
    // If both directions gave the same frame, the next check would pass whichever one the board
    // used.
    ASSERT_NE(towardCentre, towardCurve) << "a turn where the two directions differ";
    EXPECT_EQ(board->monsterPositions[0].cel, towardCentre) << "an aimed cell is faced at its centre";

    bool onGap = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Evaluated again as the updates go by and kept once true, so even a short stand on
            // the gap is remembered.
            onGap = onGap || board->monsters[0].roadIndex == gap;
            return board->monsters[0].roadIndex > gap;
        },
        200000));
    EXPECT_FALSE(onGap) << "no monster stands on a gap";
    // Fetched anew, because a monster released in the meantime can move the vector's storage and
    // leave `walker` dangling.
    const Monster& jumper = board->monsters[0];
    EXPECT_EQ(jumper.roadIndex, gap + 1);
    EXPECT_EQ(jumper.walk.p0x, static_cast<float>(board->CellCenterX(road[gap])))
        << "it lands on the gap's centre and walks on from there";
    EXPECT_EQ(jumper.walk.p0y, static_cast<float>(board->CellCenterY(road[gap])));
}
