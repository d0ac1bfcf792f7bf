#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

namespace Sexy {
namespace {

TEST(GraphicsFill, FillRectCoversExactlyItsPixels)
{
    MemoryImage target(8, 8);
    Graphics g(target);
    g.SetColor(Color(10, 20, 30));
    g.FillRect(2, 3, 4, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(target.GetPixel(x, y), inside ? Color(10, 20, 30) : Color(0, 0, 0, 0)) << x << "," << y;
        }
}

} // namespace
} // namespace Sexy
