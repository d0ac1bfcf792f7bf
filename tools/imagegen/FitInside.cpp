/*
 * Wraps a drawing callback so that a whole strip shrinks just enough to fit its cel. The first
 * call draws each frame onto a canvas three cels wide and high, finds how far the pixels reach and
 * derives one scale from that. Every later call reuses the scale, so the subject keeps its size
 * from frame to frame.
 */
#include "tools/imagegen/FitInside.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace imagegen {

namespace {

struct Reach {
    int left, right, top; // cel pixels, may lie outside the cel
};

// How far the strip's cels reach, over all of them, when nothing clips them.
Reach Measure(int w, int h, int frames, const FrameFn& draw)
{
    // One cel of room on every side.
    Canvas scratch(3 * w, 3 * h);
    cairo_t* cr = scratch.Cr();
    // Starts inside out, so a strip that paints nothing passes none of the tests in FittingScale
    // and keeps scale 1.
    Reach reach{w, -1, h};
    for (int f = 0; f < frames; ++f) {
        {
            Saved s(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
        }
        {
            Saved s(cr);
            cairo_translate(cr, w, h);
            draw(cr, f);
        }
        cairo_surface_flush(scratch.Surface());
        const unsigned char* data = cairo_image_surface_get_data(scratch.Surface());
        const int stride = cairo_image_surface_get_stride(scratch.Surface());
        for (int y = 0; y < 3 * h; ++y)
            for (int x = 0; x < 3 * w; ++x)
                if (data[y * stride + x * 4 + 3] > 8) { // little-endian ARGB: alpha is the fourth byte
                    reach.left = std::min(reach.left, x - w);
                    reach.right = std::max(reach.right, x - w);
                    reach.top = std::min(reach.top, y - h);
                }
    }
    return reach;
}

// Shrinks towards the anchor until each side keeps a margin of one pixel. With anchorX = 16 and
// left = -4 the scale is 15 / 20 = 0.75, which moves that edge to x = 1. The bottom is not
// measured.
double FittingScale(const Reach& reach, int w, double anchorX, double anchorY)
{
    constexpr double kMargin = 1.0;
    double scale = 1.0;
    if (reach.left < kMargin && anchorX > reach.left)
        scale = std::min(scale, (anchorX - kMargin) / (anchorX - reach.left));
    if (reach.right > w - 1 - kMargin && reach.right > anchorX)
        scale = std::min(scale, (w - 1 - kMargin - anchorX) / (reach.right - anchorX));
    if (reach.top < kMargin && anchorY > reach.top)
        scale = std::min(scale, (anchorY - kMargin) / (anchorY - reach.top));
    return std::max(0.1, scale);
}

} // namespace

FrameFn FitInside(int frameW, int frameH, int frames, double anchorX, double anchorY, FrameFn draw)
{
    struct Shared {
        std::once_flag measured;
        double scale = 1.0;
    };
    // Held by shared pointer so that copies of the returned callback share one measurement.
    auto shared = std::make_shared<Shared>();
    return [=](cairo_t* cr, int frame) {
        std::call_once(shared->measured, [&] {
            shared->scale = FittingScale(Measure(frameW, frameH, frames, draw), frameW, anchorX, anchorY);
        });
        cairo_translate(cr, anchorX, anchorY);
        cairo_scale(cr, shared->scale, shared->scale);
        cairo_translate(cr, -anchorX, -anchorY);
        draw(cr, frame);
    };
}

} // namespace imagegen
