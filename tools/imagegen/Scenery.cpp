/*
 * Paints landscape pieces straight onto a cairo context, in user coordinates with y growing
 * downwards. Most pieces build a path, set its colour or shading from the same measurements, and
 * paint it before starting the next. Later paint covers earlier paint, so shadows come first and
 * details last, and reordering the steps changes the picture. Nothing is kept between calls:
 * pieces with a seed make their own Noise from it and draw their variation from that. Standing
 * pieces measure upwards from their foot at y, and nearly all their dimensions are fractions of
 * size.
 */
#include "tools/imagegen/Scenery.h"

#include <cmath>

namespace imagegen {

void Sky(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this gives up just the one
    // from creation; without it each call would leak a pattern.
    cairo_pattern_destroy(p);
}

void Sun(cairo_t* cr, double cx, double cy, double r)
{
    // The halo, three times the disc's radius, goes down first so the disc stays crisp on top of
    // it.
    Glow(cr, cx, cy, r * 3, Hex(0xFFF0A0, 0.6));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillBall(cr, Hex(0xFFE040), cx, cy, r, 0);
}

void Cloud(cairo_t* cr, double cx, double cy, double size, double alpha)
{
    // Each row is a puff's x offset, y offset and radius as fractions of size. At size 80 the
    // first puff is centred 44 left of and 8 below the middle, with radius 28.
    const double puffs[][3] = {
        {-0.55, 0.1, 0.35}, {-0.2, -0.15, 0.45}, {0.25, -0.1, 0.42}, {0.6, 0.12, 0.32}, {0.0, 0.15, 0.4}};
    // The puffs are drawn into a group and alpha is applied once to the finished cloud. Painted
    // singly at 0.9, two overlapping puffs would reach 0.99 and their seams would show.
    cairo_push_group(cr);
    for (const auto& p : puffs) {
        cairo_arc(cr, cx + p[0] * size, cy + p[1] * size, p[2] * size, 0, 2 * kPi);
        FillBall(cr, Hex(0xFFFFFF), cx + p[0] * size, cy + p[1] * size, p[2] * size, 0);
    }
    EllipsePath(cr, cx, cy + 0.3 * size, size * 0.8, size * 0.12);
    SetColor(cr, Hex(0xC8D4E8, 0.7));
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void Hills(cairo_t* cr, double w, double h, double baseY, double amplitude, const Rgb& colour, uint32_t seed)
{
    Noise n(seed);
    // The slow wave repeats every 700 to 1570 units and the quick one every 310 to 520, so an 800
    // wide ridge shows a few broad swells with smaller ones on them.
    const double f1 = n.Range(0.004, 0.009);
    const double f2 = n.Range(0.012, 0.02);
    const double p1 = n.Range(0, 6);
    const double p2 = n.Range(0, 6);
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 4) {
        // The weights add up to 1, so the ridge stays within baseY plus or minus amplitude.
        // Callers rely on this to know what a band covers.
        const double y = baseY - amplitude * (0.6 * std::sin(x * f1 + p1) + 0.4 * std::sin(x * f2 + p2));
        cairo_line_to(cr, x, y);
    }
    // With a width divisible by 4, such as 800, the last sample falls on the right edge and this
    // side drops straight down.
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    FillShaded(cr, colour, baseY - amplitude, h, 0);
}

void Tree(cairo_t* cr, double x, double y, double size, uint32_t seed, bool pine)
{
    Tree(cr, x, y, size, seed, pine, Hex(0x2E7A2A), Hex(0x5AA23A));
}

void Tree(cairo_t* cr, double x, double y, double size, uint32_t seed, bool pine, const Rgb& leafA, const Rgb& leafB)
{
    Noise n(seed);
    GroundShadow(cr, x + size * 0.15, y, size * 0.55, size * 0.18, 0.35);
    cairo_rectangle(cr, x - size * 0.08, y - size * 0.45, size * 0.16, size * 0.45);
    FillShaded(cr, Hex(0x6A4424), y - size * 0.45, y, 0.8);
    // The leaf colour is the first draw from the noise; a new draw before it would change the
    // colour and crown of every seeded tree.
    const Rgb leaf = Mix(leafA, leafB, n.Unit());
    if (pine) {
        for (int i = 0; i < 3; ++i) {
            // Tiers rise by 0.28 of size but are 0.45 tall, so each overlaps the one below. At
            // size 70 their bases are 24.5, 44.1 and 63.7 above the foot, and the top tip reaches
            // 95.2, well over size.
            const double ty = y - size * (0.35 + i * 0.28);
            const double tw = size * (0.5 - i * 0.12);
            cairo_move_to(cr, x - tw, ty);
            cairo_line_to(cr, x, ty - size * 0.45);
            cairo_line_to(cr, x + tw, ty);
            cairo_close_path(cr);
            FillShaded(cr, Darker(leaf, 0.15), ty - size * 0.45, ty, 0.9);
        }
        return;
    }
    const double cy = y - size * 0.7;
    for (int i = 0; i < 5; ++i) {
        // Five balls sit 72 degrees apart, and the jitter of at most 0.8 radians, about 46
        // degrees, is too small for neighbours to swap places.
        const double a = i * 2 * kPi / 5 + n.Range(0, 0.8);
        const double bx = x + std::cos(a) * size * 0.22;
        const double by = cy + std::sin(a) * size * 0.15;
        const double r = size * n.Range(0.22, 0.3);
        cairo_arc(cr, bx, by, r, 0, 2 * kPi);
        FillBall(cr, leaf, bx, by, r, std::max(0.6, size / 40));
    }
    // The lighter ball is large enough to cover the centres of all five ring balls, which hides
    // the joins in the middle of the crown.
    cairo_arc(cr, x, cy - size * 0.05, size * 0.3, 0, 2 * kPi);
    FillBall(cr, Lighter(leaf, 0.08), x, cy - size * 0.05, size * 0.3, 0);
}

void Bush(cairo_t* cr, double x, double y, double size, uint32_t seed)
{
    Noise n(seed);
    GroundShadow(cr, x, y, size * 0.6, size * 0.2, 0.3);
    const Rgb leaf = Mix(Hex(0x3A8A30), Hex(0x6AB040), n.Unit());
    for (int i = 0; i < 4; ++i) {
        const double bx = x + (i - 1.5) * size * 0.25;
        // Odd balls sit higher. The low ones are 0.3 of size above the foot, which equals the
        // largest radius, so their circles can't sink below y.
        const double by = y - size * 0.3 - (i % 2) * size * 0.12;
        const double r = size * n.Range(0.22, 0.3);
        cairo_arc(cr, bx, by, r, 0, 2 * kPi);
        FillBall(cr, leaf, bx, by, r, std::max(0.5, size / 40));
    }
}

void Rock(cairo_t* cr, double x, double y, double size, uint32_t seed)
{
    Noise n(seed);
    GroundShadow(cr, x + size * 0.1, y, size * 0.6, size * 0.2, 0.35);
    cairo_move_to(cr, x - size * 0.5, y);
    // The foot is fixed and just the upper corners vary. Their x ranges don't overlap, so the
    // outline can't cross itself.
    cairo_line_to(cr, x - size * n.Range(0.35, 0.5), y - size * n.Range(0.3, 0.5));
    cairo_line_to(cr, x - size * 0.1, y - size * n.Range(0.55, 0.75));
    cairo_line_to(cr, x + size * n.Range(0.2, 0.35), y - size * n.Range(0.5, 0.65));
    cairo_line_to(cr, x + size * 0.5, y - size * n.Range(0.15, 0.3));
    cairo_line_to(cr, x + size * 0.45, y);
    cairo_close_path(cr);
    FillShaded(cr, Mix(Hex(0x8A8A8A), Hex(0xA89A88), n.Unit()), y - size * 0.7, y, std::max(0.8, size / 30));
}

void House(cairo_t* cr, double x, double y, double size, const Rgb& roof, uint32_t seed)
{
    Noise n(seed);
    const double w = size;
    const double wallH = size * 0.5;
    GroundShadow(cr, x + w * 0.1, y, w * 0.65, w * 0.18, 0.35);
    cairo_rectangle(cr, x - w / 2, y - wallH, w, wallH);
    FillShaded(cr, Mix(Hex(0xE8D8B0), Hex(0xD8C090), n.Unit()), y - wallH, y, std::max(0.8, size / 40));
    // Timber beams.
    cairo_move_to(cr, x - w / 2, y - wallH * 0.5);
    cairo_line_to(cr, x + w / 2, y - wallH * 0.5);
    SetColor(cr, Hex(0x6A4424, 0.7));
    cairo_set_line_width(cr, std::max(0.8, size / 30));
    cairo_stroke(cr);
    // Door and window.
    cairo_rectangle(cr, x - w * 0.1, y - wallH * 0.62, w * 0.2, wallH * 0.62);
    FillShaded(cr, Hex(0x7A4A22), y - wallH * 0.6, y, 0.7);
    cairo_rectangle(cr, x + w * 0.2, y - wallH * 0.75, w * 0.16, w * 0.14);
    SetColor(cr, Hex(0xF8E070));
    cairo_fill_preserve(cr);
    StrokeOutline(cr, Hex(0x4A3018), 0.8);
    // Roof.
    cairo_move_to(cr, x - w * 0.62, y - wallH + 1);
    cairo_line_to(cr, x, y - wallH - size * 0.5);
    cairo_line_to(cr, x + w * 0.62, y - wallH + 1);
    cairo_close_path(cr);
    FillShaded(cr, roof, y - wallH - size * 0.5, y - wallH, std::max(0.8, size / 35));
    // Chimney.
    cairo_rectangle(cr, x + w * 0.22, y - wallH - size * 0.42, w * 0.1, size * 0.2);
    FillShaded(cr, Hex(0x9A6A4A), y - wallH - size * 0.42, y - wallH - size * 0.22, 0.7);
}

void Castle(cairo_t* cr, double x, double y, double size, const Rgb& stone, const Rgb& roof, bool lit)
{
    auto towerAt = [&](double tx, double w, double h) {
        cairo_rectangle(cr, tx - w / 2, y - h, w, h);
        FillShaded(cr, stone, y - h, y, std::max(1.0, size / 80));
        cairo_move_to(cr, tx - w * 0.65, y - h);
        cairo_line_to(cr, tx, y - h - w * 1.1);
        cairo_line_to(cr, tx + w * 0.65, y - h);
        cairo_close_path(cr);
        FillShaded(cr, roof, y - h - w * 1.1, y - h, std::max(1.0, size / 80));
        cairo_rectangle(cr, tx - w * 0.1, y - h * 0.75, w * 0.2, h * 0.16);
        SetColor(cr, lit ? Hex(0xFFD060) : Hex(0x2A1A10));
        cairo_fill(cr);
        if (lit)
            Glow(cr, tx, y - h * 0.67, w * 0.45, Hex(0xFFD060, 0.55));
    };
    GroundShadow(cr, x, y, size * 0.7, size * 0.1, 0.3);
    cairo_rectangle(cr, x - size * 0.45, y - size * 0.4, size * 0.9, size * 0.4);
    FillShaded(cr, Darker(stone, 0.05), y - size * 0.4, y, std::max(1.0, size / 80));
    // Merlons in mirror pairs about the middle, so both curtain walls carry the same battlements.
    for (int i = -4; i <= 4; ++i) {
        const double mx = x + i * size * 0.1;
        cairo_rectangle(cr, mx - size * 0.032, y - size * 0.45, size * 0.064, size * 0.05);
        FillShaded(cr, stone, y - size * 0.45, y - size * 0.4, 0.6);
    }
    // The side towers hide the wall's ends and the outermost merlons, so they must follow the
    // wall; the middle tower comes last. Its spire peaks at 0.8 + 0.22 * 1.1 = 1.042 of size above
    // the foot.
    towerAt(x - size * 0.45, size * 0.18, size * 0.6);
    towerAt(x + size * 0.45, size * 0.18, size * 0.6);
    towerAt(x, size * 0.22, size * 0.8);
    // Gate.
    cairo_move_to(cr, x - size * 0.09, y);
    cairo_line_to(cr, x - size * 0.09, y - size * 0.16);
    // Half a turn from kPi runs over the top with y pointing down. It starts where the left jamb
    // ends, so the arch joins without a step.
    cairo_arc(cr, x, y - size * 0.16, size * 0.09, kPi, 2 * kPi);
    cairo_line_to(cr, x + size * 0.09, y);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0x5A3A1A), y - size * 0.25, y, 0.8);
}

void Flower(cairo_t* cr, double x, double y, double size, const Rgb& colour)
{
    // The petals overlap, so they share one path and one fill; a translucent colour would
    // otherwise darken where they meet.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5;
        cairo_arc(cr, x + std::cos(a) * size * 0.45, y + std::sin(a) * size * 0.45, size * 0.35, 0, 2 * kPi);
    }
    SetColor(cr, colour);
    cairo_fill(cr);
    cairo_arc(cr, x, y, size * 0.3, 0, 2 * kPi);
    SetColor(cr, Hex(0xFFE040));
    cairo_fill(cr);
}

void Vignette(cairo_t* cr, double w, double h, double strength)
{
    // The middle stays clear up to the inner radius. At 800 x 600 the radii are 210 and 550 and a
    // corner is 500 away, so it gets about 0.85 of strength.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.35, w / 2, h / 2, std::hypot(w, h) * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace imagegen
