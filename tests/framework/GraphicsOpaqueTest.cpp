// Opaque pictures are copied instead of blended, and a clear is carried out only if nothing
// opaque covers it first: neither may change a pixel anyone sees.
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <random>

namespace Sexy {
namespace {

// Built pixel by pixel, so it never counts as opaque whatever its pixels.
MemoryImage Picture(std::mt19937& random, int w, int h, bool opaque)
{
    MemoryImage image(w, h);
    const auto channel = [&] { return static_cast<int>(random() % 256); };
    // The channel() calls are arguments of a single call, and C++ leaves their order open, so one
    // seed may give different pictures on different compilers. No test relies on exact values.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, Color(channel(), channel(), channel(), opaque ? 255 : channel()));
    return image;
}

// Compares raw 32-bit pixels, so a difference in alpha counts as well. Only the size of `a` is
// looked at; `b` must hold at least as many pixels.
bool SameBits(const MemoryImage& a, const MemoryImage& b)
{
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        if (a.GetBits()[i] != b.GetBits()[i])
            return false;
    return true;
}

TEST(GraphicsOpaque, OnlyPicturesCheckedToBeWhollyOpaqueCountAsOpaque)
{
    std::mt19937 random(5);
    // Every alpha is 255 here, yet the picture must not claim opacity until CheckOpaque has
    // looked.
    MemoryImage image = Picture(random, 6, 5, true);
    EXPECT_FALSE(image.IsOpaque()) << "not checked yet";
    image.CheckOpaque();
    EXPECT_TRUE(image.IsOpaque());
    image.SetPixel(2, 2, Color(1, 2, 3));
    EXPECT_TRUE(image.IsOpaque()) << "an opaque pixel keeps it so";
    image.SetPixel(2, 2, Color(1, 2, 3, 254));
    EXPECT_FALSE(image.IsOpaque());

    // Pixel (2, 2) still has alpha 254, so a check has to be able to answer no.
    image.CheckOpaque();
    EXPECT_FALSE(image.IsOpaque()) << "one translucent pixel";
    image.SetPixel(2, 2, Color(1, 2, 3));
    image.CheckOpaque();
    // In a picture 6 wide, index 7 is pixel (1, 1), and the value gives it alpha 128. The write
    // bypasses SetPixel, and the claim must lapse all the same.
    image.GetBits()[7] = 0x80000000u;
    EXPECT_FALSE(image.IsOpaque()) << "written through its pixels";

    MemoryImage cleared(3, 3);
    // Clear settles opacity by its colour alone, with no CheckOpaque call, and can withdraw it
    // again.
    cleared.Clear(Color(9, 9, 9));
    EXPECT_TRUE(cleared.IsOpaque());
    cleared.Clear(Color(9, 9, 9, 9));
    EXPECT_FALSE(cleared.IsOpaque());
}

// Each way of placing a picture on whole pixels: the copy of an opaque picture and the blend of
// the same pixels give the same frame.
TEST(GraphicsOpaque, CopiedOpaquePicturesLookAsBlendedOnes)
{
    std::mt19937 random(6);
    const MemoryImage blended = Picture(random, 23, 17, true);
    // Same pixels, but only `copied` gets checked, so the two differ in nothing but what IsOpaque
    // answers.
    MemoryImage copied = blended;
    copied.CheckOpaque();
    ASSERT_TRUE(copied.IsOpaque());
    const MemoryImage background = Picture(random, 40, 30, false);
    // The plus signs turn the lambdas into plain function pointers. Each lambda has a type of its
    // own, so without them `auto` could deduce no common list type.
    const auto draws = {
        +[](Graphics& g, const MemoryImage& p) { g.DrawImage(&p, 3, 4); },
        +[](Graphics& g, const MemoryImage& p) { g.DrawImage(&p, -5, 20, Rect(2, 3, 15, 11)); },
        +[](Graphics& g, const MemoryImage& p) { g.DrawImageBox(&p, Rect(1, 2, 37, 26)); },
        +[](Graphics& g, const MemoryImage& p) { g.DrawImageAtFloat(&p, 6, 7); },
        +[](Graphics& g, const MemoryImage& p) {
            // Adding an opaque picture is not the same as copying it, so a copy that ignored the
            // blend mode would show here.
            g.SetBlendMode(1);
            g.DrawImage(&p, 3, 4);
        },
        +[](Graphics& g, const MemoryImage& p) {
            // Tint alpha 128 makes even opaque pixels translucent, so the picture's own opacity no
            // longer permits a plain copy.
            g.SetTintImages(true);
            g.SetColor(Color(200, 100, 50, 128));
            g.DrawImage(&p, 3, 4);
        },
    };
    int path = 0;
    for (const auto draw : draws) {
        MemoryImage a = background, b = background;
        Graphics ga(a), gb(b);
        draw(ga, blended);
        draw(gb, copied);
        EXPECT_TRUE(SameBits(a, b)) << "path " << path;
        ++path;
    }
}

TEST(GraphicsOpaque, AClearShowsWhereverNothingCoversIt)
{
    std::mt19937 random(7);
    MemoryImage sprite = Picture(random, 5, 5, true);
    sprite.CheckOpaque();
    MemoryImage frame(20, 10);
    // Drawn before the clear, so it must be gone afterwards.
    frame.SetPixel(0, 0, Color(1, 1, 1));
    frame.Clear(Color(10, 20, 30));
    EXPECT_EQ(frame.GetPixel(0, 0), Color(10, 20, 30));
    EXPECT_EQ(frame.GetPixel(19, 9), Color(10, 20, 30));

    frame.Clear(Color(40, 50, 60));
    Graphics g(frame);
    // The sprite covers x and y from 2 to 6 only: (0, 0) must still show the clear, while (2, 2)
    // shows the sprite's first pixel.
    g.DrawImage(&sprite, 2, 2);
    EXPECT_EQ(frame.GetPixel(0, 0), Color(40, 50, 60));
    EXPECT_EQ(frame.GetPixel(2, 2), sprite.GetPixel(0, 0));

    // A whole-frame opaque fill replaces a pending clear; a translucent one blends over it.
    frame.Clear(Color(40, 50, 60));
    g.SetColor(Color(200, 0, 0));
    g.FillRect(0, 0, 20, 10);
    EXPECT_EQ(frame.GetPixel(7, 7), Color(200, 0, 0));
    g.SetColor(Color(0, 0, 200, 128));
    g.FillRect(0, 0, 20, 10);
    // Blue gives 200 * 128 / 255, about 100.4, and the red beneath keeps 200 * 127 / 255, about
    // 99.6; the tolerance of 1 absorbs rounding.
    const Color mixed = frame.GetPixel(7, 7);
    EXPECT_NEAR(mixed.r, 100, 1);
    EXPECT_NEAR(mixed.b, 100, 1);

    // Copies carry the clear along.
    frame.Clear(Color(1, 2, 3));
    // The copy is taken before any pixel of `frame` is read, so the clear may still be waiting at
    // that moment.
    const MemoryImage copy = frame;
    EXPECT_EQ(copy.GetPixel(5, 5), Color(1, 2, 3));
}

TEST(GraphicsOpaque, AnOpaquePictureCoveringTheFrameReplacesItsClear)
{
    std::mt19937 random(8);
    MemoryImage background = Picture(random, 16, 12, true);
    background.CheckOpaque();
    for (const bool smooth : {false, true}) {
        MemoryImage frame(16, 12);
        frame.Clear(gColorBlack);
        Graphics g(frame);
        g.Set3DEnabled(smooth);
        // A clear, a black fill and the picture each cover the whole frame, and only the last may
        // leave a trace.
        g.SetColor(gColorBlack);
        g.FillRect(0, 0, 16, 12);
        if (smooth)
            g.DrawImageAtFloat(&background, 0, 0);
        else
            g.DrawImage(&background, 0, 0);
        // Exact equality also demands that the smooth draw at (0, 0) does no filtering that alters
        // a pixel.
        EXPECT_TRUE(SameBits(frame, background));
    }
}

} // namespace
} // namespace Sexy
