/*
 * Compares two ways of building the same 60 by 40 frame pixel by pixel: drawing the background and
 * the plates one after another, and copying the single picture that PlatedBackground hands out.
 * One PlatedBackground lives through the whole test while plates and pictures change between
 * comparisons, so a picture kept from an earlier call would show up as a difference.
 */
#include "battlefield/PlatedBackground.h"

#include "framework/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Sexy;

namespace {

// Colours vary with position and seed so that a shifted or swapped picture differs. Translucent
// alphas run through 0, 60, 120, 180 and 240.
MemoryImage Picture(int w, int h, int seed, bool translucent)
{
    MemoryImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Color((x * 37 + seed) % 256, (y * 53 + seed) % 256, (x * y + seed) % 256,
                                 translucent ? (x + y) % 5 * 60 : 255));
    return image;
}

// What a frame shows after the black fill, the background and the plates, each drawn in turn.
MemoryImage DrawnInTurn(const MemoryImage* background, const std::vector<PlatedBackground::Plate>& plates)
{
    MemoryImage frame(60, 40);
    Graphics g(frame);
    g.SetColor(gColorBlack);
    g.FillRect(0, 0, 60, 40);
    g.SetColor(gColorWhite);
    g.DrawImage(background, 0, 0);
    for (const PlatedBackground::Plate& plate : plates)
        g.DrawImage(plate.image, plate.x, plate.y);
    return frame;
}

MemoryImage DrawnPlated(PlatedBackground& plated, const MemoryImage* background,
                        const std::vector<PlatedBackground::Plate>& plates)
{
    MemoryImage frame(60, 40);
    Graphics g(frame);
    g.SetColor(gColorBlack);
    g.FillRect(0, 0, 60, 40);
    g.SetColor(gColorWhite);
    // The background reaches Get as an id and a callback that draws it, so the id is what can tell
    // a changed background from the same one.
    const MemoryImage& picture = plated.Get(60, 40, background->GetContentId(), plates,
                                            [&](Graphics& into) { into.DrawImage(background, 0, 0); });
    EXPECT_TRUE(picture.IsOpaque()) << "copied, not blended";
    g.DrawImage(&picture, 0, 0);
    return frame;
}

bool SamePixels(const MemoryImage& a, const MemoryImage& b)
{
    // Exact equality, without tolerance for rounding. Only the size of a is consulted, so b must
    // be at least as large.
    return std::equal(a.GetBits(), a.GetBits() + a.GetWidth() * a.GetHeight(), b.GetBits());
}

} // namespace

// Overlapping translucent plates over a background smaller than the frame and partly translucent:
// the plated picture copied looks as everything drawn in turn, and follows every change.
TEST(PlatedBackground, LooksAsTheBackgroundAndThePlatesDrawnInTurn)
{
    MemoryImage background = Picture(50, 35, 7, true);
    const MemoryImage plate = Picture(14, 14, 90, true);
    MemoryImage otherPlate = Picture(14, 14, 150, false);
    PlatedBackground plated;
    // The first two plates overlap, and the third reaches past the frame's right and bottom edges,
    // to 64 by 44, so clipping is compared too.
    std::vector<PlatedBackground::Plate> plates = {{&plate, 3, 4}, {&otherPlate, 12, 9}, {&plate, 50, 30}};
    EXPECT_TRUE(SamePixels(DrawnPlated(plated, &background, plates), DrawnInTurn(&background, plates)));

    plates[1].x = 20;
    EXPECT_TRUE(SamePixels(DrawnPlated(plated, &background, plates), DrawnInTurn(&background, plates)))
        << "a plate moved";
    std::swap(plates[0], plates[1]);
    EXPECT_TRUE(SamePixels(DrawnPlated(plated, &background, plates), DrawnInTurn(&background, plates)))
        << "the order changed";
    otherPlate.SetPixel(2, 2, Color(0, 0, 255));
    EXPECT_TRUE(SamePixels(DrawnPlated(plated, &background, plates), DrawnInTurn(&background, plates)))
        << "a plate's picture changed";
    plates.pop_back();
    EXPECT_TRUE(SamePixels(DrawnPlated(plated, &background, plates), DrawnInTurn(&background, plates)))
        << "a plate went";
    // This pixel lies under pixel (2, 1) of the plate at (3, 4), whose alpha is 3 * 60 = 180, so
    // the change still shows through.
    background.SetPixel(5, 5, Color(255, 0, 0));
    EXPECT_TRUE(SamePixels(DrawnPlated(plated, &background, plates), DrawnInTurn(&background, plates)))
        << "the background changed";
}
