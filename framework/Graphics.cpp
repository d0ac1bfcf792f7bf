/*
 * Turns drawing calls in local coordinates into clipped work for the Compositor on one destination
 * image. Fills, outlines, lines and polygons are reduced to rectangles that pass through
 * FillDeviceRects, while image calls are reduced to a source part and a transform that pass
 * through DrawPart. Those two add the translation, apply the clip and pick the blend operation.
 * Colour, blend mode, clip and translation are read at the moment of a call, so they must be set
 * before it. The clip is kept in destination pixels, so a later Translate does not move it.
 */
#include "framework/Graphics.h"

#include "framework/Compositor.h"
#include "framework/Font.h"
#include "framework/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Sexy {

namespace {

Transform2D Translation(double x, double y)
{
    Transform2D t;
    t.Translate(x, y);
    return t;
}

// Trigonometry leaves 1e-17 where a quarter turn means 0; snapping keeps such draws pixel-exact.
double Snap(double v)
{
    const double r = std::round(v);
    return std::abs(v - r) < 1e-9 ? r : v;
}

Transform2D Snapped(Transform2D t)
{
    // The offsets are snapped along with the scale and rotation entries, so a placement at
    // 3.0000000001 lands on pixel 3.
    for (double* m : {&t.m00, &t.m01, &t.m02, &t.m10, &t.m11, &t.m12})
        *m = Snap(*m);
    return t;
}

// NaN fails this test but an infinity passes it, so DrawPart still has to check its matrix with
// IsFinite.
bool IsInteger(double v) { return v == std::floor(v); }

bool IsFinite(const Transform2D& t)
{
    return std::isfinite(t.m00) && std::isfinite(t.m01) && std::isfinite(t.m02) && std::isfinite(t.m10) &&
           std::isfinite(t.m11) && std::isfinite(t.m12);
}

Rect ImageBounds(const Image& image) { return {0, 0, image.GetWidth(), image.GetHeight()}; }

} // namespace

// The image is held by pointer, so it must outlive this object.
Graphics::Graphics(MemoryImage& destination)
    : dest(&destination), clip(0, 0, destination.GetWidth(), destination.GetHeight())
{
}

void Graphics::Translate(int dx, int dy)
{
    transX += dx;
    transY += dy;
}

void Graphics::SetClipRect(int x, int y, int w, int h)
{
    // Replaces the old clip, and cutting it to the image keeps later fills from reaching outside
    // the pixels.
    clip = Rect(x + transX, y + transY, w, h).Intersection(ImageBounds(*dest));
}

// Can only narrow the current clip, so the image bounds already in it still hold.
void Graphics::ClipRect(int x, int y, int w, int h) { clip = clip.Intersection(Rect(x + transX, y + transY, w, h)); }

void Graphics::ClearClipRect() { clip = ImageBounds(*dest); }

// The answer depends on the current translation: a clip set at x = 10 reads as x = 5 after
// Translate(5, 0).
Rect Graphics::GetClipRect() const { return {clip.x - transX, clip.y - transY, clip.width, clip.height}; }

// Takes rectangles before translation and adds it here, so callers must not add it themselves.
// Rectangles that the clip removes entirely are dropped. Callers that need translucent pixels
// blended once pass pieces that do not overlap.
void Graphics::FillDeviceRects(const Rect* rects, int count)
{
    if (color.a <= 0 || clip.IsEmpty())
        return;
    std::vector<Rect> clipped;
    clipped.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Rect r =
            Rect(rects[i].x + transX, rects[i].y + transY, rects[i].width, rects[i].height).Intersection(clip);
        if (!r.IsEmpty())
            clipped.push_back(r);
    }
    if (clipped.empty())
        return;
    // Blend mode 1 adds; any other value blends over.
    Compositor::FillRects(*dest, clipped.data(), static_cast<int>(clipped.size()), PremultipliedArgb(color),
                          blendMode == 1 ? Compositor::Op::Add : Compositor::Op::Over);
}

void Graphics::FillRect(int x, int y, int w, int h)
{
    const Rect r(x, y, w, h);
    if (!r.IsEmpty())
        FillDeviceRects(&r, 1);
}

