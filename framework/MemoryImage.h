#pragma once

#include "framework/Color.h"
#include "framework/Image.h"

#include <cstdint>
#include <vector>

namespace Sexy {

// An image held in memory; also the target a Graphics draws into. Like drawing, reading one
// image from two threads at once is not allowed while a Clear is still pending.
class MemoryImage : public Image {
public:
    // Starts fully transparent.
    MemoryImage(int w, int h);

    const std::uint32_t* GetBits() const override
    {
        Settle();
        return bits.data();
    }
    // Writing through the pointer is allowed, so the image stops counting as opaque.
    std::uint32_t* GetBits();
    // For a caller about to replace every pixel: a pending Clear is dropped, not carried out.
    std::uint32_t* GetBitsForOverwrite();

    bool IsOpaque() const override { return opaque; }
    // Looks whether every pixel is opaque (see IsOpaque); the picture loader asks once.
    void CheckOpaque();

    // Straight (not premultiplied) colour; transparent black outside the image.
    Color GetPixel(int x, int y) const;
    // Stores a straight colour; ignored outside the image.
    void SetPixel(int x, int y, const Color& color);
    // Sets every pixel to `color` (straight), replacing what was there. The pixels are written
    // when they are next read or drawn on, and not at all when a draw covers them all first.
    void Clear(const Color& color = Color(0, 0, 0, 0));
    // The same with a premultiplied colour.
    void Fill(std::uint32_t premultipliedArgb);

    // Kept for the game's sake: pixels stay 32-bit, drawing is unchanged.
    bool ConvertToPalette() { return true; }

private:
    void Settle() const
    {
        if (fillPending)
            CarryOutFill();
    }
    void CarryOutFill() const;

    mutable std::vector<std::uint32_t> bits;
    mutable std::uint32_t pendingFill = 0;
    mutable bool fillPending = false;
    bool opaque = false;
};

// Packing between straight colours and premultiplied ARGB words.
std::uint32_t PremultipliedArgb(const Color& color);
Color StraightColor(std::uint32_t premultipliedArgb);

} // namespace Sexy
