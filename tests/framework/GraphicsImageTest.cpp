/*
 * Pins how Graphics draws images: placement, clipping, mirroring, tinting, rotation, free
 * transforms, filtering and tiled boxes. Tests build small source images with PatternImage or Row,
 * draw them into a transparent or plainly coloured target, then read pixels back. PaintedBounds
 * gives the extent of what was drawn, and Pattern tells which source pixel ended up where.
 * Set3DEnabled switches several draws from nearest to bilinear sampling, so some tests run in both
 * settings. Further tests feed in null, empty, non-finite and huge values, and the last checks
 * MemoryImage's own storage.
 */
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Sexy {
namespace {

constexpr Color kClear(0, 0, 0, 0);
constexpr Color kRed(255, 0, 0);
constexpr Color kGreen(0, 255, 0);
constexpr Color kBlue(0, 0, 255);

// Distinct opaque colours, so any misplaced pixel shows.
Color Pattern(int x, int y) { return Color(20 + x * 23 % 230, 30 + y * 41 % 220, (x * 7 + y * 13) % 256); }

MemoryImage PatternImage(int w, int h)
{
    MemoryImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, Pattern(x, y));
    return image;
}

// Builds an image one pixel high with the colours from left to right, so a test can state its
// source inline.
MemoryImage Row(std::initializer_list<Color> colours)
{
    MemoryImage image(static_cast<int>(colours.size()), 1);
    int x = 0;
    for (const Color& c : colours)
        image.SetPixel(x++, 0, c);
    return image;
}

// The bounding box of the pixels that are not fully transparent.
Rect PaintedBounds(const MemoryImage& image)
{
    // The box starts inside out, so the first painted pixel sets all four sides. If none is found,
    // right stays -1 and the result is an empty rectangle.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetPixel(x, y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

bool IsBlank(const MemoryImage& image) { return PaintedBounds(image).IsEmpty(); }

TEST(GraphicsImage, PlainDrawCopiesPixelsAtTheTranslatedPosition)
{
    const MemoryImage image = PatternImage(5, 4);
    MemoryImage target(20, 20);
    Graphics g(target);
    g.Translate(3, 2);
    g.DrawImage(&image, 4, 5);
    // The translation is added to the draw position: 3 + 4 and 2 + 5 put the corner at (7, 7).
    EXPECT_EQ(PaintedBounds(target), Rect(7, 7, 5, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(target.GetPixel(7 + x, 7 + y), Pattern(x, y));
}

TEST(GraphicsImage, SourceRectangleIsClippedToTheImageKeepingAlignment)
{
    const MemoryImage image = PatternImage(6, 6);
    MemoryImage target(20, 20);
    Graphics g(target);
    g.DrawImage(&image, 10, 10, Rect(-2, 4, 5, 5));
    // Only image columns 0..2 and rows 4..5 exist; they sit where the full request puts them.
    EXPECT_EQ(PaintedBounds(target), Rect(12, 10, 3, 2));
    // The request starts two columns left of the image, so its first real column lands at 10 + 2 =
    // 12 instead of sliding to 10.
    EXPECT_EQ(target.GetPixel(12, 10), Pattern(0, 4));
    EXPECT_EQ(target.GetPixel(14, 11), Pattern(2, 5));
}

TEST(GraphicsImage, ImageClipsAgainstClipRectangle)
{
    const MemoryImage image = PatternImage(8, 8);
    MemoryImage target(20, 20);
    Graphics g(target);
    g.ClipRect(3, 3, 4, 2);
    g.DrawImage(&image, 0, 0);
    EXPECT_EQ(PaintedBounds(target), Rect(3, 3, 4, 2));
    // Clipping hides pixels without moving the source: target (3, 3) still shows image pixel (3,
    // 3), not the image's corner.
    EXPECT_EQ(target.GetPixel(3, 3), Pattern(3, 3));
}

TEST(GraphicsImage, NothingIsDrawnForNullImagesEmptyRectanglesAndBadCels)
{
    MemoryImage image = PatternImage(8, 4);
    // Four cels make 0..3 the valid indexes, so -1, 4 and 100 below are out of range.
    image.SetFrameGrid(4);
    MemoryImage target(20, 20);
    Graphics g(target);
    const Transform2D identity;
    g.DrawImage(nullptr, 0, 0);
    g.DrawImage(nullptr, Rect(0, 0, 5, 5), Rect(0, 0, 5, 5));
    g.DrawImageFrame(nullptr, 0, 0, 0);
    g.DrawImageAtFloat(nullptr, 1.5f, 1.5f);
    g.DrawRotatedImage(nullptr, 0, 0, 1.0);
    g.DrawImageTransformed(nullptr, identity, 5, 5);
    g.DrawImageTransformedSmooth(nullptr, identity, 5, 5);
    g.DrawImageBox(nullptr, Rect(0, 0, 10, 10));
    // From here on the image is valid and the rectangles are not: empty or negative sizes, and a
    // source that starts at column 20 of an image 8 wide.
    g.DrawImage(&image, 0, 0, Rect(2, 2, 0, 3));
    g.DrawImage(&image, 0, 0, Rect(20, 0, 4, 4));
    g.DrawImage(&image, Rect(0, 0, 0, 5), Rect(0, 0, 4, 4));
    g.DrawImageStretched(&image, 0, 0, 10, -1);
    g.DrawImageBox(&image, Rect(0, 0, 0, 10));
    g.DrawImageMirror(&image, 0, 0, Rect(0, 0, -1, 4));
    g.DrawRotatedImage(&image, 0, 0, 1.0, Rect(0, 0, 0, 0));
    for (const int frame : {-1, 4, 100})
        g.DrawImageFrame(&image, 0, 0, frame);
    g.DrawImageFrameMirror(&image, 0, 0, 4);
    // One check serves all calls above, since a pixel left by any of them would remain in the
    // shared target.
    EXPECT_TRUE(IsBlank(target));
}

TEST(GraphicsImage, NothingIsDrawnAtNaNOrInfinity)
{
    const MemoryImage image = PatternImage(6, 6);
    MemoryImage target(20, 20);
    Graphics g(target);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Comparisons with NaN are false, so a plain range test may let it through, and converting NaN
    // or infinity to int is undefined in C++. Both filter settings are run to cover either
    // sampling route.
    for (const bool smooth : {false, true}) {
        g.Set3DEnabled(smooth);
        for (const float bad : {nan, inf, -inf}) {
            g.DrawImageAtFloat(&image, bad, 5.0f);
            g.DrawImagePartAtFloat(&image, 5.0f, bad, Rect(0, 0, 3, 3));
            g.DrawRotatedImage(&image, 5.0f, 5.0f, bad);
            g.DrawRotatedImage(&image, bad, bad, 0.5);
            Transform2D scaled;
            // Here the bad value enters through the matrix while the position is finite, so
            // checking the position alone would not be enough.
            scaled.Scale(bad, 1.0);
            g.DrawImageTransformed(&image, scaled, 10.0f, 10.0f);
            g.DrawImageTransformedSmooth(&image, scaled, 10.0f, 10.0f);
            Transform2D turned;
            // Infinity becomes NaN here as well, because its sine and cosine are not defined.
            turned.Rotate(bad);
            g.DrawImageTransformed(&image, turned, 10.0f, 10.0f);
            g.DrawImageTransformedSmooth(&image, Transform2D(), bad, 10.0f);
        }
    }
    EXPECT_TRUE(IsBlank(target));
}

TEST(GraphicsImage, FrameGridCels)
{
    MemoryImage image(12, 6);
    EXPECT_EQ(image.GetFrameCount(), 1);
    EXPECT_EQ(image.GetFrameRect(0), Rect(0, 0, 12, 6));
    image.SetFrameGrid(3, 2);
    EXPECT_EQ(image.numCols, 3);
    EXPECT_EQ(image.numRows, 2);
    EXPECT_EQ(image.GetFrameWidth(), 4);
    EXPECT_EQ(image.GetFrameHeight(), 3);
    EXPECT_EQ(image.GetFrameCount(), 6);
    // Cels are numbered row by row: index 4 in three columns is column 1, row 1, and with cels of
    // 4 x 3 that starts at (4, 3).
    EXPECT_EQ(image.GetFrameRect(4), Rect(4, 3, 4, 3));
    EXPECT_TRUE(image.GetFrameRect(6).IsEmpty());
    EXPECT_TRUE(image.GetFrameRect(-1).IsEmpty());
    // Zero columns cannot divide the width, so the grid falls back to a single cel. The two rows
    // set earlier are gone too.
    image.SetFrameGrid(0);
    EXPECT_EQ(image.GetFrameCount(), 1);
    image.SetFrameGrid(5); // 12 / 5: cels are 2 wide, the last columns are never shown
    EXPECT_EQ(image.GetFrameWidth(), 2);
}

TEST(GraphicsImage, DrawImageFrameDrawsItsCelAndMirrorFlipsIt)
{
    MemoryImage strip(6, 1);
    const Color cels[3][2] = {{kRed, kGreen}, {kBlue, gColorWhite}, {gColorBlack, kRed}};
    for (int c = 0; c < 3; ++c)
        for (int x = 0; x < 2; ++x)
            strip.SetPixel(c * 2 + x, 0, cels[c][x]);
    strip.SetFrameGrid(3);
    MemoryImage target(4, 2);
    Graphics g(target);
    // Cel 1 holds blue and white. The clear pixels on both sides show that neither neighbouring
    // cel spills into the target.
    g.DrawImageFrame(&strip, 1, 0, 1);
    g.DrawImageFrameMirror(&strip, 1, 1, 1);
    EXPECT_EQ(target.GetPixel(0, 0), kClear);
    EXPECT_EQ(target.GetPixel(1, 0), kBlue);
    EXPECT_EQ(target.GetPixel(2, 0), gColorWhite);
    EXPECT_EQ(target.GetPixel(3, 0), kClear);
    EXPECT_EQ(target.GetPixel(1, 1), gColorWhite);
    EXPECT_EQ(target.GetPixel(2, 1), kBlue);
}

TEST(GraphicsImage, MirrorFlipsLeftToRightInBothForms)
{
    const MemoryImage row = Row({kRed, kGreen, kBlue});
    MemoryImage target(8, 3);
    Graphics g(target);
    g.DrawImageMirror(&row, 0, 0, Rect(0, 0, 3, 1));
    // Passing false as the last argument turns the flip off, so this row comes out in source
    // order.
    g.DrawImageMirror(&row, 0, 1, Rect(0, 0, 3, 1), false);
    // Three pixels spread over six, so each colour appears twice, in reversed order.
    g.DrawImageMirror(&row, Rect(0, 2, 6, 1), Rect(0, 0, 3, 1)); // doubled, nearest
    const Color expected[3][6] = {{kBlue, kGreen, kRed, kClear, kClear, kClear},
                                  {kRed, kGreen, kBlue, kClear, kClear, kClear},
                                  {kBlue, kBlue, kGreen, kGreen, kRed, kRed}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.GetPixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(GraphicsImage, TintingMultipliesChannelsAndKeepsOpaquePixelsOpaque)
{
    MemoryImage image(2, 1);
    image.SetPixel(0, 0, gColorWhite);
    image.SetPixel(1, 0, Color(100, 200, 50));
    const Color tints[] = {Color(140, 240, 255), Color(104, 210, 0)};
    for (const Color& tint : tints) {
        MemoryImage target(2, 1);
        // The blue background would shine through if tinting lowered the alpha of an opaque pixel.
        target.Clear(kBlue);
        Graphics g(target);
        g.SetTintImages(true);
        g.SetColor(tint);
        g.DrawImage(&image, 0, 0);
        EXPECT_EQ(target.GetPixel(0, 0), tint);
        const Color p = target.GetPixel(1, 0);
        EXPECT_EQ(p.a, 255);
        // The expected value is cut down by integer division while the drawn one may be rounded:
        // 100 * 140 / 255 is 54.9, so 54 and 55 both pass.
        EXPECT_NEAR(p.r, 100 * tint.r / 255, 1);
        EXPECT_NEAR(p.g, 200 * tint.g / 255, 1);
        EXPECT_NEAR(p.b, 50 * tint.b / 255, 1);
    }
}

TEST(GraphicsImage, TintedOpaquePixelsStayOpaqueOnEveryDrawPath)
{
    MemoryImage image(8, 8);
    image.Clear(gColorWhite);
    const Color tints[] = {Color(140, 240, 255), Color(104, 210, 0)};
    for (const Color& tint : tints)
        for (int path = 0; path < 6; ++path) {
            MemoryImage target(24, 24);
            target.Clear(kBlue);
            Graphics g(target);
            g.Set3DEnabled(path % 2 == 1); // odd paths filter bilinear
            g.SetTintImages(true);
            g.SetColor(tint);
            // Only the last path uses this transform, which enlarges the 8 x 8 image to 12 x 12
            // around its landing point.
            Transform2D t;
            t.Scale(1.5, 1.5);
            switch (path) {
            case 0:
                g.DrawImage(&image, 8, 8);
                break;
            case 1:
                g.DrawImageStretched(&image, 6, 6, 13, 11);
                break;
            case 2: // nearest
            case 3:
                g.DrawRotatedImage(&image, 8, 8, 0.4);
                break;
            case 4:
                g.DrawImageAtFloat(&image, 8.5f, 8.25f);
                break;
            case 5:
                g.DrawImageTransformedSmooth(&image, t, 12.3f, 11.8f);
                break;
            }
            // This pixel lies well inside the image on each path, away from edges where partial
            // coverage would rightly let the blue in.
            EXPECT_EQ(target.GetPixel(12, 12), tint) << "path " << path;
        }
}

TEST(GraphicsImage, TintAlphaFadesTheImageAndUntintedDrawsIgnoreTheColour)
{
    const MemoryImage image = Row({gColorWhite});
    MemoryImage target(1, 1);
    target.Clear(gColorBlack);
    Graphics g(target);
    // The colour is fully transparent, so the image would vanish if it were applied while tinting
    // is off.
    g.SetColor(Color(255, 0, 0, 0));
    g.DrawImage(&image, 0, 0);
    EXPECT_EQ(target.GetPixel(0, 0), gColorWhite);

    target.Clear(gColorBlack);
    g.SetTintImages(true);
    // White at alpha 102 over black gives 255 * 102 / 255 = 102 in each channel.
    g.SetColor(Color(255, 255, 255, 102));
    g.DrawImage(&image, 0, 0);
    EXPECT_EQ(target.GetPixel(0, 0), Color(102, 102, 102));
}

TEST(GraphicsImage, AdditiveImagesTintedOrNotSaturate)
{
    // The second pixel checks that alpha weights the sum: 200 * 128 / 255 is about 100, and the
    // background's 100 makes 200. The magenta tint used below removes the source's green, so that
    // channel keeps the background's 100.
    const MemoryImage image = Row({Color(200, 100, 50), Color(200, 100, 50, 128)});
    for (const bool tinted : {false, true}) {
        MemoryImage target(2, 1);
        target.Clear(Color(100, 100, 100));
        Graphics g(target);
        g.SetBlendMode(1);
        g.SetTintImages(tinted);
        g.SetColor(tinted ? Color(255, 0, 255) : gColorWhite);
        g.DrawImage(&image, 0, 0);
        SCOPED_TRACE(tinted);
        EXPECT_EQ(target.GetPixel(0, 0), tinted ? Color(255, 100, 150) : Color(255, 200, 150));
        const Color half = target.GetPixel(1, 0);
        EXPECT_EQ(half.a, 255);
        EXPECT_NEAR(half.r, 200, 1);
        EXPECT_NEAR(half.g, tinted ? 100 : 150, 1);
        EXPECT_NEAR(half.b, 125, 1);
    }
}

TEST(GraphicsImage, PositiveRotationTurnsCounterClockwiseOnScreen)
{
    // A 9 x 9 image with one marker in the middle of its right edge.
    MemoryImage image(9, 9);
    // Opaque black instead of clear, because PaintedBounds looks at alpha and the whole square has
    // to count, not just the marker.
    image.Clear(Color(0, 0, 0, 255));
    image.SetPixel(8, 4, kRed);
    for (const bool smooth : {false, true}) {
        MemoryImage target(30, 30);
        Graphics g(target);
        g.Set3DEnabled(smooth);
        g.DrawRotatedImage(&image, 10, 10, std::numbers::pi / 2);
        // The image stays on its centre (14.5, 14.5); the right edge has turned to the top.
        EXPECT_EQ(PaintedBounds(target), Rect(10, 10, 9, 9)) << smooth;
        EXPECT_EQ(target.GetPixel(14, 10), kRed) << smooth;
    }
    MemoryImage target(30, 30);
    Graphics g(target);
    Transform2D turn;
    turn.Rotate(-std::numbers::pi / 2);
    // The position given here is where the centre lands, not the top left corner: 5.5 minus half
    // of 9 puts the first column at 1.
    g.DrawImageTransformed(&image, turn, 5.5f, 5.5f);
    EXPECT_EQ(PaintedBounds(target), Rect(1, 1, 9, 9));
    EXPECT_EQ(target.GetPixel(5, 9), kRed); // clockwise: the right edge is now at the bottom
}

TEST(GraphicsImage, RotatedPartTurnsAboutThePartsCentre)
{
    MemoryImage sheet(8, 4);
    sheet.Clear(kBlue);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            sheet.SetPixel(x, y, kGreen);
    sheet.SetPixel(7, 0, kRed);
    MemoryImage target(20, 20);
    Graphics g(target);
    // The part's top right pixel is red, and a half turn about the part's centre (8, 8) takes it
    // to the bottom left, (6, 9). Turning about the sheet's centre would move the square
    // elsewhere.
    g.DrawRotatedImage(&sheet, 6, 6, std::numbers::pi, Rect(4, 0, 4, 4));
    EXPECT_EQ(PaintedBounds(target), Rect(6, 6, 4, 4));
    EXPECT_EQ(target.GetPixel(6, 9), kRed);
    EXPECT_EQ(target.GetPixel(7, 7), kGreen);
}

TEST(GraphicsImage, TransformAppliesAboutTheCentreWhichLandsOnThePosition)
{
    const MemoryImage image = PatternImage(4, 6);
    struct Case {
        double scaleX, scaleY, turn;
        float x, y;
        Rect bounds;
    };
    // Bounds are the position minus half the transformed size: 4 x 6 at (10, 10) starts at (8, 7).
    // In the last case width 4 is tripled to 12 and the quarter turn then makes it the height, so
    // 6 x 12 around (15, 15) starts at (12, 9).
    const Case cases[] = {
        {1, 1, 0, 10, 10, Rect(8, 7, 4, 6)},
        {2, 2, 0, 10, 10, Rect(6, 4, 8, 12)},
        {1, 1, std::numbers::pi / 2, 10, 10, Rect(7, 8, 6, 4)},
        {3, 1, std::numbers::pi / 2, 15, 15, Rect(12, 9, 6, 12)},
    };
    for (const Case& c : cases) {
        MemoryImage target(30, 30);
        Graphics g(target);
        Transform2D t;
        // The order matters for unequal scales. Turning first would stretch the image's original
        // height instead of its width.
        t.Scale(c.scaleX, c.scaleY);
        t.Rotate(c.turn);
        g.DrawImageTransformed(&image, t, c.x, c.y);
        EXPECT_EQ(PaintedBounds(target), c.bounds) << c.scaleX << " " << c.turn;
    }
    MemoryImage target(30, 30);
    Graphics g(target);
    g.DrawImageTransformed(&image, Transform2D(), 10, 10);
    EXPECT_EQ(target.GetPixel(8, 7), Pattern(0, 0));
    // The far corner is checked too, so the pixels must keep their order as well as fill the right
    // box.
    EXPECT_EQ(target.GetPixel(11, 12), Pattern(3, 5));
}

TEST(GraphicsImage, TransformTranslationShiftsTheLandingPoint)
{
    const MemoryImage image = PatternImage(4, 4);
    MemoryImage target(30, 30);
    Graphics g(target);
    Transform2D t;
    t.Translate(5, -3);
    // The matrix moves the landing point to (15, 7), and the 2 x 2 part is centred on it, so its
    // corner is at (14, 6).
    g.DrawImageTransformed(&image, t, 10, 10, Rect(0, 0, 2, 2));
    EXPECT_EQ(PaintedBounds(target), Rect(14, 6, 2, 2));
    EXPECT_EQ(target.GetPixel(14, 6), Pattern(0, 0));
}

TEST(GraphicsImage, StretchIsNearestWithout3DAndBilinearWithIt)
{
    const MemoryImage row = Row({gColorBlack, gColorWhite});
    MemoryImage target(4, 1);
    Graphics g(target);
    g.DrawImageStretched(&row, 0, 0, 4, 1);
    const int nearest[] = {0, 0, 255, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(target.GetPixel(x, 0), Color(nearest[x], nearest[x], nearest[x])) << x;

    g.Set3DEnabled(true);
    // Target pixel 1 has its centre at source 0.75, a quarter of the way from the black centre at
    // 0.5 to the white one at 1.5. Pixel 2 mirrors that at three quarters. The wide limits below
    // leave room for the filter's precision.
    g.DrawImageStretched(&row, 0, 0, 4, 1);
    // Edges repeat, so the ends stay pure and opaque; the middle pixels mix.
    EXPECT_EQ(target.GetPixel(0, 0), gColorBlack);
    EXPECT_EQ(target.GetPixel(3, 0), gColorWhite);
    for (const int x : {1, 2}) {
        const Color p = target.GetPixel(x, 0);
        EXPECT_EQ(p.a, 255);
        EXPECT_GT(p.r, 20);
        EXPECT_LT(p.r, 235);
    }
    EXPECT_LT(target.GetPixel(1, 0).r, target.GetPixel(2, 0).r);
}

TEST(GraphicsImage, RotationSamplesNearestWithout3D)
{
    const MemoryImage image = PatternImage(7, 7);
    MemoryImage nearest(20, 20), smooth(20, 20);
    Graphics g1(nearest), g2(smooth);
    g2.Set3DEnabled(true);
    g1.DrawRotatedImage(&image, 5, 5, 0.3);
    g2.DrawRotatedImage(&image, 5, 5, 0.3);
    int mixed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Color p = nearest.GetPixel(x, y);
            if (p.a == 0)
                continue;
            // Every nearest pixel is one of the image's own, fully opaque.
            EXPECT_EQ(p.a, 255);
            // Searching the whole pattern avoids working out which source pixel belongs here; a
            // blended colour would normally match none of them.
            bool found = false;
            for (int sy = 0; sy < 7 && !found; ++sy)
                for (int sx = 0; sx < 7 && !found; ++sx)
                    found = Pattern(sx, sy) == p;
            EXPECT_TRUE(found) << x << "," << y;
            mixed += smooth.GetPixel(x, y) != p;
        }
    // Without this count the test would also pass if Set3DEnabled had no effect on rotation.
    EXPECT_GT(mixed, 10);
}

TEST(GraphicsImage, FloatDrawsAreBilinearEvenWithout3D)
{
    const MemoryImage row = Row({gColorWhite});
    MemoryImage target(4, 1);
    Graphics g(target);
    // A pixel placed at 1.5 covers half of column 1 and half of column 2, so each gets about half
    // of alpha 255.
    g.DrawImageAtFloat(&row, 1.5f, 0.0f);
    EXPECT_EQ(target.GetPixel(0, 0).a, 0);
    EXPECT_NEAR(target.GetPixel(1, 0).a, 128, 2);
    EXPECT_NEAR(target.GetPixel(2, 0).a, 128, 2);
    EXPECT_EQ(target.GetPixel(3, 0).a, 0);

    const MemoryImage image = PatternImage(5, 5);
    MemoryImage exact(10, 10);
    // At a whole-number position each sample falls on a source pixel's centre, so even the
    // bilinear filter must return the pixels unchanged.
    Graphics(exact).DrawImagePartAtFloat(&image, 2.0f, 3.0f, Rect(1, 1, 3, 3));
    EXPECT_EQ(PaintedBounds(exact), Rect(2, 3, 3, 3));
    EXPECT_EQ(exact.GetPixel(2, 3), Pattern(1, 1));
    EXPECT_EQ(exact.GetPixel(4, 5), Pattern(3, 3));
}

TEST(GraphicsImage, BilinearPartNeverSamplesNeighbouringCels)
{
    MemoryImage sheet(4, 2);
    sheet.Clear(kRed);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            sheet.SetPixel(x, y, kGreen);
    MemoryImage target(10, 10);
    Graphics g(target);
    g.Set3DEnabled(true);
    // Enlarging 2 columns to 8 puts the last sample at source 1.875, beyond the centre of column
    // 1, where a filter reading the whole sheet would mix in green from column 2.
    g.DrawImage(&sheet, Rect(0, 0, 8, 8), Rect(0, 0, 2, 2));
    // The half-pixel shift asks for samples beyond the part's right edge, which have to fade out
    // instead of picking up the next cel.
    g.DrawImagePartAtFloat(&sheet, 0.5f, 8.0f, Rect(0, 0, 2, 2));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.GetPixel(x, y).g, 0) << x << "," << y;
}

TEST(GraphicsImage, ImageBoxAtItsOwnSizeReproducesTheImage)
{
    // Besides 9 x 9, the sizes have sides that three does not divide or that are shorter than
    // three, so corners, edges and centre cannot all be equal. No pixel may be lost or doubled
    // even then.
    for (const auto& [w, h] : {std::pair{9, 9}, {10, 7}, {2, 2}, {1, 5}}) {
        const MemoryImage image = PatternImage(w, h);
        MemoryImage target(w, h);
        Graphics(target).DrawImageBox(&image, Rect(0, 0, w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(target.GetPixel(x, y), Pattern(x, y)) << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(GraphicsImage, ImageBoxKeepsCornersAndTilesEdgesAndCentre)
{
    // 9 x 6 source: corners 3 x 2, middle 3 x 2.
    const MemoryImage image = PatternImage(9, 6);
    MemoryImage target(40, 40);
    Graphics g(target);
    // The middle is 11 x 7 here, not a multiple of the 3 x 2 tile, so the last tile in each
    // direction is cut short.
    const Rect box(5, 4, 17, 11);
    g.DrawImageBox(&image, box);
    EXPECT_EQ(PaintedBounds(target), box);
    // Finds the source pixel expected at an offset in the box. Near sides copy directly, far sides
    // count back from the end, and the middle repeats: dx = 10 gives 3 + 7 % 3 = 4, while dx = 14
    // has 3 columns left and gives 9 - 3 = 6.
    const auto source = [&](int dx, int dy) {
        const int right = box.width - dx, bottom = box.height - dy;
        const int sx = dx < 3 ? dx : right <= 3 ? 9 - right : 3 + (dx - 3) % 3;
        const int sy = dy < 2 ? dy : bottom <= 2 ? 6 - bottom : 2 + (dy - 2) % 2;
        return Pattern(sx, sy);
    };
    for (int dy = 0; dy < box.height; ++dy)
        for (int dx = 0; dx < box.width; ++dx)
            EXPECT_EQ(target.GetPixel(box.x + dx, box.y + dy), source(dx, dy)) << dx << "," << dy;
}

TEST(GraphicsImage, ImageBoxFromAPartUsesOnlyThatPart)
{
    MemoryImage sheet(12, 3);
    sheet.Clear(kRed);
    for (int x = 3; x < 6; ++x)
        for (int y = 0; y < 3; ++y)
            sheet.SetPixel(x, y, kGreen);
    MemoryImage target(20, 20);
    // The rest of the sheet is red, so a corner or tile taken from outside the part would break
    // the all-green result.
    Graphics(target).DrawImageBox(&sheet, Rect(0, 0, 10, 8), Rect(3, 0, 3, 3));
    EXPECT_EQ(PaintedBounds(target), Rect(0, 0, 10, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.GetPixel(x, y), kGreen);
}

TEST(GraphicsImage, Transform2DComposesEachOperationAfterThePrevious)
{
    Transform2D t;
    t.Scale(2, 3);
    t.Translate(5, 1);
    // Scaling comes first: 1 * 2 + 5 = 7 and 1 * 3 + 1 = 4. Translating first would give (12, 6).
    EXPECT_DOUBLE_EQ(t.MapX(1, 1), 7);
    EXPECT_DOUBLE_EQ(t.MapY(1, 1), 4);
    t.Rotate(std::numbers::pi / 2); // (7, 4) -> (4, -7)
    EXPECT_NEAR(t.MapX(1, 1), 4, 1e-12);
    EXPECT_NEAR(t.MapY(1, 1), -7, 1e-12);

    Transform2D inverse;
    ASSERT_TRUE(t.Inverted(inverse));
    // A true inverse cancels in either order of multiplication, so this checks the inversion
    // without depending on which factor is applied first. The tolerance absorbs rounding from the
    // sine and cosine.
    const Transform2D round = inverse * t;
    EXPECT_NEAR(round.MapX(3, -2), 3, 1e-12);
    EXPECT_NEAR(round.MapY(3, -2), -2, 1e-12);
    t.LoadIdentity();
    EXPECT_DOUBLE_EQ(t.MapX(3, 4), 3);
    // A zero scale squeezes all x values together, so no matrix can undo it and Inverted reports
    // failure.
    t.Scale(0, 1);
    EXPECT_FALSE(t.Inverted(inverse));
}

TEST(GraphicsImage, SingularTransformDrawsNothing)
{
    const MemoryImage image = PatternImage(4, 4);
    MemoryImage target(10, 10);
    Graphics g(target);
    // The image is flattened to zero width and covers no area. Both transformed draws have to
    // accept that without painting anything.
    Transform2D flat;
    flat.Scale(0, 1);
    g.DrawImageTransformed(&image, flat, 5, 5);
    g.DrawImageTransformedSmooth(&image, flat, 5, 5);
    EXPECT_TRUE(IsBlank(target));
}

TEST(GraphicsImage, ExtremeTransformsStayInsideTheTarget)
{
    const MemoryImage image = PatternImage(6, 6);
    // Each row is scale x, scale y and turn. They mix vanishing, enormous, negative and non-finite
    // values, alone and combined.
    const double values[][3] = {{1e-12, 1, 0},   {1, 1e-15, 0.3},     {1e9, 1e9, 0},    {1e7, 1, 1.0},
                                {-3, 2, 0.1},    {NAN, 1, 0},         {1, 1, INFINITY}, {2, 2, NAN},
                                {1e-6, 1e-6, 2}, {-1e-300, 1e300, 0}, {1, -1, 1e30}};
    for (const auto& [sx, sy, turn] : values) {
        MemoryImage target(40, 40);
        Graphics g(target);
        g.Set3DEnabled(true);
        Transform2D t;
        t.Scale(sx, sy);
        t.Rotate(turn);
        g.DrawImageTransformed(&image, t, 20, 20);
        g.DrawImageTransformedSmooth(&image, t, 20.5f, 19.25f, Rect(1, 1, 4, 4));
        g.SetTintImages(true);
        g.SetBlendMode(1);
        g.SetColor(Color(10, 200, 30, 128));
        // The position lies outside the 40 x 40 target, so an enlarged image may reach in from
        // beyond the edge, here with tint and additive blending on.
        g.DrawImageTransformed(&image, t, -5, 45);
        g.DrawRotatedImage(&image, 1e8f, -1e8f, turn);
    }
    MemoryImage target(40, 40);
    Graphics g(target);
    g.DrawImageStretched(&image, 0, 0, 40000000, 3);
    // The right edge lies at 100000000, so the rectangle does cross the target, while its left
    // edge is two billion pixels away. Products of such sizes do not fit in 32 bits.
    g.DrawImage(&image, Rect(-2000000000, 0, 2100000000, 10), Rect(0, 0, 6, 6));
    // The x position is above the largest 32-bit int, 2147483647, so it cannot be converted to one
    // before it is checked.
    g.DrawImageAtFloat(&image, 3e9f, 5.5f);
    // No pixels are compared here: the test passes once all the calls have returned, whatever they
    // painted.
    SUCCEED();
}

TEST(GraphicsImage, PremultipliedStorageRoundTripsStraightColours)
{
    MemoryImage image(1, 1);
    image.SetPixel(0, 0, Color(255, 128, 0, 128));
    // Channels are stored multiplied by alpha, in the order alpha, red, green, blue: 255 * 128 /
    // 255 is 0x80 and 128 * 128 / 255 rounds to 0x40. Reading divides again, and 64 * 255 / 128 =
    // 127.5 rounds back to 128.
    EXPECT_EQ(image.GetBits()[0], 0x80804000u);
    EXPECT_EQ(image.GetPixel(0, 0), Color(255, 128, 0, 128));
    // Channels outside 0..255 are accepted. With alpha 0 the product is zero, so the colour is not
    // kept and reads back as all zeros.
    image.SetPixel(0, 0, Color(300, -5, 10, 0));
    EXPECT_EQ(image.GetPixel(0, 0), Color(0, 0, 0, 0));
    // Reading outside the 1 x 1 image gives transparent black.
    EXPECT_EQ(image.GetPixel(5, 5), Color(0, 0, 0, 0));
    EXPECT_TRUE(image.ConvertToPalette());
}

} // namespace
} // namespace Sexy
