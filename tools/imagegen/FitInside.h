// Keeps a figure whole inside its cels.
#pragma once

#include "tools/imagegen/Paint.h"

namespace imagegen {

// Wraps a strip's drawing so that no cel runs into the top or the sides: the strip is first drawn
// without a clip to find how far it reaches, then every cel is drawn scaled down (never up) about
// (anchorX, anchorY), where the figure stands, by the one factor that brings the farthest reach
// inside. The bottom is left alone: figures stand on it.
FrameFn FitInside(int frameW, int frameH, int frames, double anchorX, double anchorY, FrameFn draw);

} // namespace imagegen
