/*
 * Small semicolon-separated files are written to a temporary folder, opened as a DataTable, and
 * compared with the cells, numbers and errors the table reports. The flags given to Open decide
 * whether cells can be read back as numbers, strings or both. Cells are addressed by column first
 * and then by row, with the header line not counted. A failed read gives DATATABLE_BAD_NUMBER or
 * -1 and leaves a text in lastError, which later good reads do not clear. Many expected row counts
 * are one higher than the data lines, because a final line break adds an empty row.
 */
#include "services/DataTable.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace Sexy;

namespace {

// With both flags set, the same cell can be fetched through GetData and GetString.
constexpr int kBoth = RF_READ_AS_DOUBLE | READ_AS_STRING;

std::vector<std::string> StringColumn(DataTable& table, int column)
{
    std::vector<std::string> cells;
    // A column the table lacks makes `at` throw, which gtest reports as a failure of the case.
    for (const std::string& cell : table.stringColumns.at(column))
        cells.push_back(cell);
    return cells;
}

// The file's layout, and what each column holds afterwards.
struct LayoutCase {
    // Becomes part of the test's name, so gtest needs it unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* text;
    // The two cases whose text has a single line break expect empty names and one empty cell per
    // column, though Open succeeds.
    std::vector<std::string> headers;
    // The outer list runs over columns and the inner one over rows. Columns of one table may
    // differ in length.
    std::vector<std::vector<std::string>> columns;
};

class DataTableLayout : public testing::TestWithParam<LayoutCase> {};

} // namespace

