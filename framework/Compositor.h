#pragma once

#include "framework/CoverageMask.h"
#include "framework/Geometry.h"
#include "framework/Transform2D.h"

#include <cstdint>

namespace Sexy {

class Image;
class MemoryImage;

// The pixel operations Graphics builds on, free of any drawing library; the implementation
// lives in backend/. Every rectangle handed in is already clipped to the destination, and
// colours are premultiplied ARGB.
namespace Compositor {

enum class Op { Over, Add };
enum class Filter { Nearest, Bilinear };
// What lies around the part: nothing, its edge pixels repeated, or the part itself repeated
// (tiling only for whole-pixel placements).
enum class Edges { Transparent, Pad, Tile };

struct ImageDraw {
    const Image* image = nullptr;
    Rect part;              // inside the image; nothing outside it is ever sampled
    Transform2D partToDest; // from the part's own pixel coordinates to destination pixels
    Rect area;              // destination pixels to touch
    Filter filter = Filter::Nearest;
    Edges edges = Edges::Transparent;
    Op op = Op::Over;
    bool tinted = false;
    std::uint32_t tint = 0xffffffffu;
};

void FillRects(MemoryImage& dest, const Rect* rects, int count, std::uint32_t color, Op op);
void DrawImage(MemoryImage& dest, const ImageDraw& draw);
// `mask` lands with its top-left on (x, y); only pixels inside `area` change.
void DrawCoverage(MemoryImage& dest, const CoverageMask& mask, int x, int y, const Rect& area, std::uint32_t color,
                  Op op);

} // namespace Compositor
} // namespace Sexy
