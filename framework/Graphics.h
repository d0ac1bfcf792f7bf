#pragma once

#include "framework/Color.h"
#include "framework/CoverageMask.h"
#include "framework/Geometry.h"
#include "framework/Transform2D.h"

#include <string_view>

namespace Sexy {

class Font;
class Image;
class MemoryImage;

// Draws into a MemoryImage. Cheap to copy: a widget draws through a translated, clipped copy.
// A null image, an empty rectangle or a cel outside the image's cels draws nothing.
class Graphics {
public:
    explicit Graphics(MemoryImage& destination);

    MemoryImage* GetDestImage() const { return dest; }

    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    void SetFont(Font* f) { font = f; }
    Font* GetFont() const { return font; }
    // 0 normal (source over), 1 additive (saturating).
    void SetBlendMode(int mode) { blendMode = mode; }
    int GetBlendMode() const { return blendMode; }
    // While on, image pixels are multiplied channel by channel by the colour.
    void SetTintImages(bool on) { tintImages = on; }
    bool GetTintImages() const { return tintImages; }
    // Bilinear filtering of scaled, rotated and transformed draws while on, nearest while off.
    void Set3DEnabled(bool on) { smooth = on; }
    bool Is3DEnabled() const { return smooth; }

    // Moves the origin of everything drawn afterwards, clip rectangles included.
    void Translate(int dx, int dy);
    int GetTransX() const { return transX; }
    int GetTransY() const { return transY; }

    // Replaces the clip (limited to the destination); ClipRect intersects it with the current one.
    void SetClipRect(int x, int y, int w, int h);
    void SetClipRect(const Rect& r) { SetClipRect(r.x, r.y, r.width, r.height); }
    void ClipRect(int x, int y, int w, int h);
    void ClipRect(const Rect& r) { ClipRect(r.x, r.y, r.width, r.height); }
    void ClearClipRect();
    // In this graphics' translated coordinates.
    Rect GetClipRect() const;

    void FillRect(int x, int y, int w, int h);
    void FillRect(const Rect& r) { FillRect(r.x, r.y, r.width, r.height); }
    // One-pixel outline over columns x .. x + w and rows y .. y + h; a zero size gives a line,
    // a negative one nothing.
    void DrawRect(int x, int y, int w, int h);
    void DrawRect(const Rect& r) { DrawRect(r.x, r.y, r.width, r.height); }
    // One pixel wide, both ends included.
    void DrawLine(int x1, int y1, int x2, int y2);
    // Fills the pixels whose centres lie inside the polygon (non-zero winding).
    void PolyFill(const Point* points, int count);
    // y is the baseline; nothing without a font.
    void DrawString(std::string_view utf8, int x, int y);

    void DrawImage(const Image* image, int x, int y);
    void DrawImage(const Image* image, int x, int y, const Rect& src);
    void DrawImage(const Image* image, const Rect& dest, const Rect& src);
    void DrawImageStretched(const Image* image, int x, int y, int w, int h);
    // Flipped left to right when `mirror` is set.
    void DrawImageMirror(const Image* image, int x, int y, const Rect& src, bool mirror = true);
    void DrawImageMirror(const Image* image, const Rect& dest, const Rect& src, bool mirror = true);
    void DrawImageFrame(const Image* image, int x, int y, int frame);
    void DrawImageFrameMirror(const Image* image, int x, int y, int frame, bool mirror = true);
    // Sub-pixel placement, always bilinear.
    void DrawImageAtFloat(const Image* image, float x, float y);
    void DrawImagePartAtFloat(const Image* image, float x, float y, const Rect& src);
    // (x, y) is the top-left of the unrotated image or part, which turns about its centre;
    // positive radians turn counter-clockwise on screen.
    void DrawRotatedImage(const Image* image, float x, float y, double radians);
    void DrawRotatedImage(const Image* image, float x, float y, double radians, const Rect& src);
    // The transform applies about the image's (or part's) centre, which lands on (x, y).
    void DrawImageTransformed(const Image* image, const Transform2D& transform, float x, float y);
    void DrawImageTransformed(const Image* image, const Transform2D& transform, float x, float y, const Rect& src);
    // As DrawImageTransformed, always bilinear.
    void DrawImageTransformedSmooth(const Image* image, const Transform2D& transform, float x, float y);
    void DrawImageTransformedSmooth(const Image* image, const Transform2D& transform, float x, float y,
                                    const Rect& src);
    // The image (or part) cut 3 x 3; corners kept, edges and centre tiled over `dest`.
    void DrawImageBox(const Image* image, const Rect& dest);
    void DrawImageBox(const Image* image, const Rect& dest, const Rect& src);

    // Paints `color` through the coverage bitmap with its top-left at (x, y); fonts draw with this.
    void DrawCoverage(const CoverageMask& mask, int x, int y, const Color& color);

private:
    enum class Sampling { Nearest, Bilinear };

    // Draws `src` (already clipped to the image) mapped by `partToLocal`, from the part's own
    // coordinates to this graphics' coordinates; with `tileArea`, repeats it over that area.
    void DrawPart(const Image& image, const Rect& src, const Transform2D& partToLocal, Sampling sampling,
                  const Rect* tileArea = nullptr);
    void DrawPartTransformed(const Image* image, const Rect& src, const Transform2D& transform, double x, double y,
                             Sampling sampling);
    void FillDeviceRects(const Rect* rects, int count);
    Sampling ScaledSampling() const { return smooth ? Sampling::Bilinear : Sampling::Nearest; }

    MemoryImage* dest;
    Color color = gColorWhite;
    Font* font = nullptr;
    int blendMode = 0;
    bool tintImages = false;
    bool smooth = false;
    int transX = 0;
    int transY = 0;
    Rect clip; // in destination pixels
};

} // namespace Sexy
