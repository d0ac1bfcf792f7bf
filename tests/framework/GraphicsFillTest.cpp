/*
 * Pins which pixels the fills, outlines, lines and polygons of Graphics touch and what colour they
 * leave there. A typical test draws into a small, initially transparent MemoryImage and compares
 * the set returned by Painted, or single pixels, with positions worked out by hand. Polygon fills
 * are checked against Winding, a separate calculation. Translucent colours are used where a pixel
 * blended twice would otherwise go unnoticed. The later tests cover the state that steers drawing:
 * translation, clip, colour and what a copied Graphics inherits.
 */
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace Sexy {
namespace {

constexpr Color kClear(0, 0, 0, 0);

// The pixels of `image` that are not fully transparent.
std::set<std::pair<int, int>> Painted(const MemoryImage& image)
{
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetPixel(x, y).a != 0)
                painted.insert({x, y});
    return painted;
}

// Divides by 255 with rounding, using shifts, for products of two channels. For 255 * 127 = 32385:
// 32513 >> 8 is 127, and (32513 + 127) >> 8 gives 127.
int Div255(int v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

TEST(GraphicsFill, FillRectCoversExactlyItsPixels)
{
    MemoryImage target(8, 8);
    Graphics g(target);
    g.SetColor(Color(10, 20, 30));
    g.FillRect(2, 3, 4, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(target.GetPixel(x, y), inside ? Color(10, 20, 30) : kClear) << x << "," << y;
        }
}

TEST(GraphicsFill, NormalBlendMixesByAlpha)
{
    MemoryImage target(1, 1);
    target.Clear(Color(0, 0, 255));
    Graphics g(target);
    g.SetColor(Color(255, 0, 0, 128));
    g.FillRect(0, 0, 1, 1);
    // Red gets 255 * 128 / 255 = 128, blue keeps the remaining 127 parts, and alpha adds up to 128
    // + 127 = 255.
    EXPECT_EQ(target.GetPixel(0, 0), Color(128, 0, Div255(255 * 127), 255));
}

TEST(GraphicsFill, AdditiveBlendAddsWeightedColourAndSaturates)
{
    struct Case {
        Color background, source, expected;
    };
    // Alpha weights the source before the addition: at 128, 100 becomes 50 and 200 + 50 = 250. At
    // full alpha 200 + 100 stops at 255, and at alpha 0 nothing is added.
    const Case cases[] = {
        {Color(200, 10, 0), Color(100, 20, 30), Color(255, 30, 30)},
        {Color(200, 10, 0), Color(100, 20, 30, 128), Color(250, 20, 15)},
        {Color(255, 255, 255), Color(255, 255, 255), Color(255, 255, 255)},
        {Color(40, 50, 60), Color(90, 90, 90, 0), Color(40, 50, 60)},
    };
    for (const Case& c : cases) {
        // The second pixel lies outside the fill and has to keep the background.
        MemoryImage target(2, 1);
        target.Clear(c.background);
        Graphics g(target);
        g.SetBlendMode(1);
        EXPECT_EQ(g.GetBlendMode(), 1);
        g.SetColor(c.source);
        g.FillRect(0, 0, 1, 1);
        EXPECT_EQ(target.GetPixel(0, 0), c.expected);
        EXPECT_EQ(target.GetPixel(1, 0), c.background);
    }
}

TEST(GraphicsFill, DrawRectOutlinesWPlusOneByHPlusOneBlendingEachPixelOnce)
{
    MemoryImage target(10, 10);
    Graphics g(target);
    // With alpha 100 a corner drawn by two sides would blend to about 161, so the check for
    // exactly 100 catches overlaps.
    g.SetColor(Color(255, 255, 255, 100));
    g.DrawRect(2, 3, 4, 2);
    std::set<std::pair<int, int>> expected;
    // Width 4 and height 2 reach columns 2..6 and rows 3..5. The two horizontal sides own the
    // corners, which leaves just row 4 for the vertical ones.
    for (int x = 2; x <= 6; ++x) {
        expected.insert({x, 3});
        expected.insert({x, 5});
    }
    expected.insert({2, 4});
    expected.insert({6, 4});
    EXPECT_EQ(Painted(target), expected);
    for (const auto& [x, y] : expected)
        EXPECT_EQ(target.GetPixel(x, y).a, 100) << x << "," << y;
}

TEST(GraphicsFill, DegenerateAndNegativeRectangles)
{
    MemoryImage target(6, 6);
    Graphics g(target);
    g.DrawRect(1, 1, 0, 3); // a column of four
    EXPECT_EQ(Painted(target).size(), 4u);
    target.Clear();
    // A negative width draws no outline, although zero above still drew a column. FillRect
    // differs: zero width already covers nothing.
    g.DrawRect(1, 1, -1, 3);
    g.FillRect(1, 1, 0, 3);
    g.FillRect(1, 1, 3, -2);
    EXPECT_TRUE(Painted(target).empty());
}

TEST(GraphicsFill, DrawLineIncludesBothEndsOnePixelPerStep)
{
    // The set mixes horizontal, vertical, diagonal, shallow and steep lines, a single point, and
    // one line that begins and ends outside the image.
    const int lines[][4] = {{1, 1, 8, 1}, {3, 9, 3, 0}, {0, 0, 9, 9}, {9, 0, 0, 9},
                            {0, 2, 9, 5}, {7, 9, 5, 0}, {4, 4, 4, 4}, {-3, 2, 12, 6}};
    for (const auto& l : lines) {
        MemoryImage target(10, 10);
        Graphics g(target);
        g.SetColor(Color(255, 0, 0, 90));
        g.DrawLine(l[0], l[1], l[2], l[3]);
        const auto painted = Painted(target);
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]);
        for (const auto& p : painted)
            EXPECT_EQ(target.GetPixel(p.first, p.second).a, 90);
        // The longer extent is the major axis. Equal extents count as x-major, which suits
        // diagonals since both coordinates change at each step.
        const bool steep = std::abs(l[3] - l[1]) > std::abs(l[2] - l[0]);
        // One pixel per step of the major axis, within the image.
        std::set<int> majors;
        // The insertion fails when a major coordinate was seen before, meaning two pixels were
        // painted for one step.
        for (const auto& [x, y] : painted)
            EXPECT_TRUE(majors.insert(steep ? y : x).second);
        // Steps outside the image leave no pixel, so the range is cut to 0..9: the line from x =
        // -3 to 12 must paint 10 pixels.
        const int lo = std::max(0, std::min(steep ? l[1] : l[0], steep ? l[3] : l[2]));
        const int hi = std::min(9, std::max(steep ? l[1] : l[0], steep ? l[3] : l[2]));
        EXPECT_EQ(static_cast<int>(painted.size()), hi - lo + 1);
        // Indexes 0 and 2 are the x values of the two ends. Ends outside the image cannot be
        // painted and are skipped.
        for (const int end : {0, 2}) {
            if (l[end] >= 0 && l[end] < 10 && l[end + 1] >= 0 && l[end + 1] < 10) {
                EXPECT_TRUE(painted.count({l[end], l[end + 1]}));
            }
        }
    }
}

