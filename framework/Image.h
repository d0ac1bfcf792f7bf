#pragma once

#include "framework/Geometry.h"

#include <cstdint>

namespace Sexy {

// A picture cut into a grid of cels (frames), numbered row by row.
// Pixels are premultiplied 32-bit ARGB, row after row without padding.
class Image {
public:
    virtual ~Image() = default;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    virtual const std::uint32_t* GetBits() const = 0;
    // True only when every pixel is known to be opaque, which lets a draw copy instead of blend.
    virtual bool IsOpaque() const { return false; }
    // Differs between images of different pixels and changes whenever the pixels may have
    // changed, so that whatever is made from the pixels can be kept under it.
    std::uint64_t GetContentId() const;

    // Values below 1 count as 1.
    void SetFrameGrid(int cols, int rows = 1);
    int GetFrameWidth() const { return width / numCols; }
    int GetFrameHeight() const { return height / numRows; }
    int GetFrameCount() const { return numCols * numRows; }
    // The rectangle of cel `frame`; for a cel outside 0 .. count - 1 an empty rectangle.
    Rect GetFrameRect(int frame) const;

    int numCols = 1;
    int numRows = 1;

protected:
    Image(int w, int h);
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;

    // For subclasses whose pixels may just have changed.
    void ContentChanged() { contentIdGiven = false; }

    int width = 0;
    int height = 0;

private:
    // Taken from a program-wide count only when asked for, so that pictures drawn into all the
    // time, such as the frame, never pay for one.
    mutable std::uint64_t contentId = 0;
    mutable bool contentIdGiven = false;
};

} // namespace Sexy
