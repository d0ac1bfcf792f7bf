// The authored tables: each one is read by the game's own table reader without a bad cell and by a
// strict reader that also catches what the game's reader would silently mis-read.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "MediaData.h"
#include "services/DataTable.h"

namespace {

using media_test::IsNumber;
using media_test::ReadTable;

// Column kinds: 'n' number, 's' text.
struct TableSpec {
    // Name below media/properties, handed both to ReadTable and, with that folder in front, to the
    // game's reader.
    const char* file;
    // One letter per column, so the string's length is also the expected column count: "snn"
    // demands three columns, the last two numeric.
    const char* columns;
    // Passed unchanged to the game's reader; the same bits then decide which getters are tried on
    // each cell, both of them when both bits are set.
    int flags;
};

// Two tests walk this list, so a column added to a table needs its letter here, or the header size
// checks fail.
const TableSpec kTables[] = {
    {"text.csv", "sss", Sexy::READ_AS_STRING},
    {"monsters.csv", "ssnnnsnnnn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"logos.csv", "snn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"clouds.csv", "nnnn", Sexy::RF_READ_AS_DOUBLE},
    {"clouds_images.csv", "nnnnn", Sexy::RF_READ_AS_DOUBLE},
    {"trees.csv", "nnnn", Sexy::RF_READ_AS_DOUBLE},
    {"trees_images.csv", "nnnnn", Sexy::RF_READ_AS_DOUBLE},
    {"pack.csv", "ss", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"packs.csv", "sns", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"bonus.csv", "snnn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"levels.csv", "sssnnnnnnnnnnnsnnnnnnsn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"towers_simple.csv", "snnnnnnnn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"towers_ground.csv", "snnnnnnnn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"towers_fly.csv", "snnnnnnnn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"towers_aura.csv", "snnnnnnnnn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"towers_brake.csv", "snnnnnnnnnnn", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
    {"score.csv", "nnnnnnn", Sexy::RF_READ_AS_DOUBLE},
    {"minigame1.csv", "ssns", Sexy::RF_READ_AS_DOUBLE | Sexy::READ_AS_STRING},
};

TEST(Tables, EveryTableHasItsColumnsAndNoBadCell)
{
    for (const auto& spec : kTables) {
        SCOPED_TRACE(spec.file);
        const auto table = ReadTable(spec.file);
        // Faults are reported without stopping, so one run shows them all for a table.
        for (const auto& fault : table.faults)
            ADD_FAILURE() << fault;
        const size_t columns = std::string(spec.columns).size();
        // Fatal, because the letters below are matched to cells by position; a mismatch ends the
        // test and leaves the later tables unchecked.
        ASSERT_EQ(table.header.size(), columns);
        // The second bound on the column keeps a row shorter than the header from being indexed
        // past its end.
        for (size_t r = 0; r < table.rows.size(); ++r)
            for (size_t c = 0; c < columns && c < table.rows[r].size(); ++c) {
                const auto& cell = table.rows[r][c];
                if (spec.columns[c] == 'n') {
                    EXPECT_TRUE(IsNumber(cell)) << "row " << r << " column " << c << ": '" << cell << "'";
                }
                // Neither character may stand in a cell of either kind, text or number.
                EXPECT_EQ(cell.find_first_of("%^"), std::string::npos) << "row " << r << " column " << c;
            }
    }
}

TEST(Tables, TheGamesReaderDeliversEveryCell)
{
    for (const auto& spec : kTables) {
        SCOPED_TRACE(spec.file);
        Sexy::DataTable reader;
        ASSERT_TRUE(reader.Open(media_test::SourcePath(std::string("media/properties/") + spec.file), spec.flags));
        // The error must be empty before the cells are read, so that one found after the loop
        // comes from the getters.
        ASSERT_EQ(reader.lastError, "");
        const int columns = static_cast<int>(std::string(spec.columns).size());
        ASSERT_EQ(static_cast<int>(reader.headers.size()), columns);
        // The final line break yields one empty row that the loaders skip.
        const int rows = reader.GetRowCount(0) - 1;
        // The two readers have to agree on the number of data rows: for the single row of
        // score.csv, GetRowCount must give 2.
        EXPECT_EQ(rows, static_cast<int>(ReadTable(spec.file).rows.size()));
        // A table with a header but no data would pass the cell loop without a single check.
        ASSERT_GE(rows, 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The flags belong to the table and not to the column, so in a table with both
                // bits the text columns too must not give the bad number mark.
                if (spec.flags & Sexy::RF_READ_AS_DOUBLE) {
                    EXPECT_NE(reader.GetData(c, r), Sexy::DATATABLE_BAD_NUMBER);
                }
                std::string cell;
                if (spec.flags & Sexy::READ_AS_STRING) {
                    EXPECT_GE(reader.GetString(cell, c, r), 0);
                }
            }
        EXPECT_EQ(reader.lastError, "");
    }
}

TEST(Tables, OrbitTablesKeepTheHeaderNamesTheyAreLookedUpBy)
{
    // The whole header is compared, so a changed order fails just as a changed name does.
    for (const char* file : {"clouds.csv", "trees.csv"})
        EXPECT_EQ(ReadTable(file).header, (std::vector<std::string>{"@Image", "Axis", "Speed", "Radius"})) << file;
    for (const char* file : {"clouds_images.csv", "trees_images.csv"})
        EXPECT_EQ(ReadTable(file).header, (std::vector<std::string>{"@Image", "Left", "Top", "Width", "Height"}))
            << file;
    // Every orbiting picture has a rectangle inside IMAGE_GROUND's free atlas area.
    for (const char* pair : {"clouds", "trees"}) {
        // Filled anew for each pair, so a cloud cannot be satisfied by a tree's picture.
        std::set<std::string> pictures;
        for (const auto& row : ReadTable(std::string(pair) + "_images.csv").rows) {
            pictures.insert(row[0]);
            const int left = std::stoi(row[1]), top = std::stoi(row[2]), w = std::stoi(row[3]), h = std::stoi(row[4]);
            // The right and bottom limits may be touched: a picture at left 1002 can be up to 472
            // wide, and one at top 800 up to 418 high.
            EXPECT_TRUE(left >= 1002 && top >= 800 && left + w <= 1474 && top + h <= 1218)
                << pair << " picture " << row[0];
        }
        for (const auto& row : ReadTable(std::string(pair) + ".csv").rows)
            EXPECT_TRUE(pictures.count(row[0])) << pair;
    }
}

TEST(Tables, MonstersFollowTheNameAndNumberRules)
{
    const auto table = ReadTable("monsters.csv");
    const std::set<std::string> fixed = {"hero", "girl", "knight_run", "knight_fight", "particle", "blank"};
    bool dragon = false;
    for (const auto& row : table.rows) {
        SCOPED_TRACE(row[0]);
        dragon = dragon || row[0] == "m9f";
        EXPECT_FALSE(fixed.count(row[1]));
        // A search from the end limited to position 0 can match only at the very start, so 0 means
        // the name begins with the prefix; "b_" further inside is allowed.
        EXPECT_NE(row[1].rfind("b_", 0), 0u);
        EXPECT_NE(row[1].rfind("border_", 0), 0u);
        EXPECT_NE(row[1].rfind("tooltip_img_", 0), 0u);
        EXPECT_GT(std::stoi(row[3]), 0);
        // Column 2 may equal column 3 but not exceed it.
        EXPECT_LE(std::stoi(row[2]), std::stoi(row[3]));
        EXPECT_TRUE(row[5] == "fly" || row[5] == "walk");
        EXPECT_GT(std::stoi(row[7]), 0);
    }
    EXPECT_TRUE(dragon) << "the dragon type m9f is missing";
}

TEST(Tables, BonusRowsStandInKindOrderWithRisingChances)
{
    const auto table = ReadTable("bonus.csv");
    const std::vector<std::string> names = media_test::Column(table, 0);
    // Fatal, since the fixed row numbers used at the end rely on this order: row 0 is SPEED_TOWERS
    // and row 5 is BRAKE.
    ASSERT_EQ(names, (std::vector<std::string>{"SPEED_TOWERS", "STRENGTH_TOWERS", "SPEED_HERO", "KILLER", "TIME_STOP",
                                               "BRAKE", "MONEY"}));
    for (const auto& a : names)
        for (const auto& b : names)
            if (a != b) {
                // Both orders of each pair come up, so no name may contain another. SPEED_TOWERS
                // and SPEED_HERO share a beginning, yet neither holds the other.
                EXPECT_EQ(b.find(a), std::string::npos) << a << " is part of " << b;
            }
    int previous = 0;
    for (const auto& row : table.rows) {
        const int chance = std::stoi(row[3]);
        // Equal neighbours pass: 20 after 20 is accepted, 15 after 20 is not.
        EXPECT_GE(chance, previous);
        EXPECT_LE(chance, 99);
        previous = chance;
    }
    EXPECT_LT(std::stoi(table.rows[0][1]), 100);
    EXPECT_LT(std::stoi(table.rows[5][1]), 100);
}

TEST(Tables, TowerTablesHoldFiveLevelsWithRisingPrices)
{
    for (const char* file :
         {"towers_simple.csv", "towers_ground.csv", "towers_fly.csv", "towers_aura.csv", "towers_brake.csv"}) {
        SCOPED_TRACE(file);
        const auto table = ReadTable(file);
        // Fatal, so a table with a missing or extra level stops the test before its rows are used.
        ASSERT_EQ(table.rows.size(), 5u);
        for (const auto& row : table.rows)
            EXPECT_GT(std::stoi(row[1]), 0);
    }
    // Level-0 ranges match the fixed range pictures.
    EXPECT_EQ(ReadTable("towers_simple.csv").rows[0][4], "175");
    // Ranges are compared as text, so "75.0" would fail although the number is the same.
    EXPECT_EQ(ReadTable("towers_ground.csv").rows[0][4], "75");
    EXPECT_EQ(ReadTable("towers_fly.csv").rows[0][4], "75");
    EXPECT_EQ(ReadTable("towers_aura.csv").rows[0][4], "80");
    EXPECT_EQ(ReadTable("towers_brake.csv").rows[0][4], "90");
    for (const auto& row : ReadTable("towers_brake.csv").rows)
        EXPECT_LT(std::stoi(row[7]), 100);
}

TEST(Tables, LogoAndScoreRowsAreValid)
{
    const auto logos = ReadTable("logos.csv");
    // Must hold before row 0 is indexed below.
    ASSERT_EQ(logos.rows.size(), 1u);
    const int fade = std::stoi(logos.rows[0][1]), hold = std::stoi(logos.rows[0][2]);
    EXPECT_TRUE(fade >= 1 && fade <= 19999);
    EXPECT_LT(hold, 20000);
    EXPECT_EQ(ReadTable("score.csv").rows.size(), 1u);
}

} // namespace

// A passing tree stands on the grass just inside the ground's rim wherever it crosses the screen,
// never above the horizon: the ground disc (radius 970 about the screen point 400, 1290) turns
// on another centre than the trees' ring (400, 1700), so the radii must suit both.
TEST(Tables, PassingTreesStandOnTheGroundAcrossTheScreen)
{
    constexpr double kPi = 3.141592653589793;
    constexpr double kRimRadius = 970;
    constexpr double kDiscX = 400;
    constexpr double kDiscY = 1290;
    constexpr double kRingX = 400;
    constexpr double kRingY = 1700;
    // The tree pictures' trunks end this far above their rectangle's bottom.
    constexpr int kTrunkMargin = 4;
    // Height by picture name, needed because the orbit table gives a radius but no picture size.
    std::map<std::string, int> heights;
    for (const auto& row : ReadTable("trees_images.csv").rows)
        heights[row[0]] = std::stoi(row[4]);
    for (const auto& row : ReadTable("trees.csv").rows) {
        // The radius reaches the picture's middle and the ring's centre lies below the screen, so
        // the bottom edge is half a height nearer to it. Radius 1400 and height 100 give 1400 - 50
        // + 4 = 1354.
        const double foot = std::stoi(row[3]) - heights.at(row[0]) / 2.0 + kTrunkMargin;
        // Screen y grows downwards, so negative angles lie above the centre and -90 is the top of
        // the ring. The sweep overshoots the screen on both sides, and points outside 0 to 800 are
        // skipped.
        for (double degrees = -120; degrees <= -60; degrees += 0.5) {
            const double x = kRingX + foot * std::cos(degrees * kPi / 180);
            const double y = kRingY + foot * std::sin(degrees * kPi / 180);
            if (x < 0 || x > 800)
                continue;
            // Positive inside the rim, and smaller towards the screen's sides because the ring is
            // wider than the disc. A foot radius of 1354 gives 26 in the middle, but only about
            // 0.6 at -107 degrees, near x 4, which fails; 1340 gives 40 in the middle and about 13
            // at the sides, which passes.
            const double inside = kRimRadius - std::hypot(x - kDiscX, y - kDiscY);
            EXPECT_TRUE(inside >= 1 && inside <= 40)
                << "tree picture " << row[0] << " at x " << x << " stands " << inside << " px inside the rim";
        }
    }
}
