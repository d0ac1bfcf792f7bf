// Our own transformed-sprite blitter against pixman's general transformed path, the reference it
// replaces for speed: both must agree on random rotations, scales and mirrors at sub-pixel
// positions, with either filter, blend mode and tint.
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include "PixmanTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace Sexy {
namespace {

// Draws `sprite` transformed about its centre onto (x, y) with pixman alone.
void ReferenceDraw(MemoryImage& target, MemoryImage& sprite, const Transform2D& t, double x, double y, bool bilinear,
                   bool additive, const Color* tint)
{
    // Declared outside the `if` because `source` may end up wrapping these pixels, which then have
    // to live until the final composite.
    MemoryImage tinted(sprite.GetWidth(), sprite.GetHeight());
    PixmanImage source = WrapForPixman(sprite);
    if (tint != nullptr) {
        const pixman_color_t c = PixmanColor(PremultipliedArgb(*tint));
        const PixmanImage mask(pixman_image_create_solid_fill(&c));
        pixman_image_set_component_alpha(mask.get(), 1);
        PixmanImage scratch = WrapForPixman(tinted);
        // The tint goes onto the sprite's own pixels before any filtering, so bilinear sampling
        // then mixes already rounded colours.
        pixman_image_composite32(PIXMAN_OP_SRC, source.get(), mask.get(), scratch.get(), 0, 0, 0, 0, 0, 0,
                                 sprite.GetWidth(), sprite.GetHeight());
        source = std::move(scratch);
    }
    // Moves the sprite's centre to the origin, applies `t`, then moves the centre to (x, y). For a
    // 10x6 sprite doubled at (30, 20), corner (0, 0) goes to (-5, -3), then (-10, -6), then (20,
    // 14).
    Transform2D toDest;
    toDest.Translate(-sprite.GetWidth() / 2.0, -sprite.GetHeight() / 2.0);
    toDest = t * toDest;
    toDest.Translate(x, y);
    // Pixman asks for the map from destination to source, hence the inverse. A failed ASSERT
    // leaves only this function, and the caller would go on to compare an undrawn reference.
    Transform2D inv;
    ASSERT_TRUE(toDest.Inverted(inv));
    pixman_transform_t m;
    pixman_transform_init_identity(&m);
    // Entries become 16.16 fixed point, each off by less than 1/65536. Across 64 pixels that can
    // shift a sample by about 1/1024 of a source pixel per term. The bottom row stays as the
    // identity set it.
    m.matrix[0][0] = pixman_double_to_fixed(inv.m00);
    m.matrix[0][1] = pixman_double_to_fixed(inv.m01);
    m.matrix[0][2] = pixman_double_to_fixed(inv.m02);
    m.matrix[1][0] = pixman_double_to_fixed(inv.m10);
    m.matrix[1][1] = pixman_double_to_fixed(inv.m11);
    m.matrix[1][2] = pixman_double_to_fixed(inv.m12);
    pixman_image_set_transform(source.get(), &m);
    pixman_image_set_filter(source.get(), bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Outside the sprite pixman reads transparent pixels, so bilinear edges fade out and the rest
    // of the target keeps its background, although the composite covers all of it.
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_NONE);
    const PixmanImage dest = WrapForPixman(target);
    pixman_image_composite32(additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, source.get(), nullptr, dest.get(), 0, 0, 0, 0,
                             0, 0, target.GetWidth(), target.GetHeight());
}

TEST(GraphicsTransformReference, AgreesWithPixmanOnRandomTransforms)
{
    std::mt19937 random(20261221);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto channel = [&] { return static_cast<int>(random() % 256); };
    int compared = 0, close = 0, worst = 0;
    for (int round = 0; round < 120; ++round) {
        const int w = 3 + static_cast<int>(random() % 20), h = 3 + static_cast<int>(random() % 20);
        MemoryImage sprite(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sprite.SetPixel(x, y, Color(channel(), channel(), channel(), random() % 3 ? 255 : channel()));
        MemoryImage ours(64, 64), reference(64, 64);
        const Color background(channel(), channel(), channel());
        ours.Clear(background);
        reference.Clear(background);

        Transform2D t;
        // One round in four mirrors horizontally through a negative scale. No scale comes near
        // zero, so the transform can be inverted.
        t.Scale(uniform(0.3, 2.5) * (random() % 4 ? 1 : -1), uniform(0.3, 2.5));
        if (round % 3 != 0) // every third round scales only, which has a path of its own
            t.Rotate(uniform(-7, 7));
        // The centre stays 10 pixels inside the frame, but a sprite can grow to 22 * 2.5 = 55
        // pixels wide, so some overhang the edges.
        const double x = uniform(10, 54), y = uniform(10, 54);
        const bool bilinear = random() % 2;
        const bool additive = random() % 3 == 0;
        const bool tinted = random() % 3 == 0;
        // Alpha runs from 128 to 255, so a tinted sprite never fades to nearly nothing.
        const Color tint(channel(), channel(), channel(), 128 + channel() / 2);

        Graphics g(ours);
        g.Set3DEnabled(bilinear);
        g.SetBlendMode(additive ? 1 : 0);
        g.SetTintImages(tinted);
        g.SetColor(tint);
        g.DrawImageTransformed(&sprite, t, static_cast<float>(x), static_cast<float>(y));
        // Both draws get the position rounded to float; passing the doubles here would compare
        // slightly different places.
        ReferenceDraw(reference, sprite, t, static_cast<float>(x), static_cast<float>(y), bilinear, additive,
                      tinted ? &tint : nullptr);

        for (int py = 0; py < 64; ++py)
            for (int px = 0; px < 64; ++px) {
                const Color a = ours.GetPixel(px, py), b = reference.GetPixel(px, py);
                // The largest difference in any one channel, alpha included.
                const int d =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                ++compared;
                close += d <= 4;
                // Nearest sampling is left out because choosing the neighbouring source pixel can
                // change a channel by up to 255.
                if (bilinear)
                    worst = std::max(worst, d);
            }
    }
    // Bilinear weights differ in their last bit; nearest sampling differs only where a pixel
    // centre falls within rounding of a source pixel's edge.
    EXPECT_LE(worst, 4);
    // 120 rounds of 64 * 64 pixels make 491520 comparisons, so at most 491 may differ by more than
    // 4.
    EXPECT_GE(close, compared - compared / 1000) << close << " of " << compared;
}

} // namespace
} // namespace Sexy
