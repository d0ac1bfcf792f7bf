/*
 * Checks how text is wrapped, aligned and measured by comparing the strings and positions handed
 * to a fake font. GridFont draws no pixels; it notes the calls, so the expected lines can be
 * worked out by counting characters. The same cases also require measuring and drawing to agree on
 * the height.
 */
#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Sexy {
namespace {

// Every character 10 px wide; records what is drawn where.
class GridFont : public Font {
public:
    int GetAscender() const override { return 12; }
    int GetHeight() const override { return 16; }
    // Differs from the 20 passed by the tests, so the baselines show that the caller's spacing is
    // used.
    int GetLineSpacing() const override { return 18; }
    int GetExtraAscent() const override { return 2; }
    int MeasureString(std::string_view utf8) const override { return static_cast<int>(utf8.size()) * 10; }
    int MeasureChar(char32_t) const override { return 10; }
    void DrawString(Graphics&, int x, int y, std::string_view utf8) const override
    {
        drawn.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::string(utf8));
    }
    // Mutable because DrawString is const yet has to record its calls.
    mutable std::vector<std::string> drawn;
};

using Lines = std::vector<std::string>;

TEST(WrappedTextTest, GreedyWrapWithBreaksLongWordsAndJustification)
{
    struct Case {
        const char* text;
        int width;
        // -1 is left, 0 centred and 1 right. For \"one two\", 70 wide in 80 from x = 5, centring
        // gives 5 + 10 / 2 = 10 and right alignment 5 + 10 = 15.
        int justification;
        Lines drawn;
    };
    // Baselines start at top 100 + ascender 12 - extra ascent 2 and step by the spacing 20.
    const Case cases[] = {
        {"one two three", 80, -1, {"5,110 one two", "5,130 three"}},
        {"one two three", 130, -1, {"5,110 one two three"}},
        {"one two three", 80, 0, {"10,110 one two", "20,130 three"}},
        {"one two three", 80, 1, {"15,110 one two", "35,130 three"}},
        {"a\nb c\n\nd", 200, -1, {"5,110 a", "5,130 b c", "5,150 ", "5,170 d"}},
        {"tiny enormousword x", 50, -1, {"5,110 tiny", "5,130 enormousword", "5,150 x"}},
        {"", 80, -1, {}},
    };
    // A line may fill the width exactly: 13 characters take 130. A word that is too wide, like the
    // 120 in a width of 50, stays whole on its own line.
    for (const Case& c : cases) {
        MemoryImage target(10, 10);
        Graphics g(target);
        GridFont font;
        g.SetFont(&font);
        // The height of 60 does not cut the text: the case with four lines needs 80 and is still
        // drawn in full.
        const int height = Widget::DrawWrappedText(&g, c.text, Rect(5, 100, c.width, 60), 20, c.justification);
        EXPECT_EQ(font.drawn, c.drawn) << c.text << " in " << c.width;
        EXPECT_EQ(height, static_cast<int>(c.drawn.size()) * 20);
        EXPECT_EQ(Widget::MeasureWrappedText(&font, c.text, c.width, 20), height);
    }
}

TEST(WrappedTextTest, NothingWithoutAFont)
{
    MemoryImage target(10, 10);
    Graphics g(target);
    // No font has been set on this Graphics, so there is nothing to draw with and the height is 0.
    EXPECT_EQ(Widget::DrawWrappedText(&g, "words", Rect(0, 0, 50, 50), 20, 0), 0);
    EXPECT_EQ(Widget::MeasureWrappedText(nullptr, "words", 50, 20), 0);
}

} // namespace
} // namespace Sexy
