#pragma once

#include "framework/MemoryImage.h"

#include <memory>

namespace Sexy::Demo {

// Pictures made in code, so the demo needs no media.

// A shaded ball with soft, transparent edges.
std::unique_ptr<MemoryImage> MakeBall(int size, const Color& color);
// An arrow pointing right, so that turns show.
std::unique_ptr<MemoryImage> MakeArrow(int w, int h);
// A framed panel for nine-slice boxes: border, bevel and a patterned centre.
std::unique_ptr<MemoryImage> MakePanel(int size);
// A vertical gradient for the background.
std::unique_ptr<MemoryImage> MakeBackdrop(int w, int h);

} // namespace Sexy::Demo
