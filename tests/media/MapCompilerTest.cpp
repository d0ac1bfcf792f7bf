// The map compiler's checks on small hand-made maps: one good map, then one fault at a time.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tools/mapc/MapCompiler.h"
#include "tools/mapc/MapFile.h"
#include "tools/mapc/MapSource.h"

namespace {

// A small level that passes every check: the road enters at the west edge and ends in the
// village on the east; the hero home lies by the grass.
const char* const kGoodLevel = "kind level\n"
                               "grid\n"
                               "TTTTTTTTTT\n"
                               "S#####E::T\n"
                               "T......::T\n"
                               "T......h:T\n"
                               "T......::T\n"
                               "TTTTTTTTTT\n"
                               "end\n"
                               "spot 177 19 0\n";

// A mini-game that compiles, 8 columns by 5 rows, with no road. Its marker line gives column, row
// and kind, whereas the spot line gives map coordinates. The fault cases replace exact pieces of
// this text, so a change here must keep those pieces or update the cases.
const char* const kGoodMiniGame = "kind minigame\n"
                                  "grid\n"
                                  "XXXXXXXX\n"
                                  "Xsk...mX\n"
                                  "X.....mX\n"
                                  "X..mmmmX\n"
                                  "XXXXXXXX\n"
                                  "end\n"
                                  "spot 100 50 1\n"
                                  "marker 4 2 3\n";

// Keeps the verdict, the messages and the map of one run together, so that a test can check the
// map after success or the reasons after a refusal.
struct Outcome {
    bool ok;
    mapc::Diagnostics errors;
    mapc::CompiledMap map;

