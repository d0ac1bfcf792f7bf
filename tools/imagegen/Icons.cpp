/*
 * Draws small vector symbols with cairo around a centre and radius given by the caller, and can
 * grey out a finished picture. BonusSymbol and TowerEmblem move the origin to that centre and
 * scale so that the radius is 10 local units, which lets their shapes be written as fixed numbers
 * whatever the final size. BonusColour wraps its kind the same way as BonusSymbol, so colour and
 * symbol stay matched. GreyOut works on pixels already painted, so it has to come after the
 * drawing it dims.
 */
#include "tools/imagegen/Icons.h"

#include <cmath>

namespace imagegen {

Rgb BonusColour(int kind)
{
    // The mask keeps the index inside the eight entries for whatever int comes in: 8 wraps to 0
    // and -1 to 7. A ninth colour would need a wider mask too.
    static const uint32_t colours[] = {0x30B0F0, 0xE04030, 0x40C040, 0x8A40C0, 0xE0B020, 0x40D0D0, 0xF0C030, 0xF08020};
    return Hex(colours[kind & 7]);
}

// The floors take over on small coins: at r = 5, r / 8 is 0.625, so 0.8 is used, and r / 10 is
// 0.5, so 0.6 is used.
void Coin(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillBall(cr, Hex(0xF2C42A), cx, cy, r, std::max(0.8, r / 8));
    cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * kPi);
    StrokeOutline(cr, Hex(0xB08010, 0.9), std::max(0.6, r / 10));
}

void Heart(cairo_t* cr, double cx, double cy, double r, const Rgb& colour)
{
    // The outline starts at the bottom tip, climbs the left lobe to the notch at 0.45 r above the
    // centre and returns by the mirrored curve. Changing one curve means mirroring the change in
    // the other.
    cairo_move_to(cr, cx, cy + r * 0.9);
    cairo_curve_to(cr, cx - r * 1.4, cy - r * 0.1, cx - r * 0.7, cy - r * 1.2, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.2, cx + r * 1.4, cy - r * 0.1, cx, cy + r * 0.9);
    cairo_close_path(cr);
    FillBall(cr, colour, cx, cy, r, std::max(0.8, r / 8));
}

void GreyOut(cairo_t* cr, double w, double h)
{
    Saved s(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // cairo_paint fills the whole clip region, so without this clip both paints would reach beyond
    // the w by h area.
    cairo_clip(cr);
    // This operator takes only the saturation from the source. Grey has none, so coloured pixels
    // keep their brightness but lose their colour.
    cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // The second pass darkens by mixing in 35% near-black: an opaque white channel ends at 0.1 *
    // 0.35 + 1 * 0.65 = 0.685.
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.35);
    cairo_paint(cr);
}

void BonusSymbol(cairo_t* cr, int kind, double cx, double cy, double r)
{
    const Rgb white = Hex(0xFFFFFF);
    const Rgb dark = Hex(0x202020, 0.8);
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    // Line widths scale along with the shapes, so the proportions hold at each size. r must not be
    // 0, because a zero scale puts the cairo context into an error state.
    cairo_scale(cr, r / 10, r / 10);
    switch (kind & 7) {
    case 0: // two chevrons: faster firing
        for (const double x : {-4.0, 2.0}) {
            cairo_move_to(cr, x - 2, -6);
            cairo_line_to(cr, x + 4, 0);
            cairo_line_to(cr, x - 2, 6);
        }
        // Both chevrons sit in one path, which is stroked dark and then, kept by the preserve
        // call, white and narrower. The difference, 4.6 against 2.8, leaves a dark rim of 0.9 on
        // each side.
        SetColor(cr, dark);
        cairo_set_line_width(cr, 4.6);
        cairo_stroke_preserve(cr);
        SetColor(cr, white);
        cairo_set_line_width(cr, 2.8);
        cairo_stroke(cr);
        break;
    case 1: // sword: stronger shots
        cairo_move_to(cr, -6, 6);
        cairo_line_to(cr, 6, -6);
        SetColor(cr, dark);
        cairo_set_line_width(cr, 4.4);
        cairo_stroke_preserve(cr);
        SetColor(cr, white);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        // The guard crosses the blade at (-4, 4) at a right angle and is stroked last, so it lies
        // on top.
        cairo_move_to(cr, -6.5, 1.5);
        cairo_line_to(cr, -1.5, 6.5);
        SetColor(cr, Hex(0xFFD040));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        break;
    case 2: // winged boot: faster heroes
        cairo_move_to(cr, -4, -6);
        cairo_line_to(cr, 1, -6);
        cairo_line_to(cr, 1, 2);
        cairo_line_to(cr, 7, 3);
        cairo_line_to(cr, 7, 6);
        cairo_line_to(cr, -4, 6);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xF4F4F4), -6, 6, 1.0, &dark);
        cairo_move_to(cr, -4, -3);
        cairo_curve_to(cr, -9, -7, -10, -2, -8, 0);
        cairo_curve_to(cr, -9, 2, -6, 2, -4, 0);
        FillShaded(cr, Hex(0xFFE070), -7, 2, 0.8, &dark);
        break;
    case 3: // skull: monster killer
        cairo_arc(cr, 0, -1.5, 6, 0, 2 * kPi);
        FillBall(cr, white, 0, -1.5, 6, 0.9);
        // The jaw starts at y = 3, inside the head that ends at 4.5, so the two join without a
        // gap.
        cairo_rectangle(cr, -3.5, 3, 7, 3.5);
        SetColor(cr, white);
        cairo_fill(cr);
        for (const int k : {-1, 1}) {
            cairo_arc(cr, k * 2.4, -1.5, 1.6, 0, 2 * kPi);
            SetColor(cr, Hex(0x301040));
            cairo_fill(cr);
        }
        break;
    case 4: // hourglass: time stop
        cairo_move_to(cr, -5, -7);
        cairo_line_to(cr, 5, -7);
        cairo_line_to(cr, 0.8, 0);
        cairo_line_to(cr, 5, 7);
        cairo_line_to(cr, -5, 7);
        cairo_line_to(cr, -0.8, 0);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xF8F0D8), -7, 7, 1.0, &dark);
        cairo_move_to(cr, -3, 6);
        cairo_line_to(cr, 3, 6);
        cairo_line_to(cr, 0, 2.5);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xC08020));
        cairo_fill(cr);
        break;
    case 5: // snowflake: slowed monsters
        for (int i = 0; i < 3; ++i) {
            // Three full lines at 0, 60 and 120 degrees give six arms.
            const double a = i * kPi / 3;
            cairo_move_to(cr, -std::cos(a) * 7, -std::sin(a) * 7);
            cairo_line_to(cr, std::cos(a) * 7, std::sin(a) * 7);
        }
        SetColor(cr, dark);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke_preserve(cr);
        SetColor(cr, white);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case 6: // coins: money
        Coin(cr, -2, 2, 5);
        Coin(cr, 3, -2, 5);
        break;
    case 7: // star: points
        StarPath(cr, 0, 0.5, 7.5, 3.2, 5);
        FillShaded(cr, Hex(0xFFF0A0), -7, 7, 1.0, &dark);
        break;
    }
}

