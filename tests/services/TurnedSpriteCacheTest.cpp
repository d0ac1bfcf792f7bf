#include "services/TurnedSpriteCache.h"

#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Transform2D.h"
#include "services/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Sexy {
namespace {

constexpr double kPi = std::numbers::pi;

// A soft blob with a coloured, uneven rim, so that a wrong turn or shift shows.
MemoryImage Blob(int w, int h)
{
    MemoryImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2;
            const int alpha = static_cast<int>(255 * std::clamp(1.3 - d, 0.0, 1.0));
            image.SetPixel(x, y, Color(255, 40 + 200 * x / w, 255 - 100 * y / h, alpha));
        }
    return image;
}

MemoryImage Background()
{
    MemoryImage frame(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            frame.SetPixel(x, y, Color(x * 4, y * 4, 90, 128 + (x + y) % 128));
    return frame;
}

// The largest difference of any stored (premultiplied) channel between two frames.
int Worst(const MemoryImage& a, const MemoryImage& b)
{
    int worst = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int p = static_cast<int>(a.GetBits()[i] >> shift & 0xff);
            const int q = static_cast<int>(b.GetBits()[i] >> shift & 0xff);
            worst = std::max(worst, std::abs(p - q));
        }
    return worst;
}

void Prepare(Graphics& g, bool smooth, bool additive, const Color& tint)
{
    g.Set3DEnabled(smooth);
    g.SetBlendMode(additive ? 1 : 0);
    g.SetTintImages(true);
    g.SetColor(tint);
}

// Particles whose angle, size and position fall on the cache's steps draw as the transformed
// draw does, but for a level of rounding where a bilinear weight lands on a boundary.
TEST(TurnedSpriteCache, TurnedParticlesOnTheStepsDrawAsTheTransformedDraw)
{
    TurnedSpriteCache& cache = TurnedSpriteCache::ForThisThread();
    const struct {
        int w, h;
        double radians;
        float size;
    } cases[] = {
        {16, 16, 0, 1.0f},           {16, 16, kPi / 4, 1.0f}, {16, 16, 3 * kPi / 4, 0.75f}, {16, 16, -kPi / 2, 0.5f},
        {16, 16, 9 * kPi / 4, 1.5f}, {15, 9, kPi, 1.0f},      {15, 9, kPi / 4, 2.0f / 3},   {15, 9, 0, 1.0f},
        {7, 12, -3 * kPi / 4, 1.25f}};
    const Color tints[] = {Color(255, 255, 255, 255), Color(255, 120, 40, 200), Color(90, 255, 180, 70)};
    for (const auto& c : cases) {
        const MemoryImage image = Blob(c.w, c.h);
        // On a pixel corner along even sides, on a pixel centre along odd ones.
        const float x = 30 + (c.w % 2 ? 0.5f : 0.0f), y = 31 + (c.h % 2 ? 0.5f : 0.0f);
        for (const bool smooth : {false, true})
            for (const bool additive : {false, true})
                for (const Color& tint : tints) {
                    MemoryImage direct = Background(), cached = Background();
                    Graphics g1(direct), g2(cached);
                    Prepare(g1, smooth, additive, tint);
                    Prepare(g2, smooth, additive, tint);
                    Transform2D t;
                    t.Rotate(c.radians);
                    t.Scale(c.size, c.size);
                    if (smooth)
                        g1.DrawImageTransformedSmooth(&image, t, x, y);
                    else
                        g1.DrawImageTransformed(&image, t, x, y);
                    cache.DrawTurned(g2, image, c.radians, c.size, x, y, smooth);
                    EXPECT_LE(Worst(direct, cached), 1)
                        << c.w << "x" << c.h << " turned " << c.radians << " size " << c.size
                        << (smooth ? " smooth" : "") << (additive ? " additive" : "") << " tint alpha " << tint.a;
                }
    }
}

// Between the steps the picture lands within rounding of where the transformed draw puts it.
TEST(TurnedSpriteCache, ParticlesBetweenTheStepsLandWithinHalfAPixel)
{
    TurnedSpriteCache& cache = TurnedSpriteCache::ForThisThread();
    MemoryImage image(16, 16);
    image.Clear(gColorWhite);
    const auto bounds = [](const MemoryImage& frame) {
        int left = 64, right = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (frame.GetPixel(x, y).a > 127) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair(left, right);
    };
    for (const float x : {30.2f, 30.5f, 30.8f})
        for (const double radians : {0.01, 0.3, 1.0}) {
            MemoryImage direct(64, 64), cached(64, 64);
            Graphics g1(direct), g2(cached);
            Transform2D t;
            t.Rotate(radians);
            t.Scale(0.93, 0.93);
            g1.DrawImageTransformed(&image, t, x, 32);
            cache.DrawTurned(g2, image, radians, 0.93f, x, 32, false);
            const auto [l1, r1] = bounds(direct);
            const auto [l2, r2] = bounds(cached);
            EXPECT_LE(std::abs(l1 - l2), 1) << x << " " << radians;
            EXPECT_LE(std::abs(r1 - r2), 1) << x << " " << radians;
        }
}

