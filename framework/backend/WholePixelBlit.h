#pragma once

#include "framework/Compositor.h"

#include <cstdint>

namespace Sexy::Compositor {

// Draws a part placed on whole pixels, tiled or not, with our own SSE2 loop, which tints each
// pixel as it combines it: pixman's own tinting takes a second pass, and its per-draw set-up
// costs as much as a small sprite.
void DrawWholePixels(MemoryImage& dest, const ImageDraw& draw);

// Paints `color` through `mask`, whose top-left lands on (x, y), inside `area`, the same way:
// the colour multiplied by each coverage value, then laid over or added.
void DrawCoverageMask(MemoryImage& dest, const CoverageMask& mask, int x, int y, const Rect& area, std::uint32_t color,
                      Op op);

} // namespace Sexy::Compositor
