#pragma once

#include "framework/Compositor.h"

namespace Sexy::Compositor {

// Draws a part through a rotation or scale with our own span loop: pixman's general
// transformed path is several times slower for sprites. Only for Edges::Transparent and
// Edges::Pad; `inverse` maps destination pixels to part pixels.
void DrawTransformed(MemoryImage& dest, const ImageDraw& draw, const Transform2D& inverse);

} // namespace Sexy::Compositor
