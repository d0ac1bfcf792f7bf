/*
 * Writes map texts to a temporary folder, reads them back with LevelMap::ReadFile and checks the
 * fields or the error text. MapText supplies a valid map of 4 by 3 cells, and each test alters
 * only the part it is about. Several tests reuse one LevelMap for more than one read, to show that
 * a later read, good or failed, leaves nothing behind from an earlier one. The damaged maps form a
 * table in which each entry pairs one change with a piece of the expected message.
 */
#include "services/LevelMap.h"

#include "MapText.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Sexy;

namespace {

// Each damage function gets a fresh valid MapText and spoils it, so the rest of the map stays good
// and the expected reason is the first one the reader meets.
struct BadMapCase {
    const char* name;
    std::function<void(MapText&)> damage;
    const char* reason; // a piece of the error text
};

class BadMaps : public testing::TestWithParam<BadMapCase> {};

} // namespace

TEST(LevelMap, ConstructedEmpty)
{
    const LevelMap map;
    // Cell 0 is a real cell, so "no dragon" needs a value outside the range, and -1 serves for
    // that.
    EXPECT_EQ(map.dragonCell, -1);
    EXPECT_EQ(map.width, 0);
    EXPECT_EQ(map.height, 0);
    EXPECT_EQ(map.background, nullptr);
    EXPECT_TRUE(map.cellTypes.empty());
}

