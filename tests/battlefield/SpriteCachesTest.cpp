/*
 * Checks that pictures prepared once by a sprite or shadow cache show the same pixels as the
 * source drawn directly. The drawing tests paint two equal frames, one straight from the source
 * through Graphics and one through the cached copy, and compare them with SamePixels. Reuse is
 * tested by comparing the addresses the caches return, so a cache must keep handing out the same
 * object for the same request. The filter asked of a cache has to match the one set on the direct
 * drawing, or the frames would differ for that reason alone.
 */
#include "battlefield/SpriteCaches.h"

#include "framework/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Sexy;

namespace {

// Three cels of 10 x 8 with a different pattern in each, some pixels half transparent.
MemoryImage MakeStrip()
{
    MemoryImage strip(30, 8);
    // The factors make neighbouring pixels differ, so a shifted or flipped cel shows up. Pixel (4,
    // 2) gets red 148, green 106, blue 88 and, as 4 + 2 divides by 3, alpha 128.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 30; ++x)
            strip.SetPixel(x, y,
                           Color((x * 37) % 256, (y * 53) % 256, (x * y * 11) % 256, (x + y) % 3 == 0 ? 128 : 255));
    return strip;
}

// Compares colour and alpha exactly, with no tolerance. The loops run over the size of `a`, so `b`
// must be at least as large; the tests pass frames of equal size.
bool SamePixels(const MemoryImage& a, const MemoryImage& b)
{
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
                return false;
        }
    return true;
}

// A dark shade fading out from its middle, filling the rows from `top` down.
MemoryImage SoftEllipse(int width, int height, int top, int alpha)
{
    MemoryImage shade(width, height);
    const double rx = width / 2.0;
    const double ry = (height - top) / 2.0;
    for (int y = top; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The distance is taken from the pixel's centre, as a share of the radii: 0 in the
            // middle, 1 on the rim. For 32 x 16 with top 0 and alpha 160, pixel (16, 8) lies at
            // about 0.07 and gets alpha 148, while the corner (0, 0) lies at about 1.35 and is not
            // painted.
            const double d = std::hypot((x + 0.5 - rx) / rx, (y + 0.5 - top - ry) / ry);
            if (d < 1)
                shade.SetPixel(x, y, Color(0, 0, 0, static_cast<int>(alpha * (1 - d))));
        }
    return shade;
}

} // namespace

// A cel of a cached strip, blitted, must look exactly like the cel scaled and mirrored on the spot.
TEST(SpriteStripCache, CachedCelsDrawLikeTheScaledAndMirroredCel)
{
    const MemoryImage strip = MakeStrip();
    SpriteStripCache cache;
    // The size is that of one cel, not of the strip. The cases cover the cel's own size, shrinking
    // and doubling, the largest ending at (25, 20), well inside the 40 x 30 frames.
    const struct {
        int width, height;
        bool mirrored, smooth;
    } cases[] = {{10, 8, false, true}, {10, 8, true, true}, {7, 6, false, true},
                 {7, 6, true, true},   {5, 4, true, false}, {20, 16, false, true}};
    for (const auto& c : cases) {
        const TrimmedStrip& cached = cache.Get(strip, 3, c.width, c.height, c.mirrored, c.smooth);
        EXPECT_EQ(cached.image->GetWidth(), c.width);
        EXPECT_EQ(cached.image->GetHeight(), 3 * c.height) << "the cels one under the other";
        for (int cel = 0; cel < 3; ++cel) {
            MemoryImage direct(40, 30);
            MemoryImage viaCache(40, 30);
            Graphics g1(direct);
            g1.Set3DEnabled(c.smooth);
            g1.DrawImageMirror(&strip, Rect(5, 4, c.width, c.height), Rect(cel * 10, 0, 10, 8), c.mirrored);
            Graphics g2(viaCache);
            g2.Set3DEnabled(c.smooth);
            cached.DrawCel(g2, cel, 5, 4);
            EXPECT_TRUE(SamePixels(direct, viaCache))
                << c.width << "x" << c.height << (c.mirrored ? " mirrored" : "") << " cel " << cel;
        }
    }
    // At 10 x 8 the cels keep their size, so there is nothing to filter and both requests may
    // share one entry.
    EXPECT_EQ(&cache.Get(strip, 3, 10, 8, false, true), &cache.Get(strip, 3, 10, 8, false, false))
        << "one copy of the strip as it is, smooth or not";
    EXPECT_EQ(&cache.Get(strip, 3, 7, 6, true, true), &cache.Get(strip, 3, 7, 6, true, true)) << "made once";
}

