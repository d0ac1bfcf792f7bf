#include "battlefield/SpriteCaches.h"

#include "framework/Graphics.h"

#include <gtest/gtest.h>

using namespace Sexy;

namespace {

// Three cels of 10 x 8 with a different pattern in each, some pixels half transparent.
MemoryImage MakeStrip()
{
    MemoryImage strip(30, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 30; ++x)
            strip.SetPixel(x, y,
                           Color((x * 37) % 256, (y * 53) % 256, (x * y * 11) % 256, (x + y) % 3 == 0 ? 128 : 255));
    return strip;
}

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

} // namespace

// A cel of a cached strip, blitted, must look exactly like the cel scaled and mirrored on the spot.
TEST(SpriteStripCache, CachedCelsDrawLikeTheScaledAndMirroredCel)
{
    const MemoryImage strip = MakeStrip();
    SpriteStripCache cache;
    const struct {
        int width, height;
        bool mirrored, smooth;
    } cases[] = {{10, 8, false, true}, {10, 8, true, true}, {7, 6, false, true},
                 {7, 6, true, true},   {5, 4, true, false}, {20, 16, false, true}};
    for (const auto& c : cases) {
        const MemoryImage& cached = cache.Get(strip, 3, c.width, c.height, c.mirrored, c.smooth);
        EXPECT_EQ(cached.GetWidth(), 3 * c.width);
        for (int cel = 0; cel < 3; ++cel) {
            MemoryImage direct(40, 30);
            MemoryImage viaCache(40, 30);
            Graphics g1(direct);
            g1.Set3DEnabled(c.smooth);
            g1.DrawImageMirror(&strip, Rect(5, 4, c.width, c.height), Rect(cel * 10, 0, 10, 8), c.mirrored);
            Graphics g2(viaCache);
            g2.Set3DEnabled(c.smooth);
            g2.DrawImage(&cached, 5, 4, Rect(cel * c.width, 0, c.width, c.height));
            EXPECT_TRUE(SamePixels(direct, viaCache))
                << c.width << "x" << c.height << (c.mirrored ? " mirrored" : "") << " cel " << cel;
        }
    }
    EXPECT_EQ(&cache.Get(strip, 3, 10, 8, false, true), &strip) << "nothing to change: the strip itself";
    EXPECT_EQ(&cache.Get(strip, 3, 7, 6, true, true), &cache.Get(strip, 3, 7, 6, true, true)) << "made once";
}

TEST(ShadowCache, AShadowIsScaledOnceForEachSize)
{
    MemoryImage shade(16, 16);
    shade.Clear(Color(0, 0, 0, 100));
    ShadowCache cache;
    const MemoryImage* small = cache.Get(&shade, 14.0f, 14.0f, true);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetWidth(), 16);
    EXPECT_EQ(cache.Get(&shade, 14.0f, 14.0f, true), small);
    EXPECT_NE(cache.Get(&shade, 28.0f, 14.0f, true), small);
    EXPECT_EQ(small->GetPixel(8, 8).a, 100) << "the middle keeps the shade's own alpha";
    EXPECT_EQ(small->GetPixel(0, 0).a, 0) << "the fringe stays clear";
    EXPECT_EQ(cache.Get(nullptr, 14.0f, 14.0f, true), nullptr);
}