TEST(LevelMap, ReadsEveryPartInFileOrder)
{
    TempFolder folder;
    LevelMap map;
    // The text is set beforehand to prove that a successful read clears it.
    std::string error = "stale";
    ASSERT_TRUE(map.ReadFile(folder.Write("level1.map", MapText{}.Text()), error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(map.width, 100);
    EXPECT_EQ(map.height, 75);
    // Cells are 25 units wide and high: 100 / 25 gives 4 columns and 75 / 25 gives 3 rows.
    EXPECT_EQ(map.Columns(), 4);
    EXPECT_EQ(map.Rows(), 3);
    EXPECT_EQ(map.backgroundName, "field");
    // Cells are numbered row by row from 0, so with 4 columns the numbers 4 to 7 are the whole
    // second row.
    EXPECT_EQ(map.roadPath, (std::vector<int32_t>{4, 5, 6, 7}));
    EXPECT_EQ(map.cellTypes.size(), 12u);
    // These are cell numbers, not types: the list is gathered from the cells whose type is 8.
    EXPECT_EQ(map.spawnCells, (std::vector<int32_t>{8, 11}));

    ASSERT_EQ(map.objects.size(), 2u);
    const MapObjectRecord& tree = map.objects[0];
    EXPECT_EQ(tree.name, "tree");
    EXPECT_EQ(tree.x, 10);
    EXPECT_EQ(tree.y, 20);
    EXPECT_EQ(tree.cell, 0);
    EXPECT_EQ(tree.frameCount, 3);
    EXPECT_EQ(tree.idlePauseMax, 500);
    EXPECT_EQ(tree.frameInterval, 100);
    EXPECT_EQ(tree.repeatMax, 2);
    EXPECT_EQ(tree.type, 0);
    EXPECT_EQ(map.objects[1].type, 20);

    ASSERT_EQ(map.spots.size(), 1u);
    EXPECT_EQ(map.spots[0].x, 60);
    EXPECT_EQ(map.spots[0].y, 50);
    EXPECT_EQ(map.spots[0].facing, 1);
    // The number fits the position: x 60 is column 2 and y 50 is row 2, so the cell is 2 * 4 + 2 =
    // 10.
    EXPECT_EQ(map.spots[0].cell, 10);
    // A spot in the file has only four numbers, x, y, facing and cell; this field and the next get
    // their starting values from the reader.
    EXPECT_EQ(map.spots[0].jitterX, 0);
    EXPECT_EQ(map.spots[0].empty, 1);

    ASSERT_EQ(map.markers.size(), 1u);
    EXPECT_EQ(map.markers[0].cell, 9);
    EXPECT_EQ(map.markers[0].x, 25);
    EXPECT_EQ(map.markers[0].y, 50);
    EXPECT_EQ(map.markers[0].kind, 4);
    EXPECT_EQ(map.dragonCell, -1);
}

TEST(LevelMap, DragonValuesAreOptional)
{
    TempFolder folder;
    MapText text;
    LevelMap map;
    std::string error;
    // The three numbers are the cell, x and y. Cell 0 is used on purpose, since it must not be
    // mistaken for a missing dragon.
    text.dragon = "0 300 200";
    ASSERT_TRUE(map.ReadFile(folder.Write("a.map", text.Text()), error)) << error;
    EXPECT_EQ(map.dragonCell, 0);
    EXPECT_EQ(map.dragonX, 300);
    EXPECT_EQ(map.dragonY, 200);

    // The map still holds cell 0 from the read above, so this read has to put -1 back by itself.
    text.dragon.reset();
    ASSERT_TRUE(map.ReadFile(folder.Write("b.map", text.Text()), error)) << error;
    EXPECT_EQ(map.dragonCell, -1) << "a map without the values has no dragon";

    text.dragon = "-1 0 0   trailing words are ignored";
    ASSERT_TRUE(map.ReadFile(folder.Write("c.map", text.Text()), error)) << error;
    EXPECT_EQ(map.dragonCell, -1);
}

TEST(LevelMap, ListsOfAnEarlierReadAreReplaced)
{
    TempFolder folder;
    LevelMap map;
    std::string error;
    ASSERT_TRUE(map.ReadFile(folder.Write("a.map", MapText{}.Text()), error));
    MapText smaller;
    smaller.objects.clear();
    smaller.spots.clear();
    smaller.markers.clear();
    smaller.road = {4};
    // The map keeps its size of 4 by 3, so it still needs exactly 12 types, even though all of
    // them are 0.
    smaller.cells.assign(12, 0);
    ASSERT_TRUE(map.ReadFile(folder.Write("b.map", smaller.Text()), error));
    EXPECT_EQ(map.roadPath, std::vector<int32_t>{4});
    EXPECT_TRUE(map.objects.empty());
    EXPECT_TRUE(map.spots.empty());
    EXPECT_TRUE(map.markers.empty());
    EXPECT_TRUE(map.spawnCells.empty()) << "no cell of type 8";
}

TEST(LevelMap, LargestMapFillsThePathGridsCells)
{
    TempFolder folder;
    MapText text;
    text.width = 800;
    text.height = 600;
    // 800 / 25 is 32 and 600 / 25 is 24, which makes 768 cells, so 767 is the last number a road
    // may use.
    text.cells.assign(32 * 24, 0);
    text.road = {0, 767};
    LevelMap map;
    std::string error;
    ASSERT_TRUE(map.ReadFile(folder.Write("big.map", text.Text()), error)) << error;
    EXPECT_EQ(map.Columns(), 32);
    EXPECT_EQ(map.Rows(), 24);
}

TEST(LevelMap, MissingFileIsReportedAndLeavesAnEmptyMap)
{
    TempFolder folder;
    LevelMap map;
    std::string error;
    // The map is filled first, so that the empty fields below are the work of the failed read and
    // not just of the constructor.
    ASSERT_TRUE(map.ReadFile(folder.Write("a.map", MapText{}.Text()), error));
    EXPECT_FALSE(map.ReadFile(folder.File("missing.map"), error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_TRUE(map.roadPath.empty());
    EXPECT_TRUE(map.cellTypes.empty());
    EXPECT_TRUE(map.objects.empty());
    EXPECT_EQ(map.width, 0);
    EXPECT_EQ(map.dragonCell, -1);
}

TEST_P(BadMaps, AreRejectedWithTheirReason)
{
    TempFolder folder;
    MapText text;
    GetParam().damage(text);
    LevelMap map;
    std::string error;
    EXPECT_FALSE(map.ReadFile(folder.Write("bad.map", text.Text()), error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    // Nothing of a damaged map is left to index into.
    EXPECT_TRUE(map.roadPath.empty());
    EXPECT_TRUE(map.cellTypes.empty());
    EXPECT_TRUE(map.spawnCells.empty());
    EXPECT_TRUE(map.objects.empty());
    EXPECT_TRUE(map.spots.empty());
    EXPECT_TRUE(map.markers.empty());
    EXPECT_EQ(map.width, 0);
    EXPECT_EQ(map.height, 0);
    EXPECT_EQ(map.backgroundName, "");
    EXPECT_EQ(map.dragonCell, -1);
}

// The sizes sit just past the limits: 825 / 25 is 33 columns and 625 / 25 is 25 rows. A width of
// 110 leaves a remainder, while -100 divides evenly by 25 and must be refused for its sign. The
// cell number 12 is the first one beyond a map whose cells run from 0 to 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaps,
    testing::Values(
        BadMapCase{"TooWide", [](MapText& m) { m.width = 825; }, "larger than 32 x 24"},
        BadMapCase{"TooHigh", [](MapText& m) { m.height = 625; }, "larger than 32 x 24"},
        BadMapCase{"NotWholeCells", [](MapText& m) { m.width = 110; }, "no whole number of cells"},
        BadMapCase{"ZeroSize", [](MapText& m) { m.height = 0; }, "no whole number of cells"},
        BadMapCase{"NegativeSize", [](MapText& m) { m.width = -100; }, "no whole number of cells"},
        BadMapCase{"TooFewCellTypes", [](MapText& m) { m.cells.pop_back(); }, "11 cell types for 12 cells"},
        BadMapCase{"TooManyCellTypes", [](MapText& m) { m.cells.push_back(0); }, "13 cell types for 12 cells"},
        BadMapCase{"RoadOffTheMap", [](MapText& m) { m.road.push_back(12); }, "road cell 12"},
        BadMapCase{"NegativeRoadCell", [](MapText& m) { m.road[0] = -1; }, "road cell -1"},
        BadMapCase{"ObjectOffTheMap", [](MapText& m) { m.objects[0] = "tree 1 1 99 1 0 0 0 0"; }, "object cell 99"},
        BadMapCase{"ObjectWithoutFrames", [](MapText& m) { m.objects[0] = "tree 1 1 0 0 0 0 0 0"; }, "no frame"},
        BadMapCase{"SpotOffTheMap", [](MapText& m) { m.spots[0] = "1 1 0 12"; }, "spot cell 12"},
        BadMapCase{"MarkerOffTheMap", [](MapText& m) { m.markers[0] = "40 1 1 0"; }, "marker cell 40"},
        BadMapCase{"DragonOffTheMap", [](MapText& m) { m.dragon = "12 0 0"; }, "dragon cell 12"},
        BadMapCase{"DragonCutShort", [](MapText& m) { m.dragon = "3 10"; }, "ends before the dragon y"},
        BadMapCase{"WordForANumber", [](MapText& m) { m.spots[0] = "1 x 0 1"; }, "'x' is no whole number (spot y)"},
        BadMapCase{"NumberWithJunk",
                   [](MapText& m) {
                       // The extra word after the background name lands where the number of road
                       // cells is expected, so the reader must refuse 4x as a whole instead of
                       // taking the leading 4.
                       m.road[0] = 0;
                       m.background = "bg 4x";
                   },
                   "'4x'"},
        BadMapCase{"NumberTooLarge", [](MapText& m) { m.objects[0] = "tree 99999999999 1 0 1 0 0 0 0"; },
                   "99999999999"},
        BadMapCase{"EmptyFile",
                   [](MapText& m) {
                       m = MapText{};
                       m.width = 0;
                   },
                   "no whole number of cells"}),
    [](const testing::TestParamInfo<BadMapCase>& info) { return info.param.name; });

TEST(LevelMap, CountsMustBeNaturalAndWithinTheFile)
{
    TempFolder folder;
    // After the size and the name come 0 road cells and 12 cell types, all 0. What each test
    // appends therefore starts with the object count, followed by the counts of spots and markers.
    const std::string head = "100 75 field 0 12 0 0 0 0 0 0 0 0 0 0 0 0 ";
    LevelMap map;
    std::string error;
    EXPECT_FALSE(map.ReadFile(folder.Write("a.map", head + "-1 0 0"), error));
    EXPECT_EQ(error, "negative object count");
    // This is the largest signed 32-bit number, but only one object follows. The reader has to run
    // out of text at the second name, so a count must not be trusted for reserving memory up
    // front.
    EXPECT_FALSE(map.ReadFile(folder.Write("b.map", head + "2147483647 tree 1 1 0 1 0 0 0 0"), error));
    EXPECT_EQ(error, "the file ends before the object name");
    EXPECT_TRUE(map.objects.empty());
    EXPECT_TRUE(map.ReadFile(folder.Write("c.map", head + "0 0 0"), error)) << error;
}

TEST(LevelMap, FileCutShortAnywhereIsRejected)
{
    TempFolder folder;
    MapText text;
    text.dragon = "3 40 50";
    const std::string whole = text.Text();
    LevelMap map;
    std::string error;
    std::size_t accepted = 0;
    // The cut is the number of characters kept, from none up to all but the last. Ending at "3 40
    // 5" is still a valid map, with a dragon y of 5 instead of 50, so such cuts cannot be told
    // from a whole file.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        if (map.ReadFile(folder.Write("cut.map", whole.substr(0, cut)), error))
            ++accepted;
        else
            EXPECT_TRUE(map.cellTypes.empty());
    }
    // Only cuts inside the last dragon number, or just before the dragon, still read as a map.
    EXPECT_LE(accepted, 4u);
    EXPECT_TRUE(map.ReadFile(folder.Write("cut.map", whole), error));
    EXPECT_EQ(map.dragonCell, 3);
}
