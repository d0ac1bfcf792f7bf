// The Compositor on pixman: premultiplied a8r8g8b8 surfaces, source-over and saturating add.
// Rotated and scaled parts go to TransformedBlit instead.
#include "framework/Compositor.h"

#include "framework/MemoryImage.h"
#include "framework/backend/TransformedBlit.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Sexy::Compositor {

namespace {

struct ImageRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageRelease>;

PixmanImage WrapBits(const std::uint32_t* bits, int width, int height, int stridePixels)
{
    // pixman only reads a source image, so lending it the const pixels is safe.
    return PixmanImage(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height,
                                                         const_cast<std::uint32_t*>(bits),
                                                         stridePixels * static_cast<int>(sizeof(std::uint32_t))));
}

PixmanImage WrapDest(MemoryImage& dest)
{
    return WrapBits(dest.GetBits(), dest.GetWidth(), dest.GetHeight(), dest.GetWidth());
}

pixman_color_t ToPixmanColor(std::uint32_t argb)
{
    const auto wide = [](std::uint32_t c) { return static_cast<std::uint16_t>((c & 0xff) * 257); };
    return {wide(argb >> 16), wide(argb >> 8), wide(argb), wide(argb >> 24)};
}

pixman_op_t ToPixmanOp(Op op) { return op == Op::Add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER; }

bool IsWholeTranslation(const Transform2D& t)
{
    return t.m00 == 1 && t.m01 == 0 && t.m10 == 0 && t.m11 == 1 && t.m02 == std::floor(t.m02) &&
           t.m12 == std::floor(t.m12);
}

// Scratch pixels for tinted parts, one buffer per thread.
std::uint32_t* TintScratch(std::size_t count)
{
    thread_local std::vector<std::uint32_t> scratch;
    if (scratch.size() < count)
        scratch.resize(count);
    return scratch.data();
}

} // namespace

void FillRects(MemoryImage& dest, const Rect* rects, int count, std::uint32_t color, Op op)
{
    if (count <= 0)
        return;
    std::vector<pixman_rectangle16_t> boxes;
    boxes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        boxes.push_back({static_cast<std::int16_t>(rects[i].x), static_cast<std::int16_t>(rects[i].y),
                         static_cast<std::uint16_t>(rects[i].width), static_cast<std::uint16_t>(rects[i].height)});
    const PixmanImage target = WrapDest(dest);
    const pixman_color_t c = ToPixmanColor(color);
    pixman_image_fill_rectangles(ToPixmanOp(op), target.get(), &c, count, boxes.data());
}

void DrawImage(MemoryImage& dest, const ImageDraw& draw)
{
    if (!IsWholeTranslation(draw.partToDest)) {
        Transform2D inverse;
        if (draw.partToDest.Inverted(inverse))
            DrawTransformed(dest, draw, inverse);
        return;
    }

    const Image& image = *draw.image;
    const Rect& part = draw.part;
    const int stride = image.GetWidth();
    PixmanImage source = WrapBits(image.GetBits() + static_cast<std::ptrdiff_t>(part.y) * stride + part.x, part.width,
                                  part.height, stride);

    if (draw.tinted) {
        // Multiply into scratch first: a component-alpha mask used straight with source-over
        // would weigh each channel by its own alpha and let the background show through
        // opaque pixels.
        const std::size_t count = static_cast<std::size_t>(part.width) * part.height;
        PixmanImage tinted = WrapBits(TintScratch(count), part.width, part.height, part.width);
        const pixman_color_t c = ToPixmanColor(draw.tint);
        const PixmanImage mask(pixman_image_create_solid_fill(&c));
        pixman_image_set_component_alpha(mask.get(), 1);
        pixman_image_composite32(PIXMAN_OP_SRC, source.get(), mask.get(), tinted.get(), 0, 0, 0, 0, 0, 0, part.width,
                                 part.height);
        source = std::move(tinted);
    }

    // A whole-pixel placement samples nothing between pixels, so padding is the same as none.
    pixman_image_set_repeat(source.get(), draw.edges == Edges::Tile ? PIXMAN_REPEAT_NORMAL : PIXMAN_REPEAT_NONE);
    const Rect& area = draw.area;
    const PixmanImage target = WrapDest(dest);
    pixman_image_composite32(
        ToPixmanOp(draw.op), source.get(), nullptr, target.get(), area.x - static_cast<int>(draw.partToDest.m02),
        area.y - static_cast<int>(draw.partToDest.m12), 0, 0, area.x, area.y, area.width, area.height);
}

void DrawCoverage(MemoryImage& dest, const CoverageMask& mask, int x, int y, const Rect& area, std::uint32_t color,
                  Op op)
{
    // pixman wants rows on 4-byte boundaries.
    std::vector<std::uint8_t> aligned;
    const std::uint8_t* data = mask.data;
    int stride = mask.stride;
    if (stride % 4 != 0) {
        stride = (mask.width + 3) & ~3;
        aligned.assign(static_cast<std::size_t>(stride) * mask.height, 0);
        for (int row = 0; row < mask.height; ++row)
            std::copy_n(mask.data + static_cast<std::ptrdiff_t>(row) * mask.stride, mask.width,
                        aligned.data() + static_cast<std::ptrdiff_t>(row) * stride);
        data = aligned.data();
    }
    const PixmanImage coverage(pixman_image_create_bits_no_clear(
        PIXMAN_a8, mask.width, mask.height, reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(data)), stride));
    const pixman_color_t c = ToPixmanColor(color);
    const PixmanImage solid(pixman_image_create_solid_fill(&c));
    const PixmanImage target = WrapDest(dest);
    pixman_image_composite32(ToPixmanOp(op), solid.get(), coverage.get(), target.get(), 0, 0, area.x - x, area.y - y,
                             area.x, area.y, area.width, area.height);
}

} // namespace Sexy::Compositor