TEST(GraphicsFill, ClippedLinesKeepTheirPixelsAndFarEndsCostNothing)
{
    // The same lines drawn whole into a large image and clipped into a small window of it.
    const int lines[][4] = {{-40, -13, 57, 31}, {3, -50, 9, 70}, {-30, 60, 60, -30}, {25, 25, -60, 19}};
    for (const auto& l : lines) {
        MemoryImage whole(200, 200), window(20, 20);
        Graphics gw(whole);
        // The shift puts the window's origin at (100, 100) and keeps all these lines inside the
        // large image, so they are drawn there uncut. Clipping must then select among the same
        // pixels, not restart the slope's rounding at the clip edge.
        gw.Translate(100, 100);
        gw.DrawLine(l[0], l[1], l[2], l[3]);
        Graphics gc(window);
        gc.DrawLine(l[0], l[1], l[2], l[3]);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(window.GetPixel(x, y), whole.GetPixel(100 + x, 100 + y)) << x << "," << y;
    }
    MemoryImage target(10, 10);
    Graphics g(target);
    // These extents reach 4294967295, more than a 32-bit int holds, and walking the hidden pixels
    // one by one would take billions of steps.
    g.DrawLine(-2000000000, 4, 2000000000, 4);
    g.DrawLine(5, 2147483647, 5, -2147483647 - 1);
    g.DrawLine(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647);
    const auto painted = Painted(target);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(painted.count({i, 4}));
        EXPECT_TRUE(painted.count({5, i}));
    }
    // The triangle surrounds the target, so all 100 pixels must be filled even though its edge
    // differences also exceed int.
    const Point huge[] = {{-2000000000, -2000000000}, {2000000000, -1900000000}, {0, 2000000000}};
    g.PolyFill(huge, 3);
    EXPECT_EQ(Painted(target).size(), 100u);
}

// Winding number of the pixel centre (x + 0.5, y + 0.5), computed independently of the fill.
int Winding(const std::vector<Point>& poly, int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    int w = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        // The sign tells on which side of edge a-b the centre lies. The two tests below count
        // edges to its right, +1 going down and -1 going up. Vertices are whole numbers and
        // centres end in .5, so no centre is level with a vertex.
        const double side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
        if (a.y <= py && b.y > py && side > 0)
            ++w;
        else if (a.y > py && b.y <= py && side < 0)
            --w;
    }
    return w;
}

