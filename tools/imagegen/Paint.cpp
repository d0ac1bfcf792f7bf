/*
 * Helpers such as RoundedRect and StarPath leave a path on the cairo context, and fillers such as
 * FillShaded and FillBall paint and consume it, so a shape has to be built again before it can be
 * used twice. Colours are straight channel values meant for 0 to 1 with a separate alpha, and
 * nothing here clamps them. Composite drawings such as Panel and the text labels run the whole
 * sequence themselves. Changes of scale, clip or font are undone through Saved, while the source
 * and line width set by a filler stay on the context.
 */
#include "tools/imagegen/Paint.h"

#include <algorithm>
#include <cmath>

namespace imagegen {

// Reads the colour as 0xRRGGBB and ignores the top byte, because opacity comes in separately.
// 0x5A3A1A gives a red of 90 / 255, about 0.35.
Rgb Hex(uint32_t rgb, double alpha)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgb Lighter(const Rgb& c, double amount)
{
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

Rgb Darker(const Rgb& c, double amount) { return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a}; }

// Alpha is blended along with the colour, and a t outside 0 to 1 extrapolates past a or b.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgb WithAlpha(const Rgb& c, double alpha) { return {c.r, c.g, c.b, alpha}; }

// The context is created from surface_, so this relies on surface_ being declared before cr_ in
// the class; that order also destroys the context first.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy),
      cr_(cairo_create(surface_.get()), cairo_destroy)
{
    cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_ROUND);
}

void DrawStrip(Canvas& canvas, int frameW, int frameH, int frames, const FrameFn& draw)
{
    cairo_t* cr = canvas.Cr();
    for (int f = 0; f < frames; ++f) {
        // Has to sit inside the loop: a cairo clip can only shrink and translations add up, so
        // without a restore per cel the second cel would draw nothing.
        Saved s(cr);
        cairo_rectangle(cr, f * frameW, 0, frameW, frameH);
        cairo_clip(cr);
        cairo_translate(cr, f * frameW, 0);
        draw(cr, f);
    }
}

void SetColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Caps the corner at half the shorter side so the arcs cannot overlap: a 20 x 10 box asked for
    // radius 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path cairo_arc would draw a line from the current point to the first
    // corner. The straight edges come from that same joining between the four arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero scale cannot be inverted and would put the context into an error state that stops all
    // later drawing.
    if (rx <= 0 || ry <= 0)
        return;
    // Restoring undoes the scale but keeps the path, so a later stroke has an even width instead
    // of being stretched with the ellipse.
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting a quarter turn puts the first outer tip straight up; turn is in radians.
        // With 5 points the ten corners are 36 degrees apart, alternating between outer and inner.
        const double a = turn - kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + std::cos(a) * r;
        const double y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void StrokeOutline(cairo_t* cr, const Rgb& c, double width)
{
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void FillShaded(cairo_t* cr, const Rgb& base, double top, double bottom, double outlineWidth, const Rgb* outline)
{
    // top and bottom are heights in the caller's current coordinates, not taken from the path, so
    // they should match the shape being filled.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgb hi = Lighter(base, 0.35);
    const Rgb lo = Darker(base, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
    cairo_set_source(cr, p);
    if (outlineWidth > 0) {
        cairo_fill_preserve(cr);
        // The context holds its own reference to the source pattern, so ours can be dropped while
        // it is still set.
        cairo_pattern_destroy(p);
        StrokeOutline(cr, outline ? *outline : WithAlpha(Darker(base, 0.65), base.a), outlineWidth);
    } else {
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void FillBall(cairo_t* cr, const Rgb& base, double cx, double cy, double radius, double outlineWidth)
{
    // The highlight circle lies wholly inside the outer one, which lets the gradient cover the
    // whole plane. For radius 10 at the origin it is centred at (-3.5, -4) with radius 1, inside
    // an outer radius of 10.5.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius * 1.05);
    const Rgb hi = Lighter(base, 0.55);
    const Rgb lo = Darker(base, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
    cairo_set_source(cr, p);
    if (outlineWidth > 0) {
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        StrokeOutline(cr, WithAlpha(Darker(base, 0.7), base.a), outlineWidth);
    } else {
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& base, const Rgb& rim,
           double rimWidth)
{
    // A stroke straddles its path, so insetting by half the rim keeps its outer edge on the box: a
    // rim of 4 runs from x to x + 4.
    RoundedRect(cr, x + rimWidth / 2, y + rimWidth / 2, w - rimWidth, h - rimWidth, radius);
    FillShaded(cr, base, y, y + h, 0);
    // The fill without outline consumed the path, so the rim needs it again.
    RoundedRect(cr, x + rimWidth / 2, y + rimWidth / 2, w - rimWidth, h - rimWidth, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb hi = Lighter(rim, 0.45);
    const Rgb lo = Darker(rim, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, rim.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, rim.r, rim.g, rim.b, rim.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, rim.a);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    // Inner highlight line along the top edge gives the bevel.
    const double inset = rimWidth + 1;
    // Skips the highlight where it would have no room: a rim of 4 gives an inset of 5, so both
    // sides must exceed 12.
    if (w > 2 * inset + 2 && h > 2 * inset + 2) {
        RoundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(0.0, radius - rimWidth));
        SetColor(cr, Hex(0xFFFFFF, 0.18));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The half-unit offset lets a one-unit line cover whole pixels when the box has whole
    // coordinates and no scaling.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius + rimWidth / 2);
    StrokeOutline(cr, Hex(0x1A1008, 0.9), 1);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& c)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.5);
    // Keeps the colour and drops only alpha, so the edge fades out without turning dark.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    if (rx <= 0 || ry <= 0)
        return;
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // The gradient is a unit circle under the scaled axes, so its fade follows the ellipse.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

void TextAt(cairo_t* cr, const std::string& text, double x, double cy, double size, const Rgb& fill, const Rgb& outline,
            Align align, const char* face, bool bold, double outlineWidth)
{
    Saved s(cr);
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double left = x - ext.x_bearing;
    if (align == Align::Centre)
        left = x - ext.width / 2 - ext.x_bearing;
    else if (align == Align::Right)
        left = x - ext.width - ext.x_bearing;
    // Centres the inked box of this text, not the font's line height, so the baseline shifts with
    // the letters. With height 10, y_bearing -10 and cy 50 it is 55, and the ink spans 45 to 55.
    const double baseline = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    // Stroking before filling lets the fill cover the inner half of the outline, so about half of
    // outlineWidth shows around the letters.
    if (outlineWidth > 0) {
        SetColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ext.height / 2, 0, cy + ext.height / 2);
    const Rgb hi = Lighter(fill, 0.4);
    const Rgb lo = Darker(fill, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, fill.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, fill.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace

void Label(cairo_t* cr, const std::string& text, double x, double cy, double size, const Rgb& fill, const Rgb& outline,
           Align align, bool bold, double outlineWidth)
{
    TextAt(cr, text, x, cy, size, fill, outline, align, "DejaVu Sans", bold, outlineWidth);
}

void SerifLabel(cairo_t* cr, const std::string& text, double x, double cy, double size, const Rgb& fill,
                const Rgb& outline, Align align)
{
    // The outline grows with the text but is at least 2: size 14 gets 2, size 40 gets 4.
    TextAt(cr, text, x, cy, size, fill, outline, align, "DejaVu Serif", true, std::max(2.0, size / 10));
}

uint32_t Noise::Next()
{
    state_ = state_ * 1664525u + 1013904223u;
    uint32_t x = state_;
    // The low bits of a linear congruential state repeat after short cycles, and Unit uses the low
    // 24, so higher bits are folded down. Only the returned copy is mixed; state_ keeps its plain
    // sequence.
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    return x;
}

uint32_t HashName(const std::string& text)
{
    // 32-bit FNV-1a, which gives a name the same value on every platform, unlike std::hash. Bytes
    // are taken as unsigned so that non-ASCII characters do not depend on the signedness of char.
    uint32_t h = 2166136261u;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

} // namespace imagegen
