#pragma once

// pixman called directly, as the reference our own drawing is held to.
#include "framework/MemoryImage.h"

#include <pixman.h>

#include <cstdint>
#include <memory>

namespace Sexy {

struct PixmanRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanRelease>;

inline PixmanImage WrapForPixman(MemoryImage& image)
{
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, image.GetWidth(), image.GetHeight(), image.GetBits(),
                                                image.GetWidth() * 4));
}

// A premultiplied ARGB colour as pixman's 16-bit channels.
inline pixman_color_t PixmanColor(std::uint32_t argb)
{
    const auto wide = [](std::uint32_t c) { return static_cast<std::uint16_t>((c & 0xff) * 257); };
    return {wide(argb >> 16), wide(argb >> 8), wide(argb), wide(argb >> 24)};
}

} // namespace Sexy