TEST(GraphicsFill, PolyFillFillsPixelsWhoseCentresAreInsideByNonZeroRule)
{
    // The last two shapes are degenerate: a repeated vertex adds an edge of no length, and a
    // two-point polygon runs out and back, so its windings cancel and nothing may be painted.
    const std::vector<std::vector<Point>> polygons = {
        {{2, 2}, {6, 2}, {6, 5}, {2, 5}},
        {{1, 1}, {14, 4}, {5, 13}},
        {{8, 0}, {10, 15}, {0, 5}, {15, 5}, {5, 15}}, // pentagram: its middle winds twice
        {{3, 3}, {12, 3}, {12, 3}, {3, 12}},
        {{0, 0}, {15, 15}},
    };
    for (const auto& poly : polygons) {
        MemoryImage target(16, 16);
        Graphics g(target);
        g.PolyFill(poly.data(), static_cast<int>(poly.size()));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(target.GetPixel(x, y).a != 0, Winding(poly, x, y) != 0) << x << "," << y;
    }
    MemoryImage star(16, 16);
    Graphics g(star);
    g.PolyFill(polygons[2].data(), 5);
    // At (7.5, 7.5) two downward edges lie to the right, giving winding 2. An even-odd rule would
    // leave a hole here.
    EXPECT_EQ(star.GetPixel(7, 7), gColorWhite);
}

TEST(GraphicsFill, RectangleAsPolygonCoversSameAsFillRect)
{
    MemoryImage a(8, 8), b(8, 8);
    Graphics(a).FillRect(2, 2, 4, 3);
    const Point poly[] = {{2, 2}, {6, 2}, {6, 5}, {2, 5}};
    Graphics(b).PolyFill(poly, 4);
    EXPECT_EQ(Painted(a), Painted(b));
}

TEST(GraphicsFill, TranslationMovesDrawingAndClipRectangles)
{
    MemoryImage target(20, 20);
    Graphics g(target);
    g.Translate(10, 5);
    g.ClipRect(0, 0, 5, 5);
    // The clip is given and returned in translated coordinates; on the target it covers columns
    // 10..14 and rows 5..9.
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 5, 5));
    g.FillRect(-5, -5, 100, 100);
    std::set<std::pair<int, int>> expected;
    for (int y = 5; y < 10; ++y)
        for (int x = 10; x < 15; ++x)
            expected.insert({x, y});
    EXPECT_EQ(Painted(target), expected);
}

TEST(GraphicsFill, ClipRectIntersectsWhileSetClipRectReplaces)
{
    MemoryImage target(20, 20);
    Graphics g(target);
    g.ClipRect(0, 0, 10, 10);
    g.ClipRect(5, 5, 10, 10);
    EXPECT_EQ(g.GetClipRect(), Rect(5, 5, 5, 5));
    // Row 12 lies below the previous clip, so an intersection would be empty. The new rectangle is
    // only cut to the target, leaving rows 12..19 at full width.
    g.SetClipRect(-4, 12, 100, 100);
    EXPECT_EQ(g.GetClipRect(), Rect(0, 12, 20, 8));
    g.ClearClipRect();
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 20, 20));
    // This clip misses the target altogether, and the empty result has to block drawing, not count
    // as no clip.
    g.ClipRect(30, 30, 5, 5);
    g.FillRect(0, 0, 20, 20);
    g.DrawLine(0, 0, 19, 19);
    EXPECT_TRUE(Painted(target).empty());
}

TEST(GraphicsFill, CopiesCarryStateAndDoNotShareIt)
{
    MemoryImage target(20, 20);
    Graphics g(target);
    g.SetColor(Color(1, 2, 3));
    g.Set3DEnabled(true);
    Graphics child(g);
    child.Translate(4, 4);
    child.ClipRect(0, 0, 2, 2);
    EXPECT_EQ(child.GetColor(), Color(1, 2, 3));
    EXPECT_TRUE(child.Is3DEnabled());
    child.SetColor(Color(9, 9, 9));
    child.FillRect(0, 0, 10, 10);
    g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(g.GetTransX(), 0);
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 20, 20));
    EXPECT_EQ(target.GetPixel(0, 0), Color(1, 2, 3));
    EXPECT_EQ(target.GetPixel(5, 5), Color(9, 9, 9));
    // The child's 2 x 2 clip leaves four pixels at (4, 4), and the parent's fill adds one at the
    // origin. A shared translation or clip would change that sum.
    EXPECT_EQ(Painted(target).size(), 5u);
}

TEST(GraphicsFill, StartsWithDocumentedState)
{
    MemoryImage target(4, 4);
    // A const Graphics is enough here because the getters alone are used. Other tests rely on
    // these defaults, such as the white colour when they draw without SetColor.
    const Graphics g(target);
    EXPECT_EQ(g.GetColor(), gColorWhite);
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetBlendMode(), 0);
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(g.GetDestImage(), &target);
}

} // namespace
} // namespace Sexy
