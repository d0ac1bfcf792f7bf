// The Compositor: fills on pixman (premultiplied a8r8g8b8 surfaces, source-over and saturating
// add); pictures and coverage through our own loops in WholePixelBlit and TransformedBlit.
#include "framework/Compositor.h"

#include "framework/MemoryImage.h"
#include "framework/backend/WholePixelBlit.h"
#include "framework/backend/TransformedBlit.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Sexy::Compositor {

namespace {

pixman_color_t ToPixmanColor(std::uint32_t argb)
{
    const auto wide = [](std::uint32_t c) { return static_cast<std::uint16_t>((c & 0xff) * 257); };
    return {wide(argb >> 16), wide(argb >> 8), wide(argb), wide(argb >> 24)};
}

// pixman images over our pictures, kept from fill to fill: making and freeing one for every
// fill cost as much as filling a small rectangle. An image only borrows the pixels it is given,
// so the one made for an address and size serves whatever picture lives there now.
class Wrappers {
public:
    Wrappers() = default;
    Wrappers(const Wrappers&) = delete;
    Wrappers& operator=(const Wrappers&) = delete;
    ~Wrappers()
    {
        for (const Entry& entry : entries)
            if (entry.image != nullptr)
                pixman_image_unref(entry.image);
    }

    pixman_image_t* Get(MemoryImage& picture)
    {
        const Entry wanted{picture.GetBits(), picture.GetWidth(), picture.GetHeight(), nullptr};
        const auto address = reinterpret_cast<std::uintptr_t>(wanted.bits);
        Entry* const set = &entries[((address >> 4) * 0x9E3779B97F4A7C15ull >> (64 - kSetBits)) * kWays];
        for (int way = 0; way < kWays; ++way)
            if (set[way].Matches(wanted)) {
                // Most recently used first, so the last way is the one to give up.
                std::rotate(set, set + way, set + way + 1);
                return set[0].image;
            }
        if (set[kWays - 1].image != nullptr)
            pixman_image_unref(set[kWays - 1].image);
        std::rotate(set, set + kWays - 1, set + kWays);
        set[0] = wanted;
        set[0].image = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, wanted.width, wanted.height, wanted.bits,
                                                         wanted.width * static_cast<int>(sizeof(std::uint32_t)));
        return set[0].image;
    }

private:
    static constexpr int kSetBits = 4;
    static constexpr int kWays = 4;

    struct Entry {
        std::uint32_t* bits = nullptr;
        int width = 0;
        int height = 0;
        pixman_image_t* image = nullptr;

        bool Matches(const Entry& o) const
        {
            return image != nullptr && bits == o.bits && width == o.width && height == o.height;
        }
    };

    Entry entries[(1 << kSetBits) * kWays];
};

pixman_image_t* WrapDest(MemoryImage& dest)
{
    thread_local Wrappers wrappers;
    return wrappers.Get(dest);
}

pixman_op_t ToPixmanOp(Op op) { return op == Op::Add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER; }

bool IsWholeTranslation(const Transform2D& t)
{
    return t.m00 == 1 && t.m01 == 0 && t.m10 == 0 && t.m11 == 1 && t.m02 == std::floor(t.m02) &&
           t.m12 == std::floor(t.m12);
}

} // namespace

void FillRects(MemoryImage& dest, const Rect* rects, int count, std::uint32_t color, Op op)
{
    if (count <= 0)
        return;
    // An opaque fill of the whole picture replaces it, and is carried out only if it is not
    // itself covered first.
    if (count == 1 && color >> 24 == 255 && op == Op::Over &&
        rects[0] == Rect(0, 0, dest.GetWidth(), dest.GetHeight())) {
        dest.Fill(color);
        return;
    }
    constexpr int kOnStack = 16;
    pixman_rectangle16_t onStack[kOnStack];
    std::vector<pixman_rectangle16_t> onHeap;
    pixman_rectangle16_t* boxes = onStack;
    if (count > kOnStack) {
        onHeap.resize(static_cast<std::size_t>(count));
        boxes = onHeap.data();
    }
    for (int i = 0; i < count; ++i)
        boxes[i] = {static_cast<std::int16_t>(rects[i].x), static_cast<std::int16_t>(rects[i].y),
                    static_cast<std::uint16_t>(rects[i].width), static_cast<std::uint16_t>(rects[i].height)};
    pixman_image_t* const target = WrapDest(dest);
    const pixman_color_t c = ToPixmanColor(color);
    pixman_image_fill_rectangles(ToPixmanOp(op), target, &c, count, boxes);
}

void DrawImage(MemoryImage& dest, const ImageDraw& draw)
{
    if (IsWholeTranslation(draw.partToDest)) {
        DrawWholePixels(dest, draw);
        return;
    }
    Transform2D inverse;
    if (draw.partToDest.Inverted(inverse))
        DrawTransformed(dest, draw, inverse);
}

void DrawCoverage(MemoryImage& dest, const CoverageMask& mask, int x, int y, const Rect& area, std::uint32_t color,
                  Op op)
{
    DrawCoverageMask(dest, mask, x, y, area, color, op);
}

} // namespace Sexy::Compositor