TEST(DataTable, ErrorTextsAreTheGamesOwn)
{
    const std::vector<std::string> expected = {
        "ERROR 0000: UNKNOWN ERROR",
        "ERROR 0001: An unknown error occurred in GetString()!",
        "ERROR 0002: An unknown error occurred in GetData()!",
        "ERROR 0003: GetString() was called while the dwReadFlags was not READ_AS_STRING.",
        "ERROR 0004: GetData() was called while the dwReadFlags was not RF_READ_AS_DOUBLE.",
        "ERROR 0005: Variable name not found!",
        "ERROR 0006: Filename name not found!",
        "ERROR 0007: File not found!",
        "ERROR 0008: The Number of Headers is different than the Number of Data Columns!",
    };
    // The sizes are compared first, with an ASSERT, so the loop cannot index past the shorter
    // list. Other tests pick texts by index, so their order matters too.
    ASSERT_EQ(std::size(DATATABLE_ERROR_TEXTS), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(DATATABLE_ERROR_TEXTS[i], expected[i]);
}

TEST(DataTable, BadNumberHasItsExactBitPattern)
{
    // A failed read is recognised by comparing with this exact value, so the test looks at the
    // bits, where a difference in the last digit would show.
    EXPECT_EQ(std::bit_cast<uint64_t>(DATATABLE_BAD_NUMBER), 0x43B12210F4B16C1Dull);
}

TEST(DataTable, ConstructorDefaults)
{
    const DataTable table;
    EXPECT_EQ(table.delimiter, ";");
    EXPECT_EQ(table.dwReadFlags, 1);
    // This is an upper bound rather than a fixed allocation: a short file reserves far less, as a
    // later test checks.
    EXPECT_EQ(table.columnReserve, 65535);
    EXPECT_TRUE(table.lastError.empty());
}

TEST_P(DataTableLayout, ColumnsHoldTheCellsTheRowLoopReads)
{
    TempFolder folder;
    DataTable table;
    EXPECT_TRUE(table.Open(folder.Write("t.csv", GetParam().text), kBoth)) << table.lastError;
    EXPECT_EQ(table.lastError, "");
    EXPECT_EQ(table.headers, GetParam().headers);
    ASSERT_EQ(table.stringColumns.size(), GetParam().columns.size());
    for (std::size_t c = 0; c < GetParam().columns.size(); ++c) {
        EXPECT_EQ(StringColumn(table, static_cast<int>(c)), GetParam().columns[c]) << "column " << c;
        // Counted per column, because an empty line between rows leaves column A with two cells
        // and column B with three.
        EXPECT_EQ(table.GetRowCount(static_cast<int>(c)), static_cast<int>(GetParam().columns[c].size()));
    }
}

// The expected cells follow from reading without regard to lines: a column before the last runs to
// the next semicolon, the last one to the line break. For the short line, A gets 4, B runs on into
// the next line and gets 5, a line break and 6, and C gets the rest, 7;8. A cell that begins with
// a line break is left out of its column, so with an empty line between rows the 3 vanishes from A
// while B still gets its 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTableLayout,
    testing::Values(
        LayoutCase{"FinalLineBreakAddsAnEmptyRow", "A;B\n1;2\n3;4\n", {"A", "B"}, {{"1", "3", ""}, {"2", "4", ""}}},
        LayoutCase{"NoFinalLineBreak", "A;B\n1;2\n3;4", {"A", "B"}, {{"1", "3"}, {"2", "4"}}},
        LayoutCase{"TwoFinalLineBreaks", "A;B\n1;2\n3;4\n\n", {"A", "B"}, {{"1", "3"}, {"2", "4", ""}}},
        LayoutCase{"EmptyLineBetweenRows", "A;B\n1;2\n\n3;4\n", {"A", "B"}, {{"1", ""}, {"2", "4", ""}}},
        LayoutCase{"ShortLineSwallowsTheNext",
                   "A;B;C\n1;2;3\n4;5\n6;7;8\n",
                   {"A", "B", "C"},
                   {{"1", "4", ""}, {"2", "5\n6", ""}, {"3", "7;8", ""}}},
        LayoutCase{
            "LongLineKeepsTheRestInItsLastCell", "A;B\n1;2\n3;4;5\n", {"A", "B"}, {{"1", "3", ""}, {"2", "4;5", ""}}},
        LayoutCase{"HeaderAndOneRowWithoutLineBreak", "A;B\n1;2", {"", ""}, {{""}, {""}}},
        LayoutCase{"OneColumnNoDataLine", "A\n", {""}, {{""}}},
        LayoutCase{"CrLfLinesReadLikeLf", "A;B\r\n1;2\r\n3;4\r\n", {"A", "B"}, {{"1", "3", ""}, {"2", "4", ""}}},
        LayoutCase{"LoneCarriageReturnStays", "A;B\n1\r;2\n", {"A", "B"}, {{"1\r", ""}, {"2", ""}}},
        LayoutCase{"SpacesAndQuotesArePartOfCells", "A;B\n \"x\" ; y\n", {"A", "B"}, {{" \"x\" ", ""}, {" y", ""}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(DataTable, NumbersReadLikeAtof)
{
    // The longest numeric beginning counts and the rest is ignored: 1e gives 1 because its
    // exponent has no digits, and 1,5 gives 1 because the comma ends the number. Unlike the
    // standard atof, hexadecimal and infinity are not understood: 0x10 stops after its 0, and inf
    // gives 0.
    const std::vector<std::pair<std::string, double>> cases = {
        {"x12", 0.0}, {"12x", 12.0}, {" 7", 7.0},     {"-3.5", -3.5},    {"+2", 2.0}, {"1e3", 1000.0},
        {"1e", 1.0},  {".5", 0.5},   {"5.", 5.0},     {"", 0.0},         {"-", 0.0},  {"0x10", 0.0},
        {"inf", 0.0}, {"1,5", 1.0},  {"\t42;", 42.0}, {"2.5E-1x", 0.25},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(ParseTableNumber(text), value) << '"' << text << '"';
}

TEST(DataTable, ReadsNumbersAndStringsOfTheSameCells)
{
    TempFolder folder;
    DataTable table;
    ASSERT_TRUE(table.Open(folder.Write("t.csv", "Name;Price;Speed\norc;12x;0.25\nx12;7;-1\n"), kBoth));
    EXPECT_DOUBLE_EQ(table.GetData(1, 0), 12.0);
    EXPECT_DOUBLE_EQ(table.GetData(2, 0), 0.25);
    // The cell x12 starts with no number and reads as 0, which is not an error: lastError is still
    // empty at the end.
    EXPECT_DOUBLE_EQ(table.GetData(0, 1), 0.0);
    EXPECT_DOUBLE_EQ(table.GetDataByName("Speed", 1), -1.0);
    std::string text;
    // The return value is the length of the text, so -1 is free to mean failure.
    EXPECT_EQ(table.GetString(text, 0, 0), 3);
    EXPECT_EQ(text, "orc");
    EXPECT_EQ(table.GetString(text, 1, 0), 3);
    EXPECT_EQ(text, "12x");
    EXPECT_EQ(table.lastError, "");
}

TEST(DataTable, HeaderLookupIsExactAndCaseSensitive)
{
    TempFolder folder;
    DataTable table;
    ASSERT_TRUE(table.Open(folder.Write("t.csv", "@Image;Axis;Axis\n1;2;3\n"), RF_READ_AS_DOUBLE));
    EXPECT_EQ(table.FindColumn("@Image"), 0);
    // Two columns are named Axis, and the lookup gives the first, at index 1.
    EXPECT_EQ(table.FindColumn("Axis"), 1);
    EXPECT_EQ(table.FindColumn("axis"), -1);
    EXPECT_EQ(table.FindColumn("Axis "), -1);
    EXPECT_EQ(table.GetDataByName("axis", 0), DATATABLE_BAD_NUMBER);
    EXPECT_EQ(table.lastError, "ERROR 0005: Variable name not found!");
}

TEST(DataTable, AccessorsReportWrongFlagsAndMissingCells)
{
    TempFolder folder;
    const std::string file = folder.Write("t.csv", "A;B\n1;2\n");
    DataTable strings;
    ASSERT_TRUE(strings.Open(file, READ_AS_STRING));
    EXPECT_EQ(strings.GetData(0, 0), DATATABLE_BAD_NUMBER);
    EXPECT_EQ(strings.lastError, DATATABLE_ERROR_TEXTS[4]);
    // Row counts work whichever way the cells were read. One data line and the final line break
    // make two rows.
    EXPECT_EQ(strings.GetRowCount(0), 2);

    DataTable numbers;
    ASSERT_TRUE(numbers.Open(file, RF_READ_AS_DOUBLE));
    // Filled beforehand to show that a failed GetString leaves the caller's text alone.
    std::string out = "kept";
    EXPECT_EQ(numbers.GetString(out, 0, 0), -1);
    EXPECT_EQ(numbers.lastError, DATATABLE_ERROR_TEXTS[3]);
    EXPECT_EQ(out, "kept");

    DataTable both;
    ASSERT_TRUE(both.Open(file, kBoth));
    // Row 5 lies past the two rows this file has.
    EXPECT_EQ(both.GetData(0, 5), DATATABLE_BAD_NUMBER);
    EXPECT_FALSE(both.lastError.empty());
    const std::string rowError = both.lastError;
    EXPECT_EQ(both.GetData(0, 0), 1.0);
    // Because an old error stays, a caller has to judge a read by its return value and not by
    // lastError.
    EXPECT_EQ(both.lastError, rowError) << "a good read does not clear the error";
    EXPECT_EQ(both.GetString(out, -1, 0), -1);
    EXPECT_EQ(out, "kept");
    // Unlike the cell accessors, asking for the rows of a column that does not exist throws.
    EXPECT_THROW(both.GetRowCount(2), std::out_of_range);
}

TEST(DataTable, StringStopsAtTheFirstNulByte)
{
    TempFolder folder;
    DataTable table;
    // The length of 8 has to be given, as building the string from the literal alone would stop at
    // the zero byte. The bytes are A, a line break, ab, the zero, cd and a line break.
    ASSERT_TRUE(table.Open(folder.Write("t.csv", std::string("A\nab\0cd\n", 8)), READ_AS_STRING));
    std::string out;
    EXPECT_EQ(table.GetString(out, 0, 0), 2);
    EXPECT_EQ(out, "ab");
}

TEST(DataTable, MissingFileKeepsWhatTheTableHeld)
{
    TempFolder folder;
    DataTable table;
    ASSERT_TRUE(table.Open(folder.Write("t.csv", "A\n1\n"), RF_READ_AS_DOUBLE));
    const std::string missing = folder.File("missing.csv");
    EXPECT_FALSE(table.Open(missing, RF_READ_AS_DOUBLE));
    EXPECT_EQ(table.lastError, "ERROR 0007: File not found!\nDetails: " + missing);
    EXPECT_EQ(table.fileName, missing);
    // The two rows are those of the first file, 1 and the empty one; the failed Open replaced the
    // file name and the error but not the contents.
    EXPECT_EQ(table.GetRowCount(0), 2);
}

TEST(DataTable, HeaderAndFirstRowMustAgree)
{
    TempFolder folder;
    // The header is checked against the first data row: none at all, one cell too few, one too
    // many, and a header without a line break. A correct second row does not help. Later rows may
    // be longer, as the layout cases show.
    for (const char* text : {"A;B\n", "A;B\n1\n2;3\n", "A;B\n1;2;3\n", "A;B"}) {
        DataTable table;
        EXPECT_FALSE(table.Open(folder.Write("t.csv", text), kBoth)) << text;
        EXPECT_EQ(table.lastError, DATATABLE_ERROR_TEXTS[8]) << text;
        EXPECT_TRUE(table.headers.empty());
        EXPECT_TRUE(table.numberColumns.empty());
    }
}

TEST(DataTable, ReopeningClearsUnlessContentsAreKept)
{
    TempFolder folder;
    const std::string first = folder.Write("a.csv", "A;B\n1;2\n");
    const std::string second = folder.Write("b.csv", "C\n3\n");
    DataTable table;
    ASSERT_TRUE(table.Open(first, RF_READ_AS_DOUBLE));
    ASSERT_TRUE(table.Open(second, RF_READ_AS_DOUBLE));
    EXPECT_EQ(table.headers, std::vector<std::string>{"C"});

    ASSERT_TRUE(table.Open(first, RF_READ_AS_DOUBLE));
    // With RF_KEEP_CONTENTS the new file's columns are added after the old ones, so C becomes the
    // third column and A and B stay readable.
    ASSERT_TRUE(table.Open(second, RF_READ_AS_DOUBLE | RF_KEEP_CONTENTS));
    EXPECT_EQ(table.headers, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(table.GetDataByName("C", 0), 3.0);
    EXPECT_EQ(table.GetDataByName("B", 0), 2.0);
}

TEST(DataTable, CellOf1023CharactersIsReadWhole)
{
    TempFolder folder;
    const std::string cell(DataTable::kMaxCellLength, 'x');
    DataTable table;
    // The longest permitted cell is tried in both columns, since the first ends at a semicolon and
    // the last at a line break.
    ASSERT_TRUE(table.Open(folder.Write("t.csv", "A;B\n" + cell + ";1\n2;" + cell + "\n"), READ_AS_STRING));
    std::string out;
    EXPECT_EQ(table.GetString(out, 0, 0), 1023);
    EXPECT_EQ(table.GetString(out, 1, 1), 1023);
    EXPECT_EQ(table.GetRowCount(0), 3);
}

TEST(DataTable, LongerCellEndsTheReadWithAnError)
{
    TempFolder folder;
    // 1024 is the first length that is too long, and 5000 goes far beyond it.
    for (std::size_t length : {1024u, 5000u}) {
        const std::string cell(length, 'y');
        // The long cell stands in turn in the first column, in the last column before a line
        // break, in the last column at the end of the file, and in the header.
        for (const std::string& text :
             {"A;B\n1;2\n" + cell + ";3\n4;5\n", "A;B\n1;2\n3;" + cell + "\n", "A;B\n1;2\n3;" + cell, cell + "\n1\n"}) {
            DataTable table;
            EXPECT_FALSE(table.Open(folder.Write("t.csv", text), kBoth));
            EXPECT_NE(table.lastError.find("longer than 1023 characters"), std::string::npos) << table.lastError;
            EXPECT_NE(table.lastError.find("t.csv"), std::string::npos);
        }
    }
}

TEST(DataTable, ReservesNoMoreThanTheFileNeeds)
{
    TempFolder folder;
    DataTable table;
    ASSERT_TRUE(table.Open(folder.Write("t.csv", "A;B\n1;2\n"), kBoth));
    // columnReserve is still at its default of 65535 here, so the small capacity shows that the
    // file's size limits it.
    EXPECT_LT(table.stringColumns[0].capacity(), 100u);
    // A reserve that is too small does not limit the table: three data lines and the final empty
    // row still give four.
    table.columnReserve = 1;
    ASSERT_TRUE(table.Open(folder.Write("t.csv", "A;B\n1;2\n3;4\n5;6\n"), kBoth));
    EXPECT_EQ(table.GetRowCount(0), 4);
}

TEST(DataTable, OpensThroughCaseInsensitivePaths)
{
    TempFolder folder;
    folder.Write("Media/Properties/Score.csv", "A\n9\n");
    DataTable table;
    // The path differs from the written one in case alone. Where the file system tells cases
    // apart, a plain open would not find it.
    ASSERT_TRUE(table.Open(folder.File("media/properties/score.csv"), RF_READ_AS_DOUBLE)) << table.lastError;
    EXPECT_EQ(table.GetData(0, 0), 9.0);
}

TEST(DataTable, WholeNumbersThatNoIntHoldsAreBadCells)
{
    struct Case {
        const char* cell;
        bool fits;
        int value;
    };
    // The fraction is cut off before the range is judged, so 2147483647.9 still fits while
    // 2147483648 does not. A cell without a number counts as 0 and is accepted.
    const Case cases[] = {
        {"2147483647", true, 2147483647},
        {"2147483647.9", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"-2147483648.9", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1e300", false, 0},
        {"-1e300", false, 0},
        {"12.7", true, 12},
        {"-12.7", true, -12},
        {"text", true, 0},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        DataTable table;
        ASSERT_TRUE(table.Open(folder.Write("t.csv", std::string("A\n") + c.cell + "\n"), RF_READ_AS_DOUBLE));
        // No case expects -7, so a value that was never written is noticed.
        int value = -7;
        EXPECT_EQ(table.GetInt(0, 0, value), c.fits) << c.cell;
        if (c.fits)
            EXPECT_EQ(value, c.value) << c.cell;
        else
            EXPECT_NE(table.lastError.find("t.csv"), std::string::npos) << c.cell << ": " << table.lastError;
    }
}

TEST(DataTable, WholeNumbersInsideACellReadLikeAtoiButMustFit)
{
    struct Case {
        const char* text;
        bool fits;
        int value;
    };
    // Leading spaces and a sign are accepted and reading stops at the first other character, so
    // -12x gives -12. The last case is too long even for 64 bits and must be refused, not wrapped
    // round to a number that fits.
    const Case cases[] = {
        {"3", true, 3},
        {" -12x", true, -12},
        {"+7", true, 7},
        {"m1", true, 0},
        {"", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int value = -7;
        EXPECT_EQ(ParseTableInt(c.text, value), c.fits) << c.text;
        if (c.fits)
            EXPECT_EQ(value, c.value) << c.text;
    }
}
