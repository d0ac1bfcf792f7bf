/*
 * Checks how orbiting pictures are loaded from tables, turned and drawn. The table tests write
 * small CSV texts to a temporary folder and load them in the order the code needs: a table of
 * items first, then one of source rectangles matched to the items by picture number. The motion
 * tests set angle and speed by hand and advance. The drawing tests paint from a small red and blue
 * picture into an empty frame, then look at the pixels to learn where the rectangle landed.
 */
#include "services/OrbitDecoration.h"

#include "services/DataTable.h"

#include "TempFolder.h"

#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Sexy;

namespace {

constexpr double kPi = 3.141592653589793;

class OrbitTables : public testing::Test {
protected:
    // Writes the text to a file and opens it as a table of numbers. The name is taken from the
    // count after the new entry is added, so the files are t1.csv, t2.csv and so on, and none
    // overwrites another within a test. EXPECT is used because ASSERT cannot leave a function that
    // returns a value.
    DataTable& Table(const std::string& text)
    {
        tables.emplace_back(std::make_unique<DataTable>());
        EXPECT_TRUE(
            tables.back()->Open(folder.Write("t" + std::to_string(tables.size()) + ".csv", text), RF_READ_AS_DOUBLE));
        return *tables.back();
    }

    TempFolder folder;
    // Held by pointer so that a reference returned by Table stays valid when a later call makes
    // the vector grow.
    std::vector<std::unique_ptr<DataTable>> tables;
};

// A 10 x 10 picture whose rectangle (2, 3, 4, 2) is red, the rest blue.
MemoryImage Atlas()
{
    MemoryImage image(10, 10);
    image.Clear(Color(0, 0, 255));
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 6; ++x)
            image.SetPixel(x, y, Color(255, 0, 0));
    return image;
}

// The bounding box of the red pixels drawn.
Rect RedArea(const MemoryImage& frame)
{
    // The box starts inside out, so the first red pixel sets all four sides; right still at -1
    // afterwards means that none was found. Both ends are inclusive, hence the + 1: columns 68 to
    // 71 give a width of 4.
    int left = frame.GetWidth(), top = frame.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x)
            if (const Color c = frame.GetPixel(x, y); c.a > 128 && c.r > 128 && c.b < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

bool AnythingDrawn(const MemoryImage& frame)
{
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x)
            if (frame.GetPixel(x, y).a != 0)
                return true;
    return false;
}

} // namespace

TEST_F(OrbitTables, ItemsThenRectanglesFillTheDecoration)
{
    OrbitDecoration orbit;
    // The first table fills the empty orbit with items and the second, loaded when items exist,
    // supplies rectangles. Fractions are cut off, so radius 1100.7 becomes 1100 and width 30.9
    // becomes 30. The rectangle row for picture 3 matches no item and adds none.
    orbit.LoadFromTable(Table("@Image;Axis;Speed;Radius\n1;90;36;1100.7\n2;-90;-5;200\n1;0;0;50\n"))
        .LoadFromTable(Table("@Image;Left;Top;Width;Height\n1;10;20;30.9;40\n3;1;1;1;1\n"));
    ASSERT_EQ(orbit.items.size(), 3u);
    EXPECT_EQ(orbit.items[0].imageIndex, 1);
    EXPECT_DOUBLE_EQ(orbit.items[0].angle, 90 * kPi / 180);
    // Degrees become radians and are divided by 100: a speed of 36 gives about 0.00628 radians per
    // unit of elapsed time.
    EXPECT_DOUBLE_EQ(orbit.items[0].speed, 36 * kPi / 180 / 100);
    EXPECT_EQ(orbit.items[0].radius, 1100);
    EXPECT_EQ(orbit.items[0].sourceWidth, 30);
    EXPECT_EQ(orbit.items[2].sourceTop, 20) << "items share a rectangle";
    EXPECT_EQ(orbit.items[1].sourceWidth, 0) << "no rectangle row for picture 2";
    EXPECT_DOUBLE_EQ(orbit.items[1].speed, -5 * kPi / 180 / 100);
}

TEST_F(OrbitTables, OnlyRowsBeforeTheFinalEmptyRowAreRead)
{
    OrbitDecoration orbit;
    orbit.LoadFromTable(Table("@Image;Axis;Speed;Radius\n1;0;0;1\n2;0;0;1"));
    EXPECT_EQ(orbit.items.size(), 1u) << "a file without its final line break loses its last row";
}

