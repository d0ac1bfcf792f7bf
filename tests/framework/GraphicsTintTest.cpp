// Pictures placed on whole pixels against pixman's own source-over and add, and tinted draws on
// every path against the way tinting always worked: the untinted samples multiplied channel by
// channel by the tint in pixman (a solid component-alpha mask), then laid over or added onto
// the picture. Both must give the same bits.
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include "PixmanTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace Sexy {
namespace {

// `samples` tinted by pixman, then laid over or added onto `target`.
void TintAndCombine(MemoryImage& target, MemoryImage& samples, const Color& tint, bool additive)
{
    const std::uint32_t argb = PremultipliedArgb(tint);
    const pixman_color_t c = PixmanColor(argb);
    const PixmanImage mask(pixman_image_create_solid_fill(&c));
    // With component alpha each channel of the source is multiplied by the same channel of the
    // mask. Without it pixman would use the mask's alpha alone and the tint's colour would be
    // lost.
    pixman_image_set_component_alpha(mask.get(), 1);
    // The product is stored in a picture of its own before it is combined, so it is rounded to 8
    // bits per channel first. Tinted draws have to round at the same point to match bit for bit.
    MemoryImage tinted(samples.GetWidth(), samples.GetHeight());
    const PixmanImage source = WrapForPixman(samples);
    const PixmanImage scratch = WrapForPixman(tinted);
    pixman_image_composite32(PIXMAN_OP_SRC, source.get(), mask.get(), scratch.get(), 0, 0, 0, 0, 0, 0,
                             samples.GetWidth(), samples.GetHeight());
    const PixmanImage dest = WrapForPixman(target);
    // The area is the target's size and starts at (0, 0) in both pictures, so `samples` is
    // expected to be as large as `target`, as it is in the test below.
    pixman_image_composite32(additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, scratch.get(), nullptr, dest.get(), 0, 0, 0, 0,
                             0, 0, target.GetWidth(), target.GetHeight());
}

MemoryImage RandomPicture(std::mt19937& random, int w, int h, bool opaqueBackground)
{
    MemoryImage image(w, h);
    const auto channel = [&] { return static_cast<int>(random() % 256); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A quarter of the pixels are opaque, a quarter fully transparent and the rest have
            // random alpha, so the extremes turn up far more often than uniform alpha would give.
            // With `opaqueBackground` set, alpha is 255 throughout.
            const int kind = static_cast<int>(random() % 4);
            const int alpha = opaqueBackground || kind == 0 ? 255 : kind == 1 ? 0 : channel();
            image.SetPixel(x, y, Color(channel(), channel(), channel(), alpha));
        }
    return image;
}

// One way of drawing a sprite. The test passes `smooth` to Set3DEnabled before calling `draw`, and
// `name` appears only in failure messages.
struct DrawPath {
    const char* name;
    bool smooth;
    std::function<void(Graphics&, const MemoryImage&)> draw;
};

const DrawPath kPaths[] = {
    {"whole pixels", false, [](Graphics& g, const MemoryImage& s) { g.DrawImage(&s, 7, 5); }},
    {"whole pixels, clipped part", false,
     [](Graphics& g, const MemoryImage& s) {
         // The part would cover x 4 to 18 and y 3 to 13. The clip starts at (10, 8), so 6 columns
         // and 5 rows are cut off and the first visible pixel comes from (9, 7) in the sprite.
         g.ClipRect(10, 8, 30, 20);
         g.DrawImage(&s, 4, 3, Rect(3, 2, 15, 11));
     }},
    {"cel of a grid", false, [](Graphics& g, const MemoryImage& s) { g.DrawImageFrame(&s, 20, 9, 1); }},
    {"tiled box", false, [](Graphics& g, const MemoryImage& s) { g.DrawImageBox(&s, Rect(3, 4, 50, 37)); }},
    {"mirrored", false, [](Graphics& g, const MemoryImage& s) { g.DrawImageMirror(&s, 9, 6, Rect(0, 0, 18, 14)); }},
    {"stretched nearest", false, [](Graphics& g, const MemoryImage& s) { g.DrawImageStretched(&s, 2, 3, 41, 29); }},
    {"stretched bilinear", true, [](Graphics& g, const MemoryImage& s) { g.DrawImageStretched(&s, 2, 3, 41, 29); }},
    {"sub-pixel position", false, [](Graphics& g, const MemoryImage& s) { g.DrawImageAtFloat(&s, 9.3f, 6.7f); }},
    {"rotated nearest", false, [](Graphics& g, const MemoryImage& s) { g.DrawRotatedImage(&s, 14, 10, 0.7); }},
    {"rotated bilinear", true, [](Graphics& g, const MemoryImage& s) { g.DrawRotatedImage(&s, 14, 10, -2.1); }},
    {"transformed bilinear", true,
     [](Graphics& g, const MemoryImage& s) {
         // A turn with unequal scales at a fractional position, so neither whole-pixel placement
         // nor a plain stretch could produce the result.
         Transform2D t;
         t.Rotate(0.3);
         t.Scale(1.7, 0.8);
         g.DrawImageTransformed(&s, t, 31.4f, 27.2f);
     }},
};

void ExpectSameBits(const MemoryImage& a, const MemoryImage& b, const std::string& what)
{
    // Counts every differing pixel but prints only the first three, which keeps a wholly wrong
    // picture from flooding the log. The total is checked at the end.
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const std::uint32_t p = a.GetBits()[y * a.GetWidth() + x];
            const std::uint32_t q = b.GetBits()[y * b.GetWidth() + x];
            if (p != q && differing++ < 3)
                ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << p << " against " << q;
        }
    EXPECT_EQ(differing, 0) << what;
}