void TowerEmblem(cairo_t* cr, int kind, double cx, double cy, double r)
{
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, r / 10, r / 10);
    // Unlike BonusSymbol, the kind is not wrapped here: a value outside 0 to 4 draws nothing.
    switch (kind) {
    case 0: // arrow tower: red roof
        cairo_rectangle(cr, -4, -2, 8, 10);
        FillShaded(cr, Hex(0xB0A898), -2, 8, 0.8);
        cairo_move_to(cr, -6, -2);
        cairo_line_to(cr, 0, -10);
        cairo_line_to(cr, 6, -2);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xC0392B), -10, -2, 0.8);
        break;
    case 1: // cannon
        cairo_rectangle(cr, -6, 0, 12, 8);
        FillShaded(cr, Hex(0x8A7A68), 0, 8, 0.8);
        cairo_move_to(cr, -1, 1);
        cairo_line_to(cr, 7, -6);
        SetColor(cr, Hex(0x2A2E34));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        break;
    case 2: // crystal
        Glow(cr, 0, -2, 9, Hex(0x80C8FF, 0.7));
        cairo_move_to(cr, 0, -10);
        cairo_line_to(cr, 5, -1);
        cairo_line_to(cr, 0, 8);
        cairo_line_to(cr, -5, -1);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0x58B0FF), -10, 8, 0.8);
        break;
    case 3: // obelisk with green orb
        Glow(cr, 0, -7, 7, Hex(0x90FFB0, 0.8));
        cairo_move_to(cr, -4, 9);
        cairo_line_to(cr, -2, -3);
        cairo_line_to(cr, 0, -5);
        cairo_line_to(cr, 2, -3);
        cairo_line_to(cr, 4, 9);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xB8A878), -5, 9, 0.8);
        // The orb's lower edge at -4.9 just covers the obelisk's tip at -5, so it must be drawn
        // after the stone.
        cairo_arc(cr, 0, -7.5, 2.6, 0, 2 * kPi);
        FillBall(cr, Hex(0x40D070), 0, -7.5, 2.6, 0.6);
        break;
    case 4: // ice spikes
        for (int i = -1; i <= 1; ++i) {
            // The middle spike reaches y = -10 and the outer ones -4. Bases are 4 units apart but
            // tips 5, so the outer spikes lean outwards.
            const double h = i == 0 ? 18 : 12;
            cairo_move_to(cr, i * 4 - 2.5, 8);
            cairo_line_to(cr, i * 5.0, 8 - h);
            cairo_line_to(cr, i * 4 + 2.5, 8);
            cairo_close_path(cr);
            FillShaded(cr, Hex(0x9AE0F8), 8 - h, 8, 0.8);
        }
        break;
    default:
        break;
    }
}

} // namespace imagegen