TEST_F(OrbitTables, MissingHeaderIsReportedAndChangesNothing)
{
    OrbitDecoration orbit;
    // Header names are compared with their case, so "radius" does not stand in for "Radius".
    DataTable& items = Table("@Image;Axis;Speed;radius\n1;0;0;1\n");
    EXPECT_FALSE(OrbitDecoration::CheckItemTable(items));
    EXPECT_NE(items.lastError.find("ERROR 0005: Variable name not found!"), std::string::npos);
    EXPECT_NE(items.lastError.find("Radius"), std::string::npos);
    // Cleared so that the error found further down must come from LoadFromTable itself and not
    // from the check before it.
    items.lastError.clear();
    orbit.LoadFromTable(items);
    EXPECT_TRUE(orbit.items.empty());
    EXPECT_FALSE(items.lastError.empty());

    DataTable& good = Table("@Image;Axis;Speed;Radius\n1;0;0;1\n");
    EXPECT_TRUE(OrbitDecoration::CheckItemTable(good));
    EXPECT_TRUE(good.lastError.empty());
    // The failed load left the orbit without items, so this table is still taken as the item
    // table.
    orbit.LoadFromTable(good);
    // The item table a second time is taken as a rectangle table, which lacks its headers.
    orbit.LoadFromTable(good);
    EXPECT_EQ(orbit.items.size(), 1u);
    EXPECT_EQ(orbit.items[0].sourceLeft, 0);
    EXPECT_FALSE(good.lastError.empty());
    EXPECT_FALSE(OrbitDecoration::CheckRectangleTable(Table("@Image;Left;Top;Width\n1;1;1;1\n")));
}

TEST_F(OrbitTables, TextCellsReadAsZeroAndHugeOnesAreBadCells)
{
    OrbitDecoration orbit;
    orbit.LoadFromTable(Table("@Image;Axis;Speed;Radius\n2;0;0;5\nx;0;0;nan\n"));
    ASSERT_EQ(orbit.items.size(), 2u);
    EXPECT_EQ(orbit.items[1].imageIndex, 0);
    EXPECT_EQ(orbit.items[1].radius, 0);

    // 1e30 is far beyond the range of an int. One such cell refuses the whole table: no item is
    // made, not even with a zero in that field.
    for (const char* text : {"@Image;Axis;Speed;Radius\n1e30;0;0;5\n", "@Image;Axis;Speed;Radius\n1;0;0;-1e30\n"}) {
        DataTable& table = Table(text);
        OrbitDecoration huge;
        EXPECT_FALSE(OrbitDecoration::CheckItemTable(table)) << text;
        EXPECT_FALSE(table.lastError.empty()) << text;
        huge.LoadFromTable(table);
        EXPECT_TRUE(huge.items.empty()) << text;
    }
    OrbitDecoration withRectangles;
    withRectangles.LoadFromTable(Table("@Image;Axis;Speed;Radius\n1;0;0;5\n"));
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold. The row matches the
    // item's picture, so a width still at 0 shows that the table was refused.
    DataTable& rectangles = Table("@Image;Left;Top;Width;Height\n1;0;0;4294967296;5\n");
    EXPECT_FALSE(OrbitDecoration::CheckRectangleTable(rectangles));
    withRectangles.LoadFromTable(rectangles);
    EXPECT_EQ(withRectangles.items[0].sourceWidth, 0);
}

TEST(OrbitItem, AdvanceAddsSpeedTimesElapsed)
{
    OrbitItem item;
    item.speed = 36 * kPi / 180 / 100;
    // 100 units at 0.00628 radians each make 0.6283, which is 36 degrees.
    item.Advance(100);
    EXPECT_NEAR(item.angle, 0.6283, 1e-4);
}

TEST(OrbitItem, FullTurnResetsToZeroEitherWay)
{
    // Start angle, step and expected angle. 6.2 + 0.1 = 6.3 passes a full turn of 6.28319 and
    // drops to exactly 0, losing the excess; 6.25 stays below and is kept. The last case lands on
    // the full turn itself, which already counts as reached.
    const std::vector<std::tuple<double, double, double>> cases = {
        {6.2, 0.1, 0.0},                       // not wrapped to 0.0168
        {6.2, 0.05, 6.25},  {-6.2, -0.1, 0.0}, // a negative speed turns the other way
        {-6.0, -0.1, -6.1}, {0.0, 6.283185307179586, 0.0},
    };
    for (const auto& [start, step, expected] : cases) {
        OrbitItem item;
        item.angle = start;
        item.speed = step;
        item.Advance(1.0);
        EXPECT_NEAR(item.angle, expected, 1e-12) << start << " + " << step;
    }
}