// The outline covers w + 1 by h + 1 pixels. DrawRect(0, 0, 4, 3) fills five pixels in rows 0 and
// 3, and columns 0 and 4 in rows 1 and 2. A zero width or height gives a straight line or a single
// pixel.
void Graphics::DrawRect(int x, int y, int w, int h)
{
    if (w < 0 || h < 0)
        return;
    Rect edges[4];
    int n = 0;
    edges[n++] = Rect(x, y, w + 1, 1);
    if (h > 0)
        edges[n++] = Rect(x, y + h, w + 1, 1);
    // The sides leave out the top and bottom rows, or a translucent colour would be blended twice
    // at the corners.
    if (h > 1) {
        edges[n++] = Rect(x, y + 1, 1, h - 1);
        if (w > 0)
            edges[n++] = Rect(x + w, y + 1, 1, h - 1);
    }
    FillDeviceRects(edges, n);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // Bresenham along the major axis, merging each straight run into one rectangle so that
    // every pixel is blended exactly once. Only the steps inside the clip are walked, each
    // placed directly, so that a line reaching far off screen costs no more than its visible part.
    if (clip.IsEmpty())
        return;
    // Widened to 64 bits because the difference of two ints may not fit in an int. For steep lines
    // the axes are swapped, so below x is the major axis and y the minor one.
    const bool steep = std::abs(static_cast<std::int64_t>(y2) - y1) > std::abs(static_cast<std::int64_t>(x2) - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    // Walking from the lower major coordinate makes both orders of the end points give the same
    // pixels.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(y2) - y1);
    const int step = y1 < y2 ? 1 : -1;
    const std::int64_t half = dx / 2;
    // Minor-axis moves made before step k (wide products: a line may span the whole int range).
    const auto moves = [&](std::int64_t k) -> std::int64_t {
        // The result is (k * dy - half) / dx rounded up, and at least 0. With dx = 4 and dy = 2,
        // steps 0 to 4 give 0, 0, 1, 1, 2, hence three runs. For a single point dx is 0, but along
        // is then 0 too and the division is not reached.
        const __int128 along = static_cast<__int128>(k) * dy - half;
        return along > 0 ? static_cast<std::int64_t>((along + dx - 1) / dx) : 0;
    };

    // The clip's extent along the major axis, taken back to local coordinates to match the end
    // points. A line that misses it leaves first above last, and the loop does not run. The minor
    // axis is left to FillDeviceRects.
    const std::int64_t clipStart = steep ? clip.y - transY : clip.x - transX;
    const std::int64_t clipEnd = clipStart + (steep ? clip.height : clip.width) - 1;
    const std::int64_t first = std::max<std::int64_t>(0, clipStart - x1);
    const std::int64_t last = std::min<std::int64_t>(dx, clipEnd - x1);
    std::vector<Rect> runs;
    for (std::int64_t k = first; k <= last;) {
        const std::int64_t m = moves(k);
        std::int64_t end = k;
        // Extends the run while the minor coordinate stays the same, so a horizontal line becomes
        // one rectangle.
        while (end < last && moves(end + 1) == m)
            ++end;
        const int major = static_cast<int>(x1 + k);
        const int minor = static_cast<int>(y1 + step * m);
        const int len = static_cast<int>(end - k + 1);
        // Undoes the axis swap of steep lines.
        runs.push_back(steep ? Rect(minor, major, 1, len) : Rect(major, minor, len, 1));
        k = end + 1;
    }
    FillDeviceRects(runs.data(), static_cast<int>(runs.size()));
}

// Scanline fill with the nonzero winding rule: a pixel is filled when its centre lies inside, so
// the middle of a five-pointed star is filled too. The outline closes itself from the last point
// to the first. The corners (0, 0), (4, 0), (4, 2), (0, 2) fill four pixels in rows 0 and 1.
void Graphics::PolyFill(const Point* points, int count)
{
    if (points == nullptr || count < 3 || color.a <= 0)
        return;
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    // Limiting the rows to the clip keeps a polygon that reaches far off screen from costing a
    // pass for each hidden row.
    top = std::max(top, clip.y - transY);
    bottom = std::min(bottom, clip.y + clip.height - transY);
    const double clipLeft = clip.x - transX;
    const double clipRight = clipLeft + clip.width;

    std::vector<Rect> spans;
    std::vector<std::pair<double, int>> crossings;
    for (int y = top; y < bottom; ++y) {
        // Corners have whole coordinates, so none lies on a row's centre line. An edge therefore
        // either crosses it or does not, and horizontal edges add no crossing.
        const double cy = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % count];
            const bool down = a.y <= cy && b.y > cy;
            const bool up = b.y <= cy && a.y > cy;
            if (!down && !up)
                continue;
            // The edge spans cy, so the divisor cannot be zero. The differences are taken in
            // double because they could overflow an int.
            const double x = a.x + (cy - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
            crossings.emplace_back(x, down ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        // A span opens when the winding leaves 0 and closes when it returns to 0. Overlapping
        // parts of the polygon thus share one span, and their pixels are blended once.
        int winding = 0;
        double start = 0;
        for (const auto& [x, dir] : crossings) {
            const int before = winding;
            winding += dir;
            if (before == 0 && winding != 0) {
                start = x;
            } else if (before != 0 && winding == 0) {
                // Pixels whose centre c satisfies start <= c < x, within the clip.
                const int first = static_cast<int>(std::ceil(std::clamp(start, clipLeft, clipRight) - 0.5));
                // A span from 1.2 to 4.5 gives first = 1 and end = 4, so pixels 1 to 3 are filled;
                // pixel 4 has its centre at 4.5, which is excluded. Clamping to the clip first
                // also keeps the conversion to int in range.
                const int end = static_cast<int>(std::ceil(std::clamp(x, clipLeft, clipRight) - 0.5));
                if (end > first)
                    spans.emplace_back(first, y, end - first, 1);
            }
        }
    }
    FillDeviceRects(spans.data(), static_cast<int>(spans.size()));
}

void Graphics::DrawString(std::string_view utf8, int x, int y)
{
    if (font != nullptr)
        font->DrawString(*this, x, y, utf8);
}

// Uses the colour passed in, not the current one, but follows the current blend mode, translation
// and clip.
void Graphics::DrawCoverage(const CoverageMask& mask, int x, int y, const Color& c)
{
    if (mask.data == nullptr || c.a <= 0)
        return;
    const int dx = x + transX;
    const int dy = y + transY;
    const Rect area = Rect(dx, dy, mask.width, mask.height).Intersection(clip);
    if (area.IsEmpty())
        return;
    // The mask's unclipped origin goes along with the clipped area, which alone no longer tells
    // where the mask's first row and column lie.
    Compositor::DrawCoverage(*dest, mask, dx, dy, area, PremultipliedArgb(c),
                             blendMode == 1 ? Compositor::Op::Add : Compositor::Op::Over);
}

// Image draws end here. src must already lie inside the image, as the callers ensure by
// intersecting it with the image bounds. partToLocal maps positions counted from the part's own
// corner, not the image's, to local coordinates. With tileArea, also in local coordinates, the
// part fills that area instead of being placed once.
void Graphics::DrawPart(const Image& image, const Rect& src, const Transform2D& partToLocal, Sampling sampling,
                        const Rect* tileArea)
{
    if (src.IsEmpty() || clip.IsEmpty())
        return;
    // Without tintImages the current colour is ignored, its alpha included, so an image can still
    // be drawn while the colour is fully transparent.
    const bool tinted = tintImages && color != gColorWhite;
    if (tinted && color.a <= 0)
        return;

    Compositor::ImageDraw draw;
    draw.image = &image;
    draw.part = src;
    const Transform2D& t = partToLocal;
    // Plain placements, most draws of all, skip the general bounds below.
    const bool placed = t.m00 == 1 && t.m01 == 0 && t.m10 == 0 && t.m11 == 1 && IsInteger(t.m02) && IsInteger(t.m12);
    draw.partToDest = placed ? t : Snapped(t);
    // Added after snapping; being whole pixels, the translation keeps whole offsets whole.
    draw.partToDest.Translate(transX, transY);
    const Transform2D& m = draw.partToDest;
    // No corner of the part can be placed at NaN or infinity.
    if (!IsFinite(m))
        return;

    Rect bounds;
    if (placed && tileArea == nullptr) {
        // Far-off placements are dropped before the conversion to int, which is undefined for
        // values that do not fit.
        const double limit = 1 << 20;
        if (!(m.m02 > -limit && m.m02 + src.width < limit && m.m12 > -limit && m.m12 + src.height < limit))
            return;
        bounds = Rect(static_cast<int>(m.m02), static_cast<int>(m.m12), src.width, src.height);
        draw.edges = Compositor::Edges::Pad;
    } else if (tileArea != nullptr) {
        // The area alone sets the bounds, whatever the size of the part.
        bounds = Rect(tileArea->x + transX, tileArea->y + transY, tileArea->width, tileArea->height);
        draw.edges = Compositor::Edges::Tile;
    } else {
        // The corners of the part, or for a bilinear fade at the edges, of the part grown by the
        // half source pixel over which the fade runs.
        const auto bound = [&m, &src](double grow, double& left, double& top, double& right, double& bottom) {
            // Starting from inverted infinities lets the first corner set all four bounds. All
            // four corners are tried because rotation or mirroring can make any of them the
            // outermost.
            left = top = HUGE_VAL;
            right = bottom = -HUGE_VAL;
            for (const double px : {-grow, src.width + grow})
                for (const double py : {-grow, src.height + grow}) {
                    const double x = m.MapX(px, py);
                    const double y = m.MapY(px, py);
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        };
        double left, top, right, bottom;
        bound(0, left, top, right, bottom);
        // Whole-pixel, axis-aligned placements cover their rectangle exactly, so a bilinear
        // draw may repeat its edge pixels there instead of fading them out.
        const bool aligned =
            m.m01 == 0 && m.m10 == 0 && IsInteger(left) && IsInteger(right) && IsInteger(top) && IsInteger(bottom);
        draw.edges = aligned ? Compositor::Edges::Pad : Compositor::Edges::Transparent;
        // A part 10 pixels wide, doubled and placed at x = 3.25, spans 3.25 to 23.25. Grown by
        // half a source pixel it spans 2.25 to 24.25, so pixel columns 2 and 24, where the fade
        // still shows, are not cut off.
        if (!aligned && sampling == Sampling::Bilinear)
            bound(0.5, left, top, right, bottom);
        const double limit = 1 << 20;
        if (!(left > -limit && right < limit && top > -limit && bottom < limit))
            return;
        // Rounding outwards takes in pixels that are only partly covered.
        const int x0 = static_cast<int>(std::floor(left));
        const int y0 = static_cast<int>(std::floor(top));
        bounds = Rect(x0, y0, static_cast<int>(std::ceil(right)) - x0, static_cast<int>(std::ceil(bottom)) - y0);
    }
    draw.area = bounds.Intersection(clip);
    if (draw.area.IsEmpty())
        return;
    draw.filter = sampling == Sampling::Bilinear ? Compositor::Filter::Bilinear : Compositor::Filter::Nearest;
    draw.op = blendMode == 1 ? Compositor::Op::Add : Compositor::Op::Over;
    draw.tinted = tinted;
    if (tinted)
        draw.tint = PremultipliedArgb(color);
    Compositor::DrawImage(*dest, draw);
}

void Graphics::DrawImage(const Image* image, int x, int y)
{
    if (image != nullptr)
        DrawImage(image, x, y, ImageBounds(*image));
}

void Graphics::DrawImage(const Image* image, int x, int y, const Rect& src)
{
    if (image == nullptr)
        return;
    const Rect part = src.Intersection(ImageBounds(*image));
    // When src sticks out of the image, the drawing moves by the part cut off, so the remaining
    // pixels stay where they would have been. With src.x = -2 the first image column lands at x +
    // 2.
    DrawPart(*image, part, Translation(x + part.x - src.x, y + part.y - src.y), Sampling::Nearest);
}

void Graphics::DrawImage(const Image* image, const Rect& destRect, const Rect& src)
{
    DrawImageMirror(image, destRect, src, false);
}

void Graphics::DrawImageStretched(const Image* image, int x, int y, int w, int h)
{
    if (image != nullptr)
        DrawImage(image, Rect(x, y, w, h), ImageBounds(*image));
}

void Graphics::DrawImageMirror(const Image* image, int x, int y, const Rect& src, bool mirror)
{
    // The destination has the size of src, so both scales are 1 and sampling stays nearest.
    DrawImageMirror(image, Rect(x, y, src.width, src.height), src, mirror);
}

void Graphics::DrawImageMirror(const Image* image, const Rect& destRect, const Rect& src, bool mirror)
{
    if (image == nullptr || destRect.IsEmpty() || src.IsEmpty())
        return;
    // The scales below come from the src asked for, not from the clipped part, so a src reaching
    // outside the image leaves a gap rather than stretching what remains.
    const Rect part = src.Intersection(ImageBounds(*image));
    const double sx = static_cast<double>(destRect.width) / src.width;
    const double sy = static_cast<double>(destRect.height) / src.height;
    Transform2D t;
    if (mirror) {
        t.Scale(-sx, sy);
        // A negative scale runs leftwards, so the offset starts at the right edge. With destRect.x
        // = 10, a width of 20 and src 10 wide, source position 0 maps to 30 and position 10 to 10.
        t.Translate(destRect.x + destRect.width - (part.x - src.x) * sx, destRect.y + (part.y - src.y) * sy);
    } else {
        t.Scale(sx, sy);
        t.Translate(destRect.x + (part.x - src.x) * sx, destRect.y + (part.y - src.y) * sy);
    }
    // At the original size pixels map one to one, mirrored or not, so no filtering is needed.
    const bool scaled = destRect.width != src.width || destRect.height != src.height;
    DrawPart(*image, part, t, scaled ? ScaledSampling() : Sampling::Nearest);
}

void Graphics::DrawImageFrame(const Image* image, int x, int y, int frame)
{
    DrawImageFrameMirror(image, x, y, frame, false);
}

void Graphics::DrawImageFrameMirror(const Image* image, int x, int y, int frame, bool mirror)
{
    // A frame number out of range draws nothing.
    if (image == nullptr || frame < 0 || frame >= image->GetFrameCount())
        return;
    DrawImageMirror(image, x, y, image->GetFrameRect(frame), mirror);
}

void Graphics::DrawImageAtFloat(const Image* image, float x, float y)
{
    if (image != nullptr)
        DrawImagePartAtFloat(image, x, y, ImageBounds(*image));
}

void Graphics::DrawImagePartAtFloat(const Image* image, float x, float y, const Rect& src)
{
    if (image == nullptr)
        return;
    const Rect part = src.Intersection(ImageBounds(*image));
    // Bilinear sampling lets an image move by fractions of a pixel. At whole coordinates DrawPart
    // treats this as a plain placement and does not fade the edges.
    DrawPart(*image, part,
             Translation(static_cast<double>(x) + part.x - src.x, static_cast<double>(y) + part.y - src.y),
             Sampling::Bilinear);
}

void Graphics::DrawRotatedImage(const Image* image, float x, float y, double radians)
{
    if (image != nullptr)
        DrawRotatedImage(image, x, y, radians, ImageBounds(*image));
}

void Graphics::DrawRotatedImage(const Image* image, float x, float y, double radians, const Rect& src)
{
    Transform2D t;
    t.Rotate(radians);
    // x and y give the top left corner before turning, and the centre is the pivot: a 10 by 6 src
    // at (20, 30) turns about (25, 33).
    DrawPartTransformed(image, src, t, x + src.width / 2.0, y + src.height / 2.0, ScaledSampling());
}

// Here x and y say where the middle of the image goes, unlike in DrawRotatedImage.
void Graphics::DrawImageTransformed(const Image* image, const Transform2D& transform, float x, float y)
{
    if (image != nullptr)
        DrawPartTransformed(image, ImageBounds(*image), transform, x, y, ScaledSampling());
}

void Graphics::DrawImageTransformed(const Image* image, const Transform2D& transform, float x, float y, const Rect& src)
{
    DrawPartTransformed(image, src, transform, x, y, ScaledSampling());
}

// Bilinear whatever ScaledSampling would choose.
void Graphics::DrawImageTransformedSmooth(const Image* image, const Transform2D& transform, float x, float y)
{
    if (image != nullptr)
        DrawPartTransformed(image, ImageBounds(*image), transform, x, y, Sampling::Bilinear);
}

void Graphics::DrawImageTransformedSmooth(const Image* image, const Transform2D& transform, float x, float y,
                                          const Rect& src)
{
    DrawPartTransformed(image, src, transform, x, y, Sampling::Bilinear);
}

void Graphics::DrawPartTransformed(const Image* image, const Rect& src, const Transform2D& transform, double x,
                                   double y, Sampling sampling)
{
    if (image == nullptr || src.IsEmpty())
        return;
    // Clipping does not move the pivot, which stays the middle of the src asked for. With src.x =
    // -4 and a width of 10 that middle is at 1, so the part's first column starts at -1.
    const Rect part = src.Intersection(ImageBounds(*image));
    // Part pixels -> centred on the requested rectangle's middle -> transformed -> placed.
    Transform2D t = Translation(part.x - src.x - src.width / 2.0, part.y - src.y - src.height / 2.0);
    // Centring has to come before the transform, or a rotation would swing the part around its
    // corner.
    t = transform * t;
    t.Translate(x, y);
    DrawPart(*image, part, t, sampling);
}

void Graphics::DrawImageBox(const Image* image, const Rect& destRect)
{
    if (image != nullptr)
        DrawImageBox(image, destRect, ImageBounds(*image));
}

// Draws a frame of nine pieces: corners at their own size, edges and middle tiled to fill the
// rest. Source 30 wide and box 100 wide give corners of 10 and a middle column of 10 repeated over
// 80.
void Graphics::DrawImageBox(const Image* image, const Rect& destRect, const Rect& src)
{
    if (image == nullptr || destRect.IsEmpty())
        return;
    const Rect part = src.Intersection(ImageBounds(*image));
    if (part.IsEmpty())
        return;
    // Columns and rows of the source: corner, middle, corner. A box narrower than its two
    // corners shows each corner's outer half.
    const int cw = part.width / 3;
    const int ch = part.height / 3;
    // In a box 15 wide with cw = 10, leftW is 7 and rightW is 8, leaving no middle. Taking rightW
    // from what remains keeps the two from overlapping.
    const int leftW = std::min(cw, destRect.width / 2);
    const int rightW = std::min(cw, destRect.width - leftW);
    const int topH = std::min(ch, destRect.height / 2);
    const int bottomH = std::min(ch, destRect.height - topH);
    // The right column starts rightW before the part's end, so a shortened corner keeps its outer
    // pixels.
    const int srcX[3] = {part.x, part.x + cw, part.x + part.width - rightW};
    // The middle takes what the division by three leaves over: 32 splits into 10, 12 and 10.
    const int srcW[3] = {leftW, part.width - 2 * cw, rightW};
    const int srcY[3] = {part.y, part.y + ch, part.y + part.height - bottomH};
    const int srcH[3] = {topH, part.height - 2 * ch, bottomH};
    const int dstX[3] = {destRect.x, destRect.x + leftW, destRect.x + destRect.width - rightW};
    const int dstW[3] = {leftW, destRect.width - leftW - rightW, rightW};
    const int dstY[3] = {destRect.y, destRect.y + topH, destRect.y + destRect.height - bottomH};
    const int dstH[3] = {topH, destRect.height - topH - bottomH, bottomH};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect piece(srcX[col], srcY[row], srcW[col], srcH[row]);
            const Rect area(dstX[col], dstY[row], dstW[col], dstH[row]);
            // Corners are empty when the source is under three pixels wide or high, and the middle
            // then covers that whole direction.
            if (piece.IsEmpty() || area.IsEmpty())
                continue;
            // Tiling starts at the area's top left corner, and the area cuts off the last repeat
            // where it does not fit.
            DrawPart(*image, piece, Translation(area.x, area.y), Sampling::Nearest, &area);
        }
    }
}

} // namespace Sexy
