#pragma once

#include "framework/Color.h"
#include "framework/Image.h"

#include <cstdint>
#include <vector>

namespace Sexy {

// An image held in memory; also the target a Graphics draws into.
class MemoryImage : public Image {
public:
    // Starts fully transparent.
    MemoryImage(int w, int h);

    const std::uint32_t* GetBits() const override { return bits.data(); }
    std::uint32_t* GetBits() { return bits.data(); }

    // Straight (not premultiplied) colour; transparent black outside the image.
    Color GetPixel(int x, int y) const;
    // Stores a straight colour; ignored outside the image.
    void SetPixel(int x, int y, const Color& color);
    // Sets every pixel to `color` (straight), replacing what was there.
    void Clear(const Color& color = Color(0, 0, 0, 0));

    // Kept for the game's sake: pixels stay 32-bit, drawing is unchanged.
    bool ConvertToPalette() { return true; }

private:
    std::vector<std::uint32_t> bits;
};

// Packing between straight colours and premultiplied ARGB words.
std::uint32_t PremultipliedArgb(const Color& color);
Color StraightColor(std::uint32_t premultipliedArgb);

} // namespace Sexy