// Sprites with clear margins, as the monsters have: each cel blits only what shows, in the same
// place and with the same pixels as the whole cel scaled, mirrored or not, over or added.
TEST(SpriteStripCache, TrimmedCelsDrawOnlyWhatShowsAndLookTheSame)
{
    MemoryImage strip(48, 12);
    for (int cel = 0; cel < 3; ++cel)
        for (int y = 2 + cel; y < 9; ++y)
            for (int x = 3; x < 12 - cel * 2; ++x)
                strip.SetPixel(cel * 16 + x, y, Color(40 * cel + 20, x * 20, y * 25, (x + y) % 4 == 0 ? 90 : 255));
    SpriteStripCache cache;
    const struct {
        int width, height;
        bool mirrored, smooth, additive;
    } cases[] = {{16, 12, false, false, false},
                 {16, 12, true, true, false},
                 {11, 9, false, true, true},
                 {11, 9, true, false, false},
                 {23, 17, true, true, true}};
    for (const auto& c : cases) {
        const TrimmedStrip& cached = cache.Get(strip, 3, c.width, c.height, c.mirrored, c.smooth);
        for (int cel = 0; cel < 3; ++cel) {
            const Rect& shown = cached.shown[static_cast<std::size_t>(cel)];
            EXPECT_LT(shown.width * shown.height, c.width * c.height) << "cel " << cel << " is trimmed";
            MemoryImage direct(40, 30);
            // With a coloured background, blending and adding give different results, and a margin
            // that is skipped must leave it as it was. The second frame is copied only after the
            // clearing so that both start equal.
            direct.Clear(Color(30, 60, 90));
            MemoryImage viaCache = direct;
            Graphics g1(direct);
            g1.Set3DEnabled(c.smooth);
            g1.SetBlendMode(c.additive ? 1 : 0);
            g1.DrawImageMirror(&strip, Rect(6, 7, c.width, c.height), Rect(cel * 16, 0, 16, 12), c.mirrored);
            Graphics g2(viaCache);
            g2.Set3DEnabled(c.smooth);
            g2.SetBlendMode(c.additive ? 1 : 0);
            cached.DrawCel(g2, cel, 6, 7);
            EXPECT_TRUE(SamePixels(direct, viaCache))
                << c.width << "x" << c.height << (c.mirrored ? " mirrored" : "") << " cel " << cel;
        }
    }
}

// The same strip object is asked for twice with the same arguments and only its pixels differ, so
// the cache can't go by the address and sizes alone. The second pixel widens the shown part to
// columns 2 to 7 and rows 2 to 4, which gives Rect(2, 2, 6, 3).
TEST(SpriteStripCache, AStripWhosePixelsChangeIsCutAfresh)
{
    MemoryImage strip(20, 5);
    strip.SetPixel(2, 2, gColorWhite);
    SpriteStripCache cache;
    EXPECT_EQ(cache.Get(strip, 2, 10, 5, false, false).shown[0], Rect(2, 2, 1, 1));
    strip.SetPixel(7, 4, gColorWhite);
    EXPECT_EQ(cache.Get(strip, 2, 10, 5, false, false).shown[0], Rect(2, 2, 6, 3));
}

TEST(ShadowCache, AShadowIsScaledOnceForEachSize)
{
    MemoryImage shade(16, 16);
    shade.Clear(Color(0, 0, 0, 100));
    ShadowCache cache;
    const TrimmedPicture* small = cache.Get(&shade, 14.0f, 14.0f, true);
    ASSERT_NE(small, nullptr);
    // The picture is larger than the 14 asked for: one clear pixel on each side makes 16, and the
    // shown part starts at 1.
    EXPECT_EQ(small->GetWidth(), 16);
    EXPECT_EQ(cache.Get(&shade, 14.0f, 14.0f, true), small);
    // Changing one dimension is enough for a new picture. `small` is still read below, so making
    // another size must not move or free the earlier one.
    EXPECT_NE(cache.Get(&shade, 28.0f, 14.0f, true), small);
    EXPECT_EQ(small->image->GetPixel(8, 8).a, 100) << "the middle keeps the shade's own alpha";
    EXPECT_EQ(small->image->GetPixel(0, 0).a, 0) << "the fringe stays clear";
    EXPECT_EQ(small->shown, Rect(1, 1, 14, 14)) << "only what shows is blitted";
    EXPECT_EQ(cache.Get(nullptr, 14.0f, 14.0f, true), nullptr);
}

