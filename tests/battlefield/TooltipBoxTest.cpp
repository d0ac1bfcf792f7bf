/*
 * Checks how a tooltip box is sized, placed, hidden and painted, using a font with fixed measures
 * so that the expected numbers can be worked out by hand. The fixture links the box to its app and
 * font before each test. Show sets the text and geometry that Draw later uses, and the font
 * records each string it is asked to draw instead of painting it.
 */
#include "framework/TestApp.h"

#include "battlefield/TooltipBox.h"
#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Sexy;

namespace {

// Every character 10 px wide, lines 16 px high; records what is drawn where.
class TenPixelFont : public Font {
public:
    int GetAscender() const override { return 12; }
    int GetHeight() const override { return 16; }
    int GetLineSpacing() const override { return 16; }
    // Counts bytes, so the widths hold for the plain ASCII texts used here.
    int MeasureString(std::string_view utf8) const override { return static_cast<int>(utf8.size()) * 10; }
    int MeasureChar(char32_t) const override { return 10; }
    void DrawString(Graphics&, int x, int y, std::string_view utf8) const override
    {
        drawn.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::string(utf8));
    }
    // Mutable because DrawString is const and still has to add to the record.
    mutable std::vector<std::string> drawn;
};

class TooltipBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.showTooltips = true;
        box.app = &app;
        box.font = &font;
        box.rightLimit = 800;
    }

    AppEnvironment environment;
    TestApp app;
    TenPixelFont font;
    TooltipBox box;
};

TEST_F(TooltipBoxTest, ShowSizesTheBoxFromItsWiderLineAndKeepsClearOfTheRightEdge)
{
    struct Case {
        const char* first;
        const char* second;
        int x;
        int expectedX;
        int width;
        int height;
        int lines;
    };
    // The width is 10 per character of the longer line plus 20, the height 16 per line plus 10:
    // "abcdefg" gives 90, and two lines give 42. Only the right edge is guarded, so an x of -40
    // stays.
    const Case cases[] = {
        {"abc", "", 100, 100, 50, 26, 1},
        {"abc", "abcdefg", 100, 100, 90, 42, 2},
        {"abcdefg", "abc", 100, 100, 90, 42, 2},
        // 18 characters make a box 200 wide: at 700 it is pulled to 800 - 200 - 20.
        {"abcdefghijklmnopqr", "", 700, 580, 200, 26, 1},
        {"abcdefghijklmnopqr", "", 580, 580, 200, 26, 1},
        {"abcdefghijklmnopqr", "", 581, 580, 200, 26, 1},
        {"abc", "", -40, -40, 50, 26, 1},
    };
    // One box serves all the cases, so each Show must replace everything the previous one set.
    for (const Case& c : cases) {
        box.Show(c.first, c.second, c.x, 300);
        SCOPED_TRACE(c.first + std::string(" / ") + c.second);
        EXPECT_TRUE(box.visible);
        EXPECT_EQ(box.x, c.expectedX);
        EXPECT_EQ(box.y, 300);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        EXPECT_EQ(box.WidthFor(c.first, c.second), c.width) << "the size told before the box is shown";
        EXPECT_EQ(box.HeightFor(c.second), c.height);
        EXPECT_EQ(box.lineCount, c.lines);
        EXPECT_EQ(box.textX, 10);
        EXPECT_EQ(box.lineHeight, 16);
    }
}

TEST_F(TooltipBoxTest, AnEmptyFirstLineOrTooltipsOffChangeNothing)
{
    box.Show("kept", "", 10, 20);
    box.Show("", "second", 300, 400);
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(box.firstLine, "kept");
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.lineCount, 1);

    // Hidden first, since a refused Show leaves the visibility as it was.
    box.Hide();
    app.showTooltips = false;
    box.Show("first", "second", 300, 400);
    EXPECT_FALSE(box.visible);
    EXPECT_EQ(box.firstLine, "kept");
}

TEST_F(TooltipBoxTest, DrawPaintsTheFramedBoxAndItsLinesOnTheirBaselines)
{
    MemoryImage frame(200, 100);
    frame.Clear(Color(0, 0, 0, 255));
    Graphics g(frame);
    box.Draw(&g);
    EXPECT_TRUE(font.drawn.empty()) << "a hidden box draws nothing";
    EXPECT_EQ(frame.GetPixel(20, 10), Color(0, 0, 0, 255));

    box.Show("abcd", "ab", 20, 10);
    box.Draw(&g);
    // The text starts 10 right of the box, the first baseline 16 below its top and the second a
    // line height further down.
    EXPECT_EQ(font.drawn, (std::vector<std::string>{"30,26 abcd", "30,42 ab"}));
    // The outline covers exactly width x height pixels, the grey fill the inside.
    const Color outline = frame.GetPixel(20, 10);
    EXPECT_GT(outline.r, 190);
    EXPECT_EQ(outline.r, outline.b);
    EXPECT_EQ(frame.GetPixel(20 + 60 - 1, 10 + 42 - 1), outline);
    EXPECT_EQ(frame.GetPixel(20 + 60, 10), Color(0, 0, 0, 255));
    EXPECT_EQ(frame.GetPixel(20, 10 + 42), Color(0, 0, 0, 255));
    const Color fill = frame.GetPixel(21, 11);
    // The fill is translucent over black: 80 * 200 / 255 is 62 in whole numbers, with 2 allowed
    // either way for rounding.
    EXPECT_NEAR(fill.r, 80 * 200 / 255, 2);
    EXPECT_EQ(fill.r, fill.g);
}

} // namespace
