#pragma once

#include <cstdint>

namespace Sexy {

// A borrowed 8-bit coverage bitmap (0 = none, 255 = full), such as a rendered glyph.
struct CoverageMask {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes from one row to the next
};

} // namespace Sexy
