#pragma once

#include "framework/Compositor.h"

namespace Sexy::Compositor {

// Draws a part through a rotation, scale or sub-pixel shift with our own SSE2 span loops:
// pixman's transformed paths take several times as long for sprites. `inverse` maps
// destination pixels to part pixels. Edges::Tile is treated as Edges::Transparent.
void DrawTransformed(MemoryImage& dest, const ImageDraw& draw, const Transform2D& inverse);

} // namespace Sexy::Compositor