TEST(GraphicsTint, PlacedPicturesCombineAsPixmanCombinesThem)
{
    std::mt19937 random(31);
    for (int round = 0; round < 300; ++round) {
        MemoryImage sprite = RandomPicture(random, 1 + static_cast<int>(random() % 40),
                                           1 + static_cast<int>(random() % 30), random() % 4 == 0);
        const MemoryImage background = RandomPicture(random, 48, 40, random() % 2 == 0);
        const bool additive = random() % 2 == 0;
        // The part has the sprite's full size but may start up to 7 pixels in, so it often
        // overhangs the right and bottom edges. For a very small sprite it can miss the picture
        // altogether.
        const Rect src(static_cast<int>(random() % 8), static_cast<int>(random() % 8), sprite.GetWidth(),
                       sprite.GetHeight());
        const int x = static_cast<int>(random() % 60) - 20, y = static_cast<int>(random() % 50) - 15;
        // The clip ends at 45 by 39 at most, inside the 48 by 40 picture, so the expected area
        // needs no further cut to the picture's bounds.
        const Rect clip(static_cast<int>(random() % 10), static_cast<int>(random() % 10), 36, 30);

        MemoryImage ours = background;
        Graphics g(ours);
        g.SetClipRect(clip);
        g.SetBlendMode(additive ? 1 : 0);
        g.DrawImage(&sprite, x, y, src);

        MemoryImage expected = background;
        const Rect part = src.Intersection(Rect(0, 0, sprite.GetWidth(), sprite.GetHeight()));
        // Trim the part to the sprite, move it to its destination, then clip. A 10x8 sprite with
        // part (5, 2, 10, 8) at (-3, 4) leaves 5x6 pixels there; a clip starting at (1, 6) reduces
        // that to (1, 6, 1, 4).
        const Rect area = Rect(x + part.x - src.x, y + part.y - src.y, part.width, part.height).Intersection(clip);
        if (!area.IsEmpty()) {
            const PixmanImage source = WrapForPixman(sprite);
            const PixmanImage dest = WrapForPixman(expected);
            // The source origin moves on by whatever the clip removed. In the example above it is
            // 1 + 3 + 5 = 9 across and 6 - 4 + 2 = 4 down.
            pixman_image_composite32(additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, source.get(), nullptr, dest.get(),
                                     area.x - x + src.x, area.y - y + src.y, 0, 0, area.x, area.y, area.width,
                                     area.height);
        }
        ExpectSameBits(ours, expected, "round " + std::to_string(round));
    }
}

TEST(GraphicsTint, EveryPathTintsAsTintingTheUntintedSamples)
{
    std::mt19937 random(77);
    // The tints include opaque and translucent ones, channels of 0 and 255, white that only fades,
    // and opaque black, which keeps nothing but the alpha.
    const Color tints[] = {Color(140, 240, 255), Color(255, 0, 90, 200), Color(30, 255, 255, 17),
                           Color(255, 255, 255, 128), Color(0, 0, 0, 255)};
    // The small sprite goes through the bordered copy when turned bilinearly, the large one not.
    for (const int size : {18, 70}) {
        MemoryImage sprite = RandomPicture(random, size, size * 3 / 4, false);
        // The "cel of a grid" path draws frame 1, so the grid has to be set before any path runs.
        sprite.SetFrameGrid(2, 2);
        for (const DrawPath& path : kPaths)
            for (const Color& tint : tints)
                for (const bool additive : {false, true}) {
                    const MemoryImage background = RandomPicture(random, 64, 48, random() % 2 == 0);
                    // Shared by both draws, so that the tint is the only difference between them.
                    const auto setUp = [&](Graphics& g) {
                        g.Set3DEnabled(path.smooth);
                        g.SetBlendMode(additive ? 1 : 0);
                    };
                    MemoryImage tinted = background;
                    Graphics g(tinted);
                    setUp(g);
                    g.SetTintImages(true);
                    g.SetColor(tint);
                    path.draw(g, sprite);

                    // Drawing over or adding onto an empty, transparent picture leaves the samples
                    // themselves. This holds only while a path paints each pixel at most once;
                    // overlapping tiles, for instance, would be combined before the tint here but
                    // after it in the tinted draw.
                    MemoryImage samples(64, 48);
                    Graphics plain(samples);
                    setUp(plain);
                    path.draw(plain, sprite);
                    MemoryImage expected = background;
                    // The blend mode takes effect here, where the tinted samples meet the real
                    // background.
                    TintAndCombine(expected, samples, tint, additive);

                    ExpectSameBits(tinted, expected,
                                   std::string(path.name) + (additive ? ", additive" : "") + ", size " +
                                       std::to_string(size) + ", tint alpha " + std::to_string(tint.a));
                }
    }
}

} // namespace
} // namespace Sexy