    // True if the text is part of at least one message. One fault may bring several messages, and
    // their order and exact wording around the text do not matter.
    bool Mentions(const std::string& text) const
    {
        for (const auto& e : errors)
            if (e.ToString().find(text) != std::string::npos)
                return true;
        return false;
    }
    // Joins the messages, one per line, for the output of a failed check; with no messages it is
    // empty.
    std::string All() const
    {
        std::string s;
        for (const auto& e : errors)
            s += e.ToString() + "\n";
        return s;
    }
};

// Runs both stages on text in memory. The && stops after a failed parse, so CompileMap does not
// see a half-read source and the errors are then the parser's alone. The file name is not opened
// here; it appears in the messages, and its stem is what the good level expects as background.
Outcome Compile(const std::string& text, const std::string& file = "media/maps/sample.txt")
{
    Outcome o;
    std::istringstream in(text);
    mapc::MapSource source;
    o.ok = mapc::ParseMapSource(in, file, source, o.errors) && mapc::CompileMap(source, o.map, o.errors);
    return o;
}

// Changes the first match only, so a pattern must hold enough of its surroundings to pick the
// right row. A pattern that is not found is reported as a failure and the text comes back
// unchanged; without that check, an edited fixture would leave a case testing the wrong map.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture lacks " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(MapCompiler, GoodLevelCompilesWithRoadInWalkingOrder)
{
    const auto o = Compile(kGoodLevel);
    ASSERT_TRUE(o.ok) << o.All();
    // Cells are 25 units wide and high: 10 columns make 250 and 6 rows make 150.
    EXPECT_EQ(o.map.width, 250);
    EXPECT_EQ(o.map.height, 150);
    EXPECT_EQ(o.map.background, "sample");
    // Cells are numbered row by row from 0, so row 1 starts at 10 and the seven characters from S
    // to E are cells 10 to 16.
    EXPECT_EQ(o.map.road, (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(o.map.cells.size(), 60u);
    // Cell 37 is row 3, column 7, where the grid has its h.
    EXPECT_EQ(o.map.cells[37], 16); // the home
    EXPECT_EQ(o.map.cells[21], 0);
    ASSERT_EQ(o.map.spots.size(), 1u);
    // The spot's y of 19 lies in row 0, yet its cell is 17, in row 1: the cell is taken below the
    // given point, not at it.
    EXPECT_EQ(o.map.spots[0].cell, 17);
    EXPECT_FALSE(o.map.dragon);
}

TEST(MapCompiler, MapTextHoldsTheSectionsInTheGamesOrder)
{
    const auto o = Compile(kGoodLevel);
    ASSERT_TRUE(o.ok) << o.All();
    // The text is read back as plain values parted by white space, so the order of the reads below
    // is the order of sections being tested.
    std::istringstream in(mapc::WriteMapText(o.map, 10));
    int w, h, roadCount;
    std::string background;
    in >> w >> h >> background >> roadCount;
    EXPECT_EQ(w, 250);
    EXPECT_EQ(background, "sample");
    // The count is asserted before it drives the loop, since a wrong one would shift every read
    // after it.
    ASSERT_EQ(roadCount, 7);
    int cell = 0;
    for (int i = 0; i < roadCount; ++i)
        in >> cell;
    // The loop overwrites cell each time, so this is the last road cell, the E at the end.
    EXPECT_EQ(cell, 16);
    int cellCount;
    in >> cellCount;
    ASSERT_EQ(cellCount, 60);
    // Reads past the grid without checking the values; the test of the good level looks at some of
    // them.
    for (int i = 0; i < cellCount; ++i)
        in >> cell;
    // One chain of reads is enough because this level has no objects and one spot. With an object
    // in the fixture its values would stand between the two counts and spoil the reads that
    // follow.
    int objects, spots, x, y, facing, spotCell, markers;
    in >> objects >> spots >> x >> y >> facing >> spotCell >> markers;
    EXPECT_EQ(objects, 0);
    EXPECT_EQ(spots, 1);
    EXPECT_EQ(spotCell, 17);
    EXPECT_EQ(markers, 0);
    std::string rest;
    // The read must fail at the end of the text, which shows that a map without a dragon writes
    // nothing after the marker count.
    EXPECT_FALSE(in >> rest) << "no dragon values expected, found " << rest;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The source is a std::string because most cases build it at run time; expected is a piece of the
// message, not all of it.
struct FaultCase {
    const char* name;
    std::string source;
    const char* expected;
};

class MapCompilerFaults : public ::testing::TestWithParam<FaultCase> {};

// Being refused is not enough: the expected reason must be among the messages, or a case could
// pass because of some other fault its edit brought in.
TEST_P(MapCompilerFaults, IsRefusedWithItsReason)
{
    const auto o = Compile(GetParam().source);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.Mentions(GetParam().expected)) << "messages were:\n" << o.All();
}

// Held as std::string so that the cases can append lines with +, which two char pointers do not
// allow. Both strings must be defined before the cases that use them.
const std::string good = kGoodLevel;
const std::string mini = kGoodMiniGame;

// Cases start from a good map, apart from two short sources written out in full, and edit it until
// one rule is broken. Some need more than one edit to reach their rule: ObjectAwayFromItsCell puts
// an o in the grid as well as adding the object line, since without the o another check would
// answer. The cases named BeyondAnyInt use the limits of a 32-bit int, where adding an offset
// before the range check would overflow, which is undefined for signed numbers. The lambda at the
// end names the tests after the cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapCompilerFaults,
    ::testing::Values(
        FaultCase{"BrokenRoad", Replace(good, "S#####E", "S##:##E"), "breaks off at column 2, row 1"},
        FaultCase{"BranchingRoad", Replace(good, "T......::T\nT......h", "T..#...::T\nT......h"),
                  "branches at column 3, row 1"},
        FaultCase{"StrayRoadCell", Replace(good, "T......h:T", "T.#....h:T"), "is not on the road"},
        FaultCase{"StartInside",
                  Replace(Replace(good, "S#####E", "TS####E"), "T......::T\nT......h", "T......::T\nT......h"),
                  "not at the map's edge"},
        FaultCase{"TwoEnds", Replace(good, "S#####E::T", "S#####EE:T"), "exactly one road end"},
        FaultCase{"GapAtEnd", Replace(good, "S#####E", "S####~E"), "next to the road's start or end"},
        FaultCase{"NoHome", Replace(good, "h", ":"), "at least one hero home"},
        FaultCase{"StrayGrass", Replace(good, "E::T", "E.:T"), "belongs to no 2 x 2 site"},
        FaultCase{"UnreachableGrass",
                  Replace(Replace(good, "S#####E::T\nT......::T", "S#####E::T\nTTTTTTT::T"), "T......h:T\nT......::T",
                          "T.....Th:T\nT.....T::T"),
                  "cannot be reached from any hero home"},
        FaultCase{"BuildableCellZero", Replace(good, "TTTTTTTTTT\nS", ".TTTTTTTTT\nS"), "cell 0"},
        FaultCase{"OneGirlStop", Replace(good, "h:T", "hgT"), "in twos or more"},
        FaultCase{"NoSpots", Replace(good, "spot 177 19 0\n", ""), "needs spots"},
        FaultCase{"SpotOnGrass", Replace(good, "spot 177 19 0", "spot 177 19 0\nspot 27 44 1"),
                  "spot stands on column 1, row 2"},
        FaultCase{"VillageFarFromRoadEnd",
                  Replace(Replace(good, "spot 177 19 0", "spot 202 94 0"), "S#####E::T", "S#####E:hT"),
                  "must lead into the village"},
        FaultCase{"UnknownCharacter", Replace(good, "E::T", "E:?T"), "'?' at column 8, row 1"},
        FaultCase{"RaggedRow", Replace(good, "T......::T\n", "T......:T\n"), "grid row has 9 cells"},
        FaultCase{"ObjectCellWithoutObject", Replace(good, "T......h:T", "To.....h:T"), "has no object"},
        FaultCase{"DecorationOnGrass", good + "object well 25 50 25 25 1 2 1 0 100 0 decor\n", "does not draw it"},
        FaultCase{"ObjectAwayFromItsCell",
                  Replace(good, "T......h:T", "To.....h:T") + "object well 150 100 25 25 1 3 1 0 100 0 decor\n",
                  "away from its cell"},
        FaultCase{"LairWithoutDragon",
                  Replace(good, "T......h:T", "To.....h:T") + "object lair 25 75 25 25 1 3 1 0 100 0 lair\n",
                  "no 'dragon x y' line"},
        FaultCase{"MisplacedGun",
                  Replace(good, "T......h:T", "TX.....h:T") + "object gun 25 75 25 25 1 3 1 0 100 0 gun\n", "muzzle"},
        FaultCase{"UnmetRoadRequirement", good + "require road 3 3\n", "road must pass column 3, row 3"},
        FaultCase{"SiteTooFarFromRoad", good + "require site 75 100 10\n", "farther than 10"},
        FaultCase{"SiteOnRoad", good + "require site 75 50 175\n", "needs free grass"},
        FaultCase{"UnknownStatement", good + "tower 1 2\n", "unknown statement 'tower'"},
        FaultCase{"MissingEnd", "grid\nS#E\n", "no closing 'end'"},
        FaultCase{"OnlyEmptyRows", "kind level\ngrid\n\n\n\nend\nspot 0 0 0\n", "the grid's rows are empty"},
        FaultCase{"SpotBeyondAnyInt", Replace(good, "spot 177 19 0", "spot 2147483647 2147483647 0"), "out of range"},
        FaultCase{"ObjectBeyondAnyInt",
                  Replace(good, "T......h:T", "To.....h:T") +
                      "object well 2147483647 75 2147483647 25 1 3 1 0 100 0 decor\n",
                  "out of range"},
        FaultCase{"DragonBeyondAnyInt",
                  Replace(good, "T......h:T", "To.....h:T") +
                      "object lair 25 75 25 25 1 3 1 0 100 0 lair\ndragon 2147483647 -2147483648\n",
                  "out of range"},
        FaultCase{"RequirementBeyondAnyInt", good + "require site -2147483648 100 2147483647\n", "out of range"},
        FaultCase{"MiniGameSplitArea", Replace(mini, "X.....mX", "X.....XX"), "monster area is split"},
        FaultCase{"MiniGameStartAwayFromHome", Replace(mini, "Xsk...mX", "Xs..k.mX"), "beside a home"},
        FaultCase{"MiniGameMarkerKindSeven", Replace(mini, "marker 4 2 3", "marker 4 2 7"), "kinds are 0 to 5"},
        FaultCase{"MiniGameUnreachableMarker",
                  Replace(mini, "X.....mX\nX..mmmmX", "X.XXX.mX\nX.X.XmmX") + "marker 3 3 1\n",
                  "cannot reach the marker"},
        FaultCase{"MiniGameWithObject", mini + "object well 25 50 25 25 1 2 1 0 100 0 decor\n", "carry no objects"},
        FaultCase{"MiniGameRoadCharacter", Replace(mini, "X..mmmmX", "X..mmm#X"), "not in the legend of mini-game"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A folder, an endless device and an absent file must give the same single message. The device
// needs to be turned away before its contents are read, because reading /dev/zero to its end would
// never finish.
TEST(MapCompiler, SourceThatIsNoFileIsRefusedLikeAMissingOne)
{
    const std::string folder = ::testing::TempDir() + "mapc-source-folder.txt";
    // Does nothing if the folder is left from an earlier run, so the test can be repeated.
    std::filesystem::create_directories(folder);
    for (const std::string& path : {folder, std::string("/dev/zero"), folder + "/absent.txt"}) {
        mapc::CompiledMap map;
        mapc::Diagnostics errors;
        EXPECT_FALSE(mapc::CompileSourceFile(path, map, errors)) << path;
        // Asserted before errors[0] is read, and it also shows that no later stage added messages
        // of its own.
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].ToString().find("cannot open the map source"), std::string::npos) << errors[0].ToString();
    }
}

TEST(MapCompiler, MessagesPointAtTheFileAndLine)
{
    const auto o = Compile(Replace(good, "S#####E", "S##:##E"), "media/maps/broken.txt");
    ASSERT_FALSE(o.errors.empty());
    // Searching with rfind from position 0 can match only at the start, so a result of 0 means
    // that the message begins with the file and line.
    EXPECT_EQ(o.errors[0].ToString().rfind("media/maps/broken.txt:4: ", 0), 0u) << o.All();
}

TEST(MapCompiler, GoodMiniGameKeepsMarkersOnCellCorners)
{
    const auto o = Compile(kGoodMiniGame);
    ASSERT_TRUE(o.ok) << o.All();
    EXPECT_TRUE(o.map.road.empty());
    ASSERT_EQ(o.map.markers.size(), 1u);
    // The marker's column 4 and row 2 give cell 20 on a grid 8 wide. Its position is the cell's
    // upper left corner, 4 * 25 and 2 * 25, with no shift to the middle.
    EXPECT_EQ(o.map.markers[0].cell, 2 * 8 + 4);
    EXPECT_EQ(o.map.markers[0].x, 100);
    EXPECT_EQ(o.map.markers[0].y, 50);
    // Cells 9 and 10 are the s and k of row 1. The s gets code 16, the same as the h of a level.
    EXPECT_EQ(o.map.cells[9], 16);
    EXPECT_EQ(o.map.cells[10], 18);
}

// The o goes into row 4, column 1, to match the cell named by the lair's object line; the longer
// pattern is needed because the same row also occurs higher up in the grid.
TEST(MapCompiler, DragonStandsOnTheCellUnderItsFeet)
{
    std::string text = Replace(good, "T......::T\nTTTT", "To.....::T\nTTTT") +
                       "object lair 25 100 25 25 1 4 1 0 100 0 lair\n" + "dragon 75 30\n";
    const auto o = Compile(text);
    ASSERT_TRUE(o.ok) << o.All();
    // Asserted first because the next line reads through o.map.dragon, which may be empty.
    ASSERT_TRUE(o.map.dragon);
    // The feet are 35 right of and 65 below the given point: 75 + 35 = 110 and 30 + 65 = 95.
    // Whole-number division gives column 4 and row 3, so cell 34; the point itself would give cell
    // 13.
    EXPECT_EQ(o.map.dragon->cell, (95 / 25) * 10 + 110 / 25);
    EXPECT_EQ(o.map.objects.at(0).type, 22);
}

} // namespace
