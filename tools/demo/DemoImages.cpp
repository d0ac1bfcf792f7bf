/*
 * Paints the demo's pictures pixel by pixel into new images that the caller owns. Each function
 * works only from its arguments, scaling its shape to the size asked for. Pixels that MakeBall and
 * MakeArrow skip keep whatever a new image starts with.
 */
#include "tools/demo/DemoImages.h"

#include <algorithm>
#include <cmath>

namespace Sexy::Demo {

std::unique_ptr<MemoryImage> MakeBall(int size, const Color& color)
{
    auto image = std::make_unique<MemoryImage>(size, size);
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - radius;
            const double dy = y + 0.5 - radius;
            // Distance of the pixel's middle from the centre, as a share of the radius. At size
            // 64, pixel (0, 32) has dx -31.5 and dy 0.5, so d is about 0.98.
            const double d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d >= 1.0)
                continue;
            // Lit from the top left; the rim fades out.
            const double light =
                std::clamp(1.0 - std::hypot(dx + radius * 0.35, dy + radius * 0.35) / (radius * 1.6), 0.0, 1.0);
            const double shade = 0.35 + 0.65 * light;
            // Opaque until d passes 5/6, then falling to zero at the rim: d = 0.9375 gives 0.375
            // and alpha 95.
            const int alpha = static_cast<int>(255 * std::clamp((1.0 - d) * 6.0, 0.0, 1.0));
            image->SetPixel(x, y,
                            Color(std::min(255, static_cast<int>(color.r * shade + 90 * light * light)),
                                  std::min(255, static_cast<int>(color.g * shade + 90 * light * light)),
                                  std::min(255, static_cast<int>(color.b * shade + 90 * light * light)), alpha));
        }
    }
    return image;
}

std::unique_ptr<MemoryImage> MakeArrow(int w, int h)
{
    auto image = std::make_unique<MemoryImage>(w, h);
    const int shaftTop = h / 3;
    const int shaftBottom = h - h / 3;
    const int headStart = w * 3 / 5;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool inside = false;
            // The head tapers by cross-multiplied integers. At 72 by 36, headStart is 43: column
            // 43 passes every row, while column 71 needs 29 * |y - 18| <= 18, which leaves row 18
            // alone.
            if (x < headStart)
                inside = y >= shaftTop && y < shaftBottom;
            else
                inside = std::abs(y - h / 2) * (w - headStart) <= (w - x) * (h / 2);
            if (inside) {
                const int g = 120 + 135 * x / w;
                image->SetPixel(x, y, Color(255, g, 40));
            }
        }
    }
    return image;
}

std::unique_ptr<MemoryImage> MakePanel(int size)
{
    auto image = std::make_unique<MemoryImage>(size, size);
    const int third = size / 3;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance to the nearest side, which makes the bands nested frames. At size 30 the
            // pattern fills 10 to 19 both ways.
            const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            Color c;
            if (edge == 0)
                c = Color(250, 230, 160);
            else if (edge < 3)
                c = Color(180, 120, 40);
            else if (edge < third)
                c = Color(110, 70, 30, 230);
            else
                c = ((x / 4 + y / 4) % 2 == 0) ? Color(60, 90, 150, 220) : Color(50, 75, 130, 220);
            image->SetPixel(x, y, c);
        }
    }
    return image;
}

std::unique_ptr<MemoryImage> MakeBackdrop(int w, int h)
{
    auto image = std::make_unique<MemoryImage>(w, h);
    for (int y = 0; y < h; ++y) {
        const Color row(20 + 30 * y / h, 30 + 50 * y / h, 70 + 60 * y / h);
        for (int x = 0; x < w; ++x)
            image->SetPixel(x, y, row);
    }
    return image;
}

} // namespace Sexy::Demo
