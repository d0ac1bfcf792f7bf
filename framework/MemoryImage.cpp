/*
 * Stores pixels as premultiplied ARGB words and converts straight colours on the way in and out.
 * Fill only records a word; it is written out when the pixels are next requested, or dropped by
 * GetBitsForOverwrite. Handing out a writable pointer clears the opaque flag, so code that knows
 * the result must set the flag after taking the pointer.
 */
#include "framework/MemoryImage.h"

#include <algorithm>

namespace Sexy {

namespace {

int Channel(int v) { return std::clamp(v, 0, 255); }

// Rounded v * a / 255 for v, a in 0..255.
std::uint32_t MulDiv255(int v, int a)
{
    // Divides by 255 with shifts: for 200 * 128, t is 25728, and (25728 + 100) >> 8 gives 100.
    const int t = v * a + 128;
    return static_cast<std::uint32_t>((t + (t >> 8)) >> 8);
}

} // namespace

std::uint32_t PremultipliedArgb(const Color& color)
{
    const int a = Channel(color.a);
    return (static_cast<std::uint32_t>(a) << 24) | (MulDiv255(Channel(color.r), a) << 16) |
           (MulDiv255(Channel(color.g), a) << 8) | MulDiv255(Channel(color.b), a);
}

Color StraightColor(std::uint32_t argb)
{
    const int a = static_cast<int>(argb >> 24);
    if (a == 0)
        return Color(0, 0, 0, 0);
    // Adding a / 2 rounds, and min caps words whose channel exceeds their alpha. The trip loses
    // precision: 200 at alpha 128 is stored as 100 and returns as 199.
    const auto unmul = [a](std::uint32_t c) { return std::min(255, (static_cast<int>(c & 0xff) * 255 + a / 2) / a); };
    return Color(unmul(argb >> 16), unmul(argb >> 8), unmul(argb), a);
}

MemoryImage::MemoryImage(int w, int h) : Image(w, h), bits(static_cast<std::size_t>(width) * height, 0u) {}

std::uint32_t* MemoryImage::GetBits()
{
    Settle();
    opaque = false;
    ContentChanged();
    return bits.data();
}

std::uint32_t* MemoryImage::GetBitsForOverwrite()
{
    fillPending = false;
    opaque = false;
    ContentChanged();
    return bits.data();
}

// Const because reading triggers it, which is why the members it writes are mutable.
void MemoryImage::CarryOutFill() const
{
    std::fill(bits.begin(), bits.end(), pendingFill);
    fillPending = false;
}

void MemoryImage::CheckOpaque()
{
    // GetBits clears the flag, so the result has to be assigned afterwards.
    const std::uint32_t* const p = GetBits();
    opaque = std::all_of(p, p + bits.size(), [](std::uint32_t argb) { return argb >> 24 == 255; });
}

Color MemoryImage::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color(0, 0, 0, 0);
    return StraightColor(GetBits()[static_cast<std::size_t>(y) * width + x]);
}

void MemoryImage::SetPixel(int x, int y, const Color& color)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const std::uint32_t argb = PremultipliedArgb(color);
    // Read before GetBits resets it. One opaque pixel cannot make a translucent image count as
    // opaque.
    const bool stillOpaque = opaque && argb >> 24 == 255;
    GetBits()[static_cast<std::size_t>(y) * width + x] = argb;
    opaque = stillOpaque;
}

void MemoryImage::Clear(const Color& color) { Fill(PremultipliedArgb(color)); }

void MemoryImage::Fill(std::uint32_t premultipliedArgb)
{
    pendingFill = premultipliedArgb;
    fillPending = true;
    opaque = premultipliedArgb >> 24 == 255;
    ContentChanged();
}

} // namespace Sexy
