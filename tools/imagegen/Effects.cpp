// Shots, hits, splashes, deaths, coins, shadows and the other short effects on the battlefield.
#include "tools/imagegen/FitInside.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

// Everything that moves or fades follows from t, so a cel can be drawn alone and in any order. The
// same seed must be passed for each cel of one effect, or its rays would jump about between cels.
// The sizes are absolute, not scaled to a box: the glow ends at radius 16 and the rays at 14 at
// most, which suits a centre of (16, 16) in a 32-pixel cel.
void Burst(cairo_t* cr, double cx, double cy, double t, const Rgb& core, const Rgb& rim, int rays, uint32_t seed)
{
    // t runs 0..1 over the effect: flash grows, then fades while the rays fly out.
    const double grow = std::sin(std::min(1.0, t * 1.6) * kPi / 2);
    // Falls slowly at first and then fast: 0.96 at t = 0.2, 0.64 at 0.6, 0 at 1. Glow, rays and
    // core all use it, so at t = 1 the burst has vanished.
    const double fade = 1 - t * t;
    Glow(cr, cx, cy, 4 + grow * 12, WithAlpha(rim, 0.8 * fade));
    Noise n(seed);
    for (int i = 0; i < rays; ++i) {
        // Spreads the rays evenly, then shifts each by up to 0.3 radians. Both random draws of a
        // ray happen at any t, even when (1 - t) cancels the second, so later rays keep their
        // angles from cel to cel.
        const double a = i * 2 * kPi / rays + n.Range(-0.3, 0.3);
        const double r0 = 2 + t * 8;
        const double r1 = r0 + 4 + n.Range(0, 5) * (1 - t);
        cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
    }
    SetColor(cr, WithAlpha(Lighter(rim, 0.4), fade));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The stroke above has used up the path, so no line joins the last ray to this circle. The
    // lower limit keeps a real radius when 5 * (1 - t) reaches 0.
    cairo_arc(cr, cx, cy, std::max(0.5, 5 * (1 - t)), 0, 2 * kPi);
    SetColor(cr, WithAlpha(core, fade));
    cairo_fill(cr);
}

// Draws a jagged line of eight pieces through nine points. The points are worked out once and
// stroked three times, so the layers lie exactly on each other. The jitter moves points in y only,
// which suits bolts that run mostly sideways.
void Bolt(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t seed, double jag, const Rgb& c)
{
    Noise n(seed);
    const int steps = 8;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // The two ends stay unshifted, so the bolt starts and finishes exactly at the given
        // coordinates.
        const double off = (i == 0 || i == steps) ? 0 : n.Range(-jag, jag);
        pts.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + off});
    }
    // Widest first: a faint halo, the colour itself, then a thin white core. In the reverse order
    // the wide strokes would cover the core.
    for (const double width : {5.0, 2.6, 1.0}) {
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].first, pts[i].second);
        const Rgb col = width > 4 ? WithAlpha(c, 0.35) : width > 2 ? c : Hex(0xFFFFFF);
        SetColor(cr, col);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

} // namespace