// A soft round shade, trimmed and blitted, looks as the shade scaled on the spot.
TEST(ShadowCache, TrimmedShadowsDrawLikeTheWholeScaledShade)
{
    const MemoryImage shade = SoftEllipse(32, 16, 0, 160);
    ShadowCache cache;
    for (const bool smooth : {false, true})
        for (const float width : {9.1f, 17.5f, 33.0f}) {
            const TrimmedPicture* shadow = cache.Get(&shade, width, width / 2, smooth);
            ASSERT_NE(shadow, nullptr);
            EXPECT_LT(shadow->shown.width * shadow->shown.height, shadow->GetWidth() * shadow->GetHeight());
            MemoryImage whole(60, 40), trimmed(60, 40);
            whole.Clear(Color(90, 140, 60));
            trimmed.Clear(Color(90, 140, 60));
            Graphics g1(whole), g2(trimmed);
            // Only the direct drawing needs the switch; the cached shade was filtered when it was
            // made and is blitted at whole pixels.
            g1.Set3DEnabled(smooth);
            Transform2D scale;
            scale.Scale(width / 32, width / 2 / 16);
            // The transformed drawing is placed by its centre, the cached one by its top left
            // corner at (7, 5). Half the picture's size, fringe included, turns one into the
            // other.
            const float x = 7 + static_cast<float>(shadow->GetWidth()) / 2;
            const float y = 5 + static_cast<float>(shadow->GetHeight()) / 2;
            if (smooth)
                g1.DrawImageTransformedSmooth(&shade, scale, x, y);
            else
                g1.DrawImageTransformed(&shade, scale, x, y);
            shadow->Draw(g2, 7, 5);
            EXPECT_TRUE(SamePixels(whole, trimmed)) << width << (smooth ? " smooth" : "");
        }
}

// The knight's, the dragon's and the mini-game's shades: the shade stretched over a rectangle once,
// then blitted, looks as the shade stretched there on the spot, also where the frame cuts it off.
TEST(ShadowCache, StretchedShadesDrawLikeTheShadeStretchedOnTheSpot)
{
    const MemoryImage shade = SoftEllipse(32, 32, 16, 170);
    ShadowCache cache;
    // The third case loses 5 columns on the left. The fourth runs from (20, -11) to (76, 45) and
    // is cut at the top, right and bottom of the 60 x 40 frame.
    const struct {
        int width, height, x, y;
    } cases[] = {{22, 22, 7, 5}, {39, 28, 12, 3}, {14, 9, -5, 30}, {56, 56, 20, -11}, {1, 1, 3, 3}};
    for (const bool smooth : {false, true})
        for (const auto& c : cases) {
            const TrimmedPicture* shadow = cache.GetStretched(&shade, c.width, c.height, smooth);
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ(cache.GetStretched(&shade, c.width, c.height, smooth), shadow) << "made once";
            MemoryImage direct(60, 40);
            direct.Clear(Color(90, 140, 60));
            MemoryImage viaCache = direct;
            Graphics g1(direct), g2(viaCache);
            g1.Set3DEnabled(smooth);
            g2.Set3DEnabled(smooth);
            g1.DrawImage(&shade, Rect(c.x, c.y, c.width, c.height), Rect(0, 0, 32, 32));
            shadow->Draw(g2, c.x, c.y);
            EXPECT_TRUE(SamePixels(direct, viaCache)) << c.width << "x" << c.height << (smooth ? " smooth" : "");
        }
    EXPECT_NE(cache.GetStretched(&shade, 22, 22, true), cache.Get(&shade, 22.0f, 22.0f, true))
        << "a stretched shade is not the centred one of the same size";
    // An empty size gives no picture, just as a missing shade does, so callers must test the
    // result before drawing.
    EXPECT_EQ(cache.GetStretched(&shade, 0, 5, true), nullptr);
    EXPECT_EQ(cache.GetStretched(nullptr, 5, 5, true), nullptr);
}
