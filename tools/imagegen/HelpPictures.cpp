// The small pictures of the help tips (tooltip_img_N shows hint N - 1) and their frame.
#include "tools/imagegen/Creatures.h"
#include "tools/imagegen/Figure.h"
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

// Paints the rounded tile the other shapes go on, so it must be drawn first. The glow starts a
// little above the centre, and its outer radius of 44 just covers the tile's corners, which lie 31
// * 1.41 = 43.8 from the middle.
void Backdrop(cairo_t* cr, const Rgb& colour)
{
    RoundedRect(cr, 1, 1, 62, 62, 10);
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 26, 4, 32, 32, 44);
    const Rgb hi = Lighter(colour, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, colour.r, colour.g, colour.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the local one.
    cairo_pattern_destroy(p);
}

// Places a creature with (x, y) as its origin. The transform is kept within the Saved scope, so
// scenes can call this repeatedly with plain tile coordinates. Only the name "dragon" sets the
// dragon flag; flying is left to the caller.
void Creature(cairo_t* cr, const char* name, double x, double y, double scale, bool flying = false)
{
    Saved s(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    DrawCreature(cr, LookForName(name, flying, false, std::string(name) == "dragon"), 150, 0.2, false);
}

void Builder(cairo_t* cr, double x, double y, double scale)
{
    Saved s(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    DrawFigure(cr, BuilderOutfit(), 160, 0.25, Pose::Walk);
}

void HintPicture(cairo_t* cr, int hint)
{
    // Bonus hints 0-6 show the bonus; tower hints the tower; the rest a small scene.
    static const int bonusForHint[] = {6, 0, 1, 2, 3, 4, 5};
    if (hint >= 0 && hint <= 6) {
        // The range check above keeps the index inside the table: hint 0 takes kind 6, and hints 1
        // to 6 take the kind one below their number.
        const int kind = bonusForHint[hint];
        Backdrop(cr, Darker(BonusColour(kind), 0.45));
        cairo_arc(cr, 32, 32, 20, 0, 2 * kPi);
        FillBall(cr, BonusColour(kind), 32, 32, 20, 1.5);
        BonusSymbol(cr, kind, 32, 32, 15);
        return;
    }
    switch (hint) {
    case 7:
    case 8:
    case 9:
    case 13:
    case 14: {
        // Hints 7, 8 and 9 give kinds 2, 3 and 4, and 13 and 14 give 0 and 1. The last branch
        // catches whatever is left, so a new case label in this group needs its own test here.
        const int kind = hint == 7 ? 2 : hint == 8 ? 3 : hint == 9 ? 4 : hint == 13 ? 0 : 1;
        Backdrop(cr, Hex(0x3A5A7A));
        TowerEmblem(cr, kind, 32, 32, 24);
        break;
    }
    case 10: // a wave ends: the clock
        Backdrop(cr, Hex(0x5A4A2A));
        cairo_arc(cr, 32, 32, 22, 0, 2 * kPi);
        FillBall(cr, Hex(0xF8F0DC), 32, 32, 22, 2);
        // Each move_to starts a new subpath, so one stroke draws both hands.
        cairo_move_to(cr, 32, 32);
        cairo_line_to(cr, 32, 15);
        cairo_move_to(cr, 32, 32);
        cairo_line_to(cr, 44, 36);
        SetColor(cr, Hex(0xC02020));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    case 11: // a monster reached the village
        Backdrop(cr, Hex(0x6A2A2A));
        // The heart goes first, so that the goblin stands in front of it.
        Heart(cr, 22, 30, 13, Hex(0xE03040));
        Creature(cr, "goblin", 42, 36, 1.3);
        break;
    case 12: // five waves held
        Backdrop(cr, Hex(0x5A4A1A));
        for (int i = 0; i < 5; ++i) {
            // The stars stand at x = 12, 22, 32, 42 and 52, alternately at y = 38 and 26. With
            // radius 6 they span 20 to 44, the range given to the shading, so all five share one
            // gradient.
            StarPath(cr, 12 + i * 10, 32 + (i % 2 ? -6 : 6), 6, 2.5, 5);
            FillShaded(cr, Hex(0xFFD040), 20, 44, 1.0);
        }
        break;
    case 16: // the mini-game: a chain of builders
        Backdrop(cr, Hex(0x2A5A3A));
        for (int i = 0; i < 3; ++i)
            Builder(cr, 16 + i * 15, 56 - i * 3, 1.0);
        break;
    case 17: // bugaboo
        Backdrop(cr, Hex(0x3A2A5A));
        cairo_arc(cr, 32, 26, 12, 0, 2 * kPi);
        FillBall(cr, Hex(0xF08020), 32, 26, 12, 1.5);
        Label(cr, "BOO!", 32, 50, 12, Hex(0xFFFFFF), Hex(0x3A1A5A));
        break;
    // The braces give the Saved object a scope of its own; without them the later case labels
    // would jump past its initialisation, which C++ rejects.
    case 18: { // knight
        Backdrop(cr, Hex(0x3A4A6A));
        Saved s(cr);
        cairo_translate(cr, 32, 58);
        cairo_scale(cr, 1.45, 1.45);
        DrawFigure(cr, KnightOutfit(), 170, 0, Pose::Stand);
        break;
    }
    case 19: // dragon
        Backdrop(cr, Hex(0x6A2A1A));
        Creature(cr, "dragon", 32, 32, 1.6, true);
        break;
    case 20: { // gun
        Backdrop(cr, Hex(0x4A4A4A));
        // The barrel is one thick stroke rising to the left. The wheel is painted over it, and the
        // glow comes last, at the raised end.
        cairo_move_to(cr, 14, 26);
        cairo_line_to(cr, 46, 38);
        SetColor(cr, Hex(0x2A2E34));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        cairo_arc(cr, 42, 46, 8, 0, 2 * kPi);
        FillBall(cr, Hex(0x6A4424), 42, 46, 8, 1.2);
        Glow(cr, 12, 25, 10, Hex(0xFFB030, 0.9));
        break;
    }
    case 21: // sun
        Backdrop(cr, Hex(0x4A7AB0));
        Glow(cr, 32, 32, 28, Hex(0xFFF0A0, 0.8));
        cairo_arc(cr, 32, 32, 14, 0, 2 * kPi);
        FillBall(cr, Hex(0xFFD020), 32, 32, 14, 1.5);
        break;
    case 22: // a long wave: many monsters
        Backdrop(cr, Hex(0x4A3A2A));
        // Goblins stand at x = 12 and 38 in the upper row, wolves at 25 and 51 in the lower one,
        // each drawn over the one before.
        for (int i = 0; i < 4; ++i)
            Creature(cr, i % 2 ? "wolf" : "goblin", 12 + i * 13, 30 + (i % 2) * 14, 0.9);
        break;
    case 23: // half of the road
        Backdrop(cr, Hex(0x5A7A3A));
        cairo_move_to(cr, 4, 50);
        cairo_curve_to(cr, 20, 10, 44, 54, 60, 14);
        SetColor(cr, Hex(0xC8A468));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        Creature(cr, "goblin", 32, 26, 1.1);
        break;
    case 24: // a boss
        Backdrop(cr, Hex(0x5A1A1A));
        Creature(cr, "troll", 32, 30, 1.7);
        break;
    // Hints without a picture of their own, such as 15, get a bare tile.
    default:
        Backdrop(cr, Hex(0x4A4A5A));
        break;
    }
}

} // namespace

void AddHelpPictures(Catalog& c)
{
    c.Fixed("media/images/blank", 96, 96, 1, [](cairo_t* cr, int) {
        // Frame with a dark window where the 64 x 64 tip picture goes (16 pixels in).
        RoundedRect(cr, 1, 1, 94, 94, 14);
        FillShaded(cr, Hex(0xD8A838), 0, 96, 1.5);
        // The window runs from 13 to 83, so a 64-pixel picture placed at 16 ends at 80 and keeps a
        // 3-pixel margin on each side.
        RoundedRect(cr, 13, 13, 70, 70, 9);
        FillShaded(cr, Hex(0x1A1020), 13, 83, 1.2);
    });
    for (int n = 1; n <= 25; ++n) {
        if (n == 16)
            continue; // hint 15 has no tip
        const int hint = n - 1;
        // The callback copies hint, so it does not depend on the loop's variables when it is run.
        c.Fixed("media/images/tooltip_img_" + std::to_string(n), 64, 64, 1,
                [=](cairo_t* cr, int) { HintPicture(cr, hint); });
    }
}

} // namespace imagegen
