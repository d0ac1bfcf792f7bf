// Shared drawing helpers for the picture generator: colours, shapes with shading and outlines,
// text labels and frame strips, all on top of cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace imagegen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgb Hex(uint32_t rgb, double alpha = 1.0);
Rgb Lighter(const Rgb& c, double amount);
Rgb Darker(const Rgb& c, double amount);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb WithAlpha(const Rgb& c, double alpha);

// One ARGB picture; owns its cairo surface and context.
class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr_.get(); }
    cairo_surface_t* Surface() const { return surface_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_;
};

// Draws `frames` cels of frameW x frameH side by side; each call gets a context clipped and
// translated to its cel.
using FrameFn = std::function<void(cairo_t*, int frame)>;
void DrawStrip(Canvas& canvas, int frameW, int frameH, int frames, const FrameFn& draw);

// Saves and restores the cairo state around a scope.
class Saved {
public:
    explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~Saved() { cairo_restore(cr_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    cairo_t* cr_;
};

void SetColor(cairo_t* cr, const Rgb& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

// Fills the current path with a top-to-bottom gradient from light to dark, then strokes it.
void FillShaded(cairo_t* cr, const Rgb& base, double top, double bottom, double outlineWidth = 1.0,
                const Rgb* outline = nullptr);
// Fills the current path with a radial highlight centred up-left of (cx, cy).
void FillBall(cairo_t* cr, const Rgb& base, double cx, double cy, double radius, double outlineWidth = 1.0);
void StrokeOutline(cairo_t* cr, const Rgb& c, double width);

// A shaded, outlined panel with a bevel, as used by boxes and buttons.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& base, const Rgb& rim,
           double rimWidth);
// A soft radial glow of the colour, fading to transparent at `radius`.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& c);
// Soft dark ellipse used under things standing on the ground.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

enum class Align { Left, Centre, Right };
// Bold sans label with a dark outline, baseline chosen so the text is centred on cy.
void Label(cairo_t* cr, const std::string& text, double x, double cy, double size, const Rgb& fill, const Rgb& outline,
           Align align = Align::Centre, bool bold = true, double outlineWidth = 2.0);
void SerifLabel(cairo_t* cr, const std::string& text, double x, double cy, double size, const Rgb& fill,
                const Rgb& outline, Align align = Align::Centre);

// Deterministic pseudo-random numbers for textures (same sequence every run).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Next();
    double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    uint32_t state_;
};

uint32_t HashName(const std::string& text);

constexpr double kPi = 3.14159265358979323846;

} // namespace imagegen