// Each drawing function paints cel f in a box that starts at (0, 0) and keeps nothing between
// cels. Movement comes only from f and the noise seeds, so a cel comes out the same whatever was
// drawn before it.
void AddEffects(Catalog& c)
{
    c.Fixed("media/images/particle", 16, 16, 1, [](cairo_t* cr, int) { Glow(cr, 8, 8, 8, Hex(0xFFFFFF, 1)); });
    c.Fixed("media/images/particle_z", 16, 16, 1, [](cairo_t* cr, int) {
        Label(cr, "z", 8, 8, 14, Hex(0xFFFFFF), Hex(0xC8C8C8, 0.6), Align::Centre, true, 1);
    });

    c.Resource("Game", "IMAGE_BULLET", 8, 8, 1, [](cairo_t* cr, int) {
        Glow(cr, 4, 4, 4, Hex(0xFFE080, 0.8));
        cairo_arc(cr, 4, 4, 2.2, 0, 2 * kPi);
        FillBall(cr, Hex(0xFFD040), 4, 4, 2.2, 0.6);
    });
    c.Resource("Game", "IMAGE_CANNON_BALL", 10, 10, 1, [](cairo_t* cr, int) {
        cairo_arc(cr, 5, 5, 4.2, 0, 2 * kPi);
        FillBall(cr, Hex(0x404850), 5, 5, 4.2, 0.8);
    });
    c.Resource("Game", "IMAGE_BRAKE_BALL", 12, 12, 1, [](cairo_t* cr, int) {
        Glow(cr, 6, 6, 6, Hex(0xA0F0FF, 0.8));
        cairo_arc(cr, 6, 6, 3, 0, 2 * kPi);
        FillBall(cr, Hex(0xC8F8FF), 6, 6, 3, 0.6);
    });
    c.Resource("Game", "IMAGE_LIGHTNING", 64, 32, 6, [](cairo_t* cr, int f) {
        // The seed changes with f, so the bolt takes a new shape in each cel while its ends stay
        // at y 16.
        Bolt(cr, 1, 16, 63, 16, 100 + f, 9, Hex(0x9AD0FF));
        // The branch ends at y 8 in even cels and at y 24 in odd ones.
        Bolt(cr, 10, 16, 50, 16 + ((f % 2) ? 8 : -8), 200 + f, 4, Hex(0xC0E0FF, 0.8));
    });
    c.Resource("Game", "IMAGE_RAY", 160, 20, 1, [](cairo_t* cr, int) {
        // The gradient runs down y only, so every column of the beam is alike. The stops mirror
        // each other about y 10 and reach alpha 0 at both edges.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 20);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.2, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.85, 0.3, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.65, 1, 0.85, 0.3, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.2, 0);
        cairo_rectangle(cr, 0, 0, 160, 20);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // cairo_set_source holds its own reference, so this only gives up the one from creation.
        cairo_pattern_destroy(p);
    });
    c.Resource("Game", "IMAGE_RAY_END", 32, 32, 1, [](cairo_t* cr, int) {
        Glow(cr, 16, 16, 16, Hex(0xFFE060, 0.95));
        StarPath(cr, 16, 16, 12, 3, 8);
        SetColor(cr, Hex(0xFFFFE0, 0.9));
        cairo_fill(cr);
    });
    // Six cels number 0 to 5, so dividing by 5 makes the last one land exactly on t = 1. Change
    // the divisor together with the cel count.
    c.Resource("Game", "IMAGE_HIT", 32, 32, 6,
               [](cairo_t* cr, int f) { Burst(cr, 16, 16, f / 5.0, Hex(0xFFFFFF), Hex(0xFFB020), 8, 11); });
    c.Resource("Game", "IMAGE_HIT_AIR", 32, 32, 6, [](cairo_t* cr, int f) {
        Burst(cr, 16, 16, f / 5.0, Hex(0xFFFFFF), Hex(0x60B0FF), 6, 12);
        // The bolt tilts as it fades: level at f = 0, from y 11 to y 21 at f = 5.
        Bolt(cr, 4, 16 - f, 28, 16 + f, 30 + f, 3, Hex(0xA0D0FF, 1 - f / 6.0));
    });
    c.Resource("Game", "IMAGE_HIT_BRAKE", 32, 32, 6, [](cairo_t* cr, int f) {
        Burst(cr, 16, 16, f / 5.0, Hex(0xFFFFFF), Hex(0x80F0FF), 6, 13);
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3 + f * 0.2;
            const double d = 3 + f * 2.2;
            StarPath(cr, 16 + std::cos(a) * d, 16 + std::sin(a) * d, 2.6, 0.9, 6);
            SetColor(cr, Hex(0xE8FFFF, 1 - f / 7.0));
            cairo_fill(cr);
        }
    });
    c.Resource("Game", "IMAGE_SPLASH", 48, 48, 6, [](cairo_t* cr, int f) {
        const double t = f / 5.0;
        Glow(cr, 24, 26, 8 + t * 16, Hex(0xFF8020, 0.8 * (1 - t)));
        // Started afresh with a fixed seed in each cel, so each lump keeps its direction, speed
        // and size. The three draws per lump must keep their number and order, or the lumps would
        // jump between cels.
        Noise n(21);
        for (int i = 0; i < 9; ++i) {
            const double a = n.Range(0, 2 * kPi);
            const double d = 4 + t * n.Range(10, 18);
            const double r = (1 - t) * n.Range(2, 5) + 1;
            const double x = 24 + std::cos(a) * d;
            // The 0.7 flattens the spread as if seen from above at a slant, and the sine lifts the
            // lumps by up to 4 pixels in mid-flight and sets them down again at t = 1.
            const double y = 26 + std::sin(a) * d * 0.7 - std::sin(t * kPi) * 4;
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            FillBall(cr, WithAlpha(Mix(Hex(0xFFD040), Hex(0x6A5A4A), t), 1 - t * 0.6), x, y, r, 0);
        }
        cairo_arc(cr, 24, 26, 6 + t * 12, 0, 2 * kPi);
        SetColor(cr, Hex(0xFFF0C0, 0.7 * (1 - t)));
        cairo_set_line_width(cr, 2.5 * (1 - t) + 0.5);
        cairo_stroke(cr);
    });
    c.Resource("Game", "IMAGE_GROUND_TOWER_FIRE", 32, 32, 4, [](cairo_t* cr, int f) {
        // Four cels, hence 3. Unlike the hits, the flash does not fade out: the star still has
        // alpha 0.5 in the last cel.
        const double t = f / 3.0;
        Glow(cr, 16, 16, 15 - t * 4, Hex(0xFFA020, 0.9 * (1 - t * 0.6)));
        StarPath(cr, 16, 16, 13 - t * 5, 5 - t * 2, 8, f * 0.2);
        SetColor(cr, Hex(0xFFE070, 1 - t * 0.5));
        cairo_fill(cr);
        cairo_arc(cr, 16, 16, 4 - t, 0, 2 * kPi);
        SetColor(cr, Hex(0xFFFFFF, 1 - t * 0.5));
        cairo_fill(cr);
    });
    c.Resource("Game", "IMAGE_DEATH", 40, 40, 8, [](cairo_t* cr, int f) {
        const double t = f / 7.0;
        Noise n(31);
        for (int i = 0; i < 8; ++i) {
            const double a = n.Range(0, 2 * kPi);
            const double d = 2 + t * n.Range(8, 14);
            // Puffs swell from 4 to between 7 and 10 pixels while their alpha falls to 0 in the
            // last cel.
            const double r = 4 + t * 5 * n.Range(0.6, 1.2);
            const double x = 20 + std::cos(a) * d;
            const double y = 22 + std::sin(a) * d * 0.8 - t * 6;
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            FillBall(cr, WithAlpha(Mix(Hex(0xF0E8D8), Hex(0x8A8278), t), 0.9 * (1 - t)), x, y, r, 0);
        }
        // The flash lasts three cels, with alpha 0.7, 0.5 and 0.3.
        if (f < 3)
            Glow(cr, 20, 22, 10, Hex(0xFFFFFF, 0.7 - f * 0.2));
    });
    c.Resource("Game", "IMAGE_MONEY", 24, 24, 8, [](cairo_t* cr, int f) {
        // A gold coin spinning up, with a sparkle.
        const double squeeze = std::fabs(std::cos(f / 8.0 * kPi * 2));
        // The coin climbs from y 14 to 7.7 over the eight cels, so its top edge, 7 pixels higher,
        // stays inside the box.
        const double y = 14 - f * 0.9;
        // One full turn takes eight cels, and the coin is edge-on at f = 2 and 6. There the width
        // would drop to about 0, so a half-width of 1 keeps a sliver visible.
        EllipsePath(cr, 12, y, std::max(1.0, 7 * squeeze), 7);
        FillShaded(cr, Hex(0xF0C020), y - 7, y + 7, 1.0);
        // Only the edge-on cels fall below 0.4; the others have at least 0.7 and get the inner
        // rim.
        if (squeeze > 0.4) {
            EllipsePath(cr, 12, y, 4.5 * squeeze, 4.5);
            StrokeOutline(cr, Hex(0xB08010), 0.8);
        }
        StarPath(cr, 12 + 6 * std::cos(f), y - 6, 3, 0.8, 4);
        SetColor(cr, Hex(0xFFFFFF, 0.9));
        cairo_fill(cr);
    });
    c.Resource("Game", "IMAGE_SHADE", 32, 32, 1, [](cairo_t* cr, int) { GroundShadow(cr, 16, 26, 15, 5.5, 0.55); });
    c.Resource("Game", "IMAGE_CLOUD", 40, 20, 1, [](cairo_t* cr, int) {
        const double puffs[][3] = {{10, 12, 6}, {20, 9, 8}, {30, 12, 6}, {15, 14, 5}, {26, 14, 5}};
        for (const auto& p : puffs) {
            cairo_arc(cr, p[0], p[1], p[2], 0, 2 * kPi);
            FillBall(cr, Hex(0xF4F8FF), p[0], p[1], p[2], 0);
        }
        // Painted after the puffs, to tint their undersides as one flat band.
        EllipsePath(cr, 20, 15, 16, 3.5);
        SetColor(cr, Hex(0xB8C8E0, 0.6));
        cairo_fill(cr);
    });
    c.Resource("Game", "IMAGE_MONSTER_LIFE1", 40, 6, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 0.5, 0.5, 39, 5, 2);
        FillShaded(cr, Hex(0x401010), 0, 6, 1, nullptr);
    });
    c.Resource("Game", "IMAGE_MONSTER_LIFE2", 40, 6, 1, [](cairo_t* cr, int) {
        // Half a pixel smaller on each side than the dark bar above, so a dark rim remains when
        // both are drawn at the same position.
        RoundedRect(cr, 1, 1, 38, 4, 1.5);
        FillShaded(cr, Hex(0x40E040), 1, 5, 0);
    });
    c.Resource("Game", "IMAGE_EXCLAMATION_ALARM", 12, 24, 1, [](cairo_t* cr, int) {
        cairo_move_to(cr, 3, 2);
        cairo_line_to(cr, 9, 2);
        cairo_line_to(cr, 7.5, 15);
        cairo_line_to(cr, 4.5, 15);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xFF3020), 2, 15, 1.2);
        cairo_arc(cr, 6, 19.5, 2.6, 0, 2 * kPi);
        FillBall(cr, Hex(0xFF3020), 6, 19.5, 2.6, 1.2);
    });
    auto helpBubble = [](cairo_t* cr, int) {
        RoundedRect(cr, 1, 1, 46, 17, 7);
        // The tail joins the bubble's path, so one fill shades both together. Its open top needs
        // no closing line, as cairo closes subpaths when filling.
        cairo_move_to(cr, 18, 17);
        cairo_line_to(cr, 14, 23);
        cairo_line_to(cr, 25, 17);
        FillShaded(cr, Hex(0xFFFFF4), 1, 23, 1.2, nullptr);
        Label(cr, "HELP!", 24, 9.5, 10.5, Hex(0xE02020), Hex(0xFFFFFF), Align::Centre, true, 0);
    };
    c.Resource("Game", "IMAGE_HELP_ALARM_RUS", 48, 24, 1, helpBubble);
    c.Variant("Game", "IMAGE_HELP_ALARM", "IMAGE_HELP_ALARM_RUS");
    c.Resource("Game", "IMAGE_ANGEL", 24, 32, 10, FitInside(24, 32, 10, 12, 16, [](cairo_t* cr, int f) {
                   // A little soul rising and fading, wings beating.
                   const double t = f / 9.0;
                   const double y = 22 - t * 14;
                   // About one wing beat every four cels.
                   const double flap = std::sin(f * 1.6) * 3;
                   // The figure is painted opaque into a group and faded as a whole at the end.
                   // Fading each part by itself would let the wings show through the body. The
                   // group must be popped before the function returns.
                   cairo_push_group(cr);
                   for (const int k : {-1, 1}) {
                       EllipsePath(cr, 12 + k * 6, y - 2 - flap * 0.3, 5, 3 + flap * 0.2);
                       FillBall(cr, Hex(0xFFFFFF), 12 + k * 6, y - 2, 5, 0.7);
                   }
                   EllipsePath(cr, 12, y + 3, 4, 6);
                   FillShaded(cr, Hex(0xF0F4FF), y - 3, y + 9, 0.8);
                   cairo_arc(cr, 12, y - 5, 3.2, 0, 2 * kPi);
                   FillBall(cr, Hex(0xFFE8D0), 12, y - 5, 3.2, 0.7);
                   EllipsePath(cr, 12, y - 9.5, 3.5, 1.1);
                   SetColor(cr, Hex(0xFFD030));
                   cairo_set_line_width(cr, 1.1);
                   cairo_stroke(cr);
                   cairo_pop_group_to_source(cr);
                   // Ends at alpha 0.25, so the last cel is still visible.
                   cairo_paint_with_alpha(cr, 1 - t * 0.75);
               }));
}

} // namespace imagegen
