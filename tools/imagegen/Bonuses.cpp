// Bonus pictures: the lying and carried bonus, its shadow, and the bonus bar with its slots.
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

// Paints back to front: a pale glow of radius 1.25 r, the ball, a thin white ring 1.8 inside its
// edge, then the symbol at three quarters of the radius. The catalog passes the cel number as
// kind, so the cel order is the bonus order.
void Gem(cairo_t* cr, int kind, double cx, double cy, double r)
{
    Glow(cr, cx, cy, r * 1.25, WithAlpha(Lighter(BonusColour(kind), 0.4), 0.6));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillBall(cr, BonusColour(kind), cx, cy, r, 1.2);
    cairo_arc(cr, cx, cy, r - 1.8, 0, 2 * kPi);
    StrokeOutline(cr, Hex(0xFFFFFF, 0.45), 1);
    BonusSymbol(cr, kind, cx, cy, r * 0.75);
}

enum class Slot { Active, NotAvailable, Over, Pressed };

// Draws the slot into a group first, so that greying and fading act on the finished picture and
// not on its separate layers.
void BarSlot(cairo_t* cr, int kind, Slot state)
{
    const double shift = state == Slot::Pressed ? 1 : 0;
    cairo_push_group(cr);
    Rgb face = Darker(BonusColour(kind), 0.15);
    if (state == Slot::Over)
        face = Lighter(face, 0.3);
    if (state == Slot::Pressed)
        face = Darker(face, 0.3);
    // The width and height shrink by the same shift that moves the corner. A pressed face goes
    // from (1, 1) to (2, 2), while its right and bottom edges stay at 29 and 27, inside the 30 by
    // 28 cel.
    RoundedRect(cr, 1 + shift, 1 + shift, 28 - shift, 26 - shift, 7);
    FillShaded(cr, face, 1, 27, 1.2);
    BonusSymbol(cr, kind, 15 + shift, 14 + shift, 9);
    if (state == Slot::NotAvailable)
        GreyOut(cr, 30, 28);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, state == Slot::NotAvailable ? 0.75 : 1.0);
    // The highlight is stroked after the group has been painted, so it lies over the face and
    // symbol.
    if (state == Slot::Over) {
        RoundedRect(cr, 1.5, 1.5, 27, 25, 7);
        StrokeOutline(cr, Hex(0xFFF4A0), 1.5);
    }
}

} // namespace

void AddBonuses(Catalog& c)
{
    c.Resource("Game", "IMAGE_BONUS", 30, 30, 8, [](cairo_t* cr, int f) { Gem(cr, f, 15, 14, 11); });
    c.Resource("Game", "IMAGE_BONUS_SHADOW", 30, 30, 1, [](cairo_t* cr, int) { GroundShadow(cr, 15, 24, 11, 4, 0.5); });
    c.Resource("Game", "IMAGE_BONUS_BORDER", 215, 60, 1, [](cairo_t* cr, int) {
        // Slots at (10 + 33n, 9); count backs at (25 + 34n, 38).
        Panel(cr, 0, 0, 215, 52, 10, Hex(0x6A4424), Hex(0xD8A838), 3);
        // A back starts one pixel left of and above its slot. The sixth begins at 9 + 165 = 174
        // and ends at 206, within the 215 wide panel.
        for (int n = 0; n < 6; ++n) {
            RoundedRect(cr, 9 + 33 * n, 8, 32, 30, 7);
            SetColor(cr, Hex(0x000000, 0.4));
            cairo_fill(cr);
        }
    });
    const struct {
        const char* id;
        Slot state;
    } slots[] = {{"IMAGE_BONUS_ACTIVE", Slot::Active},
                 {"IMAGE_BONUS_NOT_AVAILABLE", Slot::NotAvailable},
                 {"IMAGE_BONUS_OVER", Slot::Over},
                 {"IMAGE_BONUS_PRESSED", Slot::Pressed}};
    for (const auto& s : slots) {
        // The lambda is kept in the catalog and runs after this function has returned, so it must
        // hold the state by value and not refer to the local table.
        const Slot state = s.state;
        c.Resource("Game", s.id, 30, 28, 6, [=](cairo_t* cr, int f) { BarSlot(cr, f, state); });
    }
    c.Resource("Game", "IMAGE_BONUS_OVER_SHADOW", 30, 28, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 2, 2, 27, 25, 7);
        SetColor(cr, Hex(0x000000, 0.35));
        cairo_fill(cr);
    });
    c.Resource("Game", "IMAGE_BONUS_COUNT_EMPTY", 16, 14, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 0.5, 0.5, 15, 13, 5);
        FillShaded(cr, Hex(0x3A3A3A), 0, 14, 1.0, nullptr);
    });
    c.Resource("Game", "IMAGE_BONUS_COUNT_SHOW", 16, 14, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 0.5, 0.5, 15, 13, 5);
        FillShaded(cr, Hex(0xC03020), 0, 14, 1.0, nullptr);
    });
}

} // namespace imagegen
