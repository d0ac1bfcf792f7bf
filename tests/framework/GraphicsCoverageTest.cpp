// Coverage (text) drawing against pixman's solid colour through an a8 mask, the way it was drawn
// before: the same bits for every width, clip, colour and blend mode.
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include "PixmanTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Sexy {
namespace {

TEST(GraphicsCoverage, MasksPaintAsPixmanPaintsThem)
{
    // The fixed seed repeats the same rounds from run to run, so a reported round number can be
    // reproduced.
    std::mt19937 random(4242);
    const auto channel = [&] { return static_cast<int>(random() % 256); };
    int rounds = 0;
    for (; rounds < 400; ++rounds) {
        const int w = 1 + static_cast<int>(random() % 23), h = 1 + static_cast<int>(random() % 9);
        // Pixman takes strides in whole 32-bit units, so each row is padded to a multiple of four
        // bytes: a width of 5 gives 8.
        const int stride = (w + 3) & ~3;
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(stride) * h);
        for (std::uint8_t& c : coverage) {
            // Empty and full coverage each get about a third of the bytes, so those extremes are
            // met as often as the values between.
            const int kind = static_cast<int>(random() % 3);
            c = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : channel());
        }
        MemoryImage ours(32, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                ours.SetPixel(x, y, Color(channel(), channel(), channel(), random() % 2 ? 255 : channel()));
        // Copied before anything is drawn, so both renderers blend over identical pixels.
        MemoryImage reference = ours;
        const Color colour(channel(), channel(), channel(), random() % 2 ? 255 : channel());
        const bool additive = random() % 3 == 0;
        // The origin ranges over -6..23 and -4..9, so masks also hang over the edges of the clip,
        // which itself stays inside the 32 x 16 target.
        const int x = static_cast<int>(random() % 30) - 6, y = static_cast<int>(random() % 14) - 4;
        const Rect clip(static_cast<int>(random() % 8), static_cast<int>(random() % 4), 24, 12);

        Graphics g(ours);
        g.SetClipRect(clip);
        g.SetBlendMode(additive ? 1 : 0);
        g.DrawCoverage({coverage.data(), w, h, stride}, x, y, colour);

        const std::uint32_t argb = PremultipliedArgb(colour);
        const pixman_color_t c = PixmanColor(argb);
        const PixmanImage solid(pixman_image_create_solid_fill(&c));
        const PixmanImage mask(
            pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<std::uint32_t*>(coverage.data()), stride));
        const PixmanImage dest(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, 32, 16, reference.GetBits(), reference.GetWidth() * 4));
        // Pixman gets just the visible part. With x = -6 and a clip starting at 2, area.x is 2 and
        // reading starts at mask column 8.
        const Rect area = Rect(x, y, w, h).Intersection(clip);
        if (!area.IsEmpty())
            pixman_image_composite32(additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, solid.get(), mask.get(), dest.get(), 0,
                                     0, area.x - x, area.y - y, area.x, area.y, area.width, area.height);

        int differing = 0;
        // The stored premultiplied words are compared directly, so no conversion back to straight
        // colour can round a difference away.
        for (int i = 0; i < 32 * 16; ++i)
            differing += ours.GetBits()[i] != reference.GetBits()[i];
        ASSERT_EQ(differing, 0) << "round " << rounds << ": " << w << "x" << h << " at " << x << "," << y
                                << (additive ? ", additive" : "") << ", colour alpha " << colour.a;
    }
    EXPECT_EQ(rounds, 400);
}

} // namespace
} // namespace Sexy