TEST(OrbitDecoration, AdvanceMovesEveryItem)
{
    OrbitDecoration orbit;
    orbit.items.resize(2);
    orbit.items[0].speed = 0.001;
    orbit.items[1].speed = -0.002;
    orbit.Advance(10);
    EXPECT_DOUBLE_EQ(orbit.items[0].angle, 0.01);
    EXPECT_DOUBLE_EQ(orbit.items[1].angle, -0.02);
}

// One placement to try: an angle on the circle, whether the picture turns with it, and the box of
// red pixels expected in the frame.
struct DrawCase {
    const char* name;
    double angle;
    bool rotated;
    Rect redArea;
};

class OrbitDraw : public testing::TestWithParam<DrawCase> {};

// Centre (50, 50), radius 20; the 4 x 2 rectangle is centred on its point of the circle.
TEST_P(OrbitDraw, PlacesTheRectangleOnItsCircle)
{
    const MemoryImage atlas = Atlas();
    OrbitDecoration orbit;
    orbit.centreX = 50;
    orbit.centreY = 50;
    // Only the address is stored, so the picture has to live as long as the orbit is drawn.
    orbit.image = &atlas;
    OrbitItem item;
    item.angle = GetParam().angle;
    item.radius = 20;
    item.sourceLeft = 2;
    item.sourceTop = 3;
    item.sourceWidth = 4;
    item.sourceHeight = 2;
    orbit.items.push_back(item);

    MemoryImage frame(100, 100);
    Graphics g(frame);
    orbit.Draw(g, GetParam().rotated);
    EXPECT_EQ(RedArea(frame), GetParam().redArea);
    // Blue surrounds the red rectangle in the source picture, so a blue pixel in the frame means
    // that the drawing read outside the rectangle. ASSERT ends the test at the first one instead
    // of reporting thousands.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_LT(frame.GetPixel(x, y).b, 128) << "only the rectangle is drawn, at " << x << "," << y;
}

// Angle 0 is to the right and grows clockwise, as y runs downwards. The right point is (50 + 20,
// 50) = (70, 50), and half of 4 x 2 taken off gives the corner (68, 49). Turned a quarter, the
// same centre gives a 2 x 4 box at (69, 48). Below, the half turn leaves the box as it was. The
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, OrbitDraw,
                         testing::Values(DrawCase{"RightPlain", 0.0, false, Rect(68, 49, 4, 2)},
                                         DrawCase{"BelowPlain", kPi / 2, false, Rect(48, 69, 4, 2)},
                                         DrawCase{"AbovePlain", -kPi / 2, false, Rect(48, 29, 4, 2)},
                                         // Straight above the centre the picture stands upright.
                                         DrawCase{"AboveRotated", -kPi / 2, true, Rect(48, 29, 4, 2)},
                                         // Elsewhere it turns outward: a quarter turn at the right.
                                         DrawCase{"RightRotated", 0.0, true, Rect(69, 48, 2, 4)},
                                         DrawCase{"BelowRotated", kPi / 2, true, Rect(48, 69, 4, 2)}),
                         [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST(OrbitDecoration, DrawsNothingWithoutImageOrRectangle)
{
    const MemoryImage atlas = Atlas();
    OrbitDecoration orbit;
    orbit.centreX = 50;
    orbit.centreY = 50;
    orbit.items.resize(1);
    orbit.items[0].radius = 10;
    orbit.items[0].sourceWidth = 4;
    orbit.items[0].sourceHeight = 4;
    // The item has a valid 4 x 4 rectangle here, so the absent image alone must stop the drawing,
    // in both modes.
    for (const bool rotated : {false, true}) {
        MemoryImage frame(100, 100);
        Graphics g(frame);
        orbit.Draw(g, rotated);
        EXPECT_FALSE(AnythingDrawn(frame)) << "no image";
    }
    // Now the image is there and the rectangle is empty, which separates the second cause from the
    // first.
    orbit.image = &atlas;
    orbit.items[0].sourceWidth = 0;
    orbit.items[0].sourceHeight = 0;
    for (const bool rotated : {false, true}) {
        MemoryImage frame(100, 100);
        Graphics g(frame);
        orbit.Draw(g, rotated);
        EXPECT_FALSE(AnythingDrawn(frame)) << "0 x 0 rectangle";
    }
}