TEST(TurnedSpriteCache, StretchedParticlesDrawAsTheStretchedDraw)
{
    TurnedSpriteCache& cache = TurnedSpriteCache::ForThisThread();
    const MemoryImage image = Blob(16, 16);
    for (const bool smooth : {false, true})
        for (const int w : {3, 8, 16, 23}) {
            MemoryImage direct = Background(), cached = Background();
            Graphics g1(direct), g2(cached);
            Prepare(g1, smooth, true, Color(200, 255, 100, 180));
            Prepare(g2, smooth, true, Color(200, 255, 100, 180));
            g1.DrawImageStretched(&image, 20, 17, w, w * 3 / 4);
            cache.DrawStretched(g2, image, 20, 17, w, w * 3 / 4);
            EXPECT_EQ(Worst(direct, cached), 0) << w << (smooth ? " smooth" : "");
        }
}

TEST(TurnedSpriteCache, APictureWhosePixelsChangeIsTurnedAfresh)
{
    TurnedSpriteCache& cache = TurnedSpriteCache::ForThisThread();
    MemoryImage image(4, 4);
    image.Clear(Color(255, 0, 0));
    MemoryImage frame(16, 16);
    Graphics g(frame);
    cache.DrawTurned(g, image, 0, 1, 8, 8, false);
    EXPECT_EQ(frame.GetPixel(8, 8), Color(255, 0, 0));
    image.Clear(Color(0, 0, 255));
    cache.DrawTurned(g, image, 0, 1, 8, 8, false);
    EXPECT_EQ(frame.GetPixel(8, 8), Color(0, 0, 255));
}

TEST(TurnedSpriteCache, LargeAndDegenerateParticles)
{
    TurnedSpriteCache& cache = TurnedSpriteCache::ForThisThread();
    MemoryImage image(4, 4);
    image.Clear(gColorWhite);
    MemoryImage frame(64, 64);
    Graphics g(frame);
    cache.DrawTurned(g, image, 0, 0, 30, 30, true);
    cache.DrawTurned(g, image, NAN, 1, 30, 30, true);
    cache.DrawTurned(g, image, 0, INFINITY, 30, 30, true);
    cache.DrawTurned(g, image, 0, 1, 1e30f, 30, true);
    EXPECT_EQ(frame.GetPixel(30, 30).a, 0) << "nothing drawn";
    // Larger than the cache keeps: drawn directly, the same.
    cache.DrawTurned(g, image, 0.5, 300, 32, 32, false);
    EXPECT_EQ(frame.GetPixel(0, 0), gColorWhite);
    EXPECT_EQ(TurnedSpriteCache::AngleSteps(0.1), 8);
    EXPECT_EQ(TurnedSpriteCache::AngleSteps(11.3) % 8, 0);
}

// Many more steps than the atlas holds at once: the cache starts over and keeps drawing right.
TEST(TurnedSpriteCache, AFullCacheStartsOver)
{
    TurnedSpriteCache& cache = TurnedSpriteCache::ForThisThread();
    const MemoryImage image = Blob(24, 24);
    MemoryImage frame(64, 64);
    Graphics g(frame);
    for (int i = 0; i < 6000; ++i)
        cache.DrawTurned(g, image, i * 0.001, 1.0f + static_cast<float>(i % 40) / 48, 32, 32, i % 2 == 0);
    MemoryImage direct = Background(), cached = Background();
    Graphics g1(direct), g2(cached);
    Transform2D t;
    t.Rotate(kPi / 4);
    g1.DrawImageTransformedSmooth(&image, t, 32, 32);
    cache.DrawTurned(g2, image, kPi / 4, 1, 32, 32, true);
    EXPECT_LE(Worst(direct, cached), 1);
}

// The emitter draws its particles through the cache, as the transformed draw would.
TEST(TurnedSpriteCache, EmitterParticlesDrawAsTransformed)
{
    const MemoryImage image = Blob(16, 16);
    ParticleEmitter emitter(ParticleDefinition{}, const_cast<MemoryImage*>(&image));
    Particle& p = emitter.particles[0];
    p.x = 20;
    p.y = 24;
    p.size = 0.75f;
    p.spin = static_cast<float>(kPi / 4);
    p.age = 2;
    p.red = 1;
    p.green = 0.5f;
    p.blue = 0.25f;
    p.alpha = 1;
    p.life = 10;
    emitter.particleCount = 1;
    for (const bool smooth : {false, true}) {
        MemoryImage viaEmitter = Background(), direct = Background();
        Graphics g1(viaEmitter), g2(direct);
        g1.Set3DEnabled(smooth);
        emitter.Draw(g1);
        Prepare(g2, smooth, false, Color(255, 127, 63, 255));
        Transform2D t;
        t.Rotate(static_cast<double>(p.spin) * p.age);
        t.Scale(p.size, p.size);
        if (smooth)
            g2.DrawImageTransformedSmooth(&image, t, p.x, p.y);
        else
            g2.DrawImageTransformed(&image, t, p.x, p.y);
        EXPECT_LE(Worst(viaEmitter, direct), 1) << smooth;
    }
}

} // namespace
} // namespace Sexy
