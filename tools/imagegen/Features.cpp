// Map features (knight monument, fallen knight, the bugaboo's label, stars) and the pointers and
// marks of the hints and the tutorial.
#include "tools/imagegen/Figure.h"
#include "tools/imagegen/FitInside.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

// Made for a 32 by 32 cel and a strip of 8 frames. Both numbers are written into the body, so a
// strip of another width would be mirrored off centre, and one of another length would jump when
// it wraps.
void Sparkles(cairo_t* cr, int f, bool flipped)
{
    // Three stars twinkling in turn; the flipped set is a mirror image.
    if (flipped) {
        // The two steps together send x to 32 - x, so the star at 9 lands at 23 and the mirrored
        // set stays inside the same cel.
        cairo_translate(cr, 32, 0);
        cairo_scale(cr, -1, 1);
    }
    const double stars[][3] = {{9, 10, 0}, {22, 8, 2.5}, {16, 23, 5}};
    for (const auto& s : stars) {
        // The third number shifts a star by that many frames. In frame 0 the three have t = 0,
        // 0.3125 and 0.625, which gives sizes of 0, about 0.83 and about 0.92, so one is dark
        // while the others shine.
        const double t = std::fmod((f + s[2]) / 8.0, 1.0);
        const double size = std::sin(t * kPi);
        if (size <= 0.02)
            continue;
        Glow(cr, s[0], s[1], 7 * size, Hex(0xFFF0A0, 0.7));
        StarPath(cr, s[0], s[1], 7 * size, 1.4 * size, 4, t);
        SetColor(cr, Hex(0xFFFFE8));
        cairo_fill(cr);
    }
}

// A pointing hand/arrow of the hints; `dir` is where the tip points: 0 down, 1 up, 2 left.
void PointerArrow(cairo_t* cr, int dir, int f, double w, double h)
{
    // The arrow bobs away from its tip and back, so the tip never leaves the cel.
    const double bounce = std::fabs(std::sin(f / 6.0 * kPi)) * 5;
    Saved s(cr);
    // The last translate of each branch brings the tip from (16, 0) to the origin, plus the bob.
    // The steps before it turn that origin and place it on the middle of the edge pointed at. For
    // dir 2 the quarter turn makes the arrow's length run along x.
    if (dir == 2) {
        cairo_translate(cr, 0, h / 2);
        cairo_rotate(cr, -kPi / 2);
        cairo_translate(cr, -16, bounce * 0.6);
    } else if (dir == 1) {
        cairo_translate(cr, w / 2, 0);
        cairo_translate(cr, -16, bounce);
    } else {
        cairo_translate(cr, w / 2, h);
        cairo_rotate(cr, kPi);
        cairo_translate(cr, -16, bounce);
    }
    // Arrow with its tip at (16, 0) pointing to -y.
    const double len = dir == 2 ? 44 : 74;
    cairo_move_to(cr, 16, 1);
    cairo_line_to(cr, 30, 16);
    cairo_line_to(cr, 21, 16);
    // The shaft ends at len - 6, which leaves room for the bob: 68 + 5 = 73 in the 80-high cels,
    // and 38 + 3 = 41 in the 48-wide one.
    cairo_line_to(cr, 21, len - 6);
    cairo_line_to(cr, 11, len - 6);
    cairo_line_to(cr, 11, 16);
    cairo_line_to(cr, 2, 16);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0xFFB020), 0, len, 1.8, nullptr);
    cairo_move_to(cr, 16, 5);
    cairo_line_to(cr, 16, len - 10);
    SetColor(cr, Hex(0xFFFFFF, 0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The lighter panel ends 4.5 above the bottom while the face runs to 1 above it, so the strip left
// over reads as the front edge of the key. At h = 20 the panel spans 2.5 to 15.5.
void KeyCap(cairo_t* cr, double w, double h, const std::string& text)
{
    RoundedRect(cr, 1, 1, w - 2, h - 2, 4);
    FillShaded(cr, Hex(0xE8E8EC), 1, h - 1, 1.2, nullptr);
    RoundedRect(cr, 3, 2.5, w - 6, h - 7, 3);
    SetColor(cr, Hex(0xFFFFFF, 0.6));
    cairo_fill(cr);
    Label(cr, text, w / 2, h / 2 - 1, h * 0.5, Hex(0x303040), Hex(0xFFFFFF), Align::Centre, true, 0);
}

} // namespace

// The width, height and frame count given to Resource are repeated in FitInside and in several
// callbacks. Nothing ties the copies together, so they must be changed together.
void AddFeatures(Catalog& c)
{
    // The anchor (16, 47) is the middle of the plinth's lower edge. If the statue has to shrink,
    // the plinth keeps its footing, and both frames shrink alike, so the plinth does not jump
    // between them.
    c.Resource("Game", "IMAGE_KNIGHT_MONUMENT", 32, 48, 2, FitInside(32, 48, 2, 16, 47, [](cairo_t* cr, int f) {
                   // Stone plinth; a knight statue while ready, an empty plinth with a broken sword when used.
                   RoundedRect(cr, 4, 36, 24, 11, 2);
                   FillShaded(cr, Hex(0xA09888), 36, 47, 1.0);
                   RoundedRect(cr, 7, 32, 18, 6, 1.5);
                   FillShaded(cr, Hex(0xB8B0A0), 32, 38, 0.9);
                   if (f == 0) {
                       // The knight in stone: no cape, every colour a grey.
                       Outfit o = KnightOutfit();
                       o.skin = Hex(0xB8C0C8);
                       o.legs = Hex(0x98A4B0);
                       o.shoes = Hex(0x7A8490);
                       o.plume = Hex(0xA0A8B0);
                       o.cape = false;
                       // The feet stand at y = 33, just inside the slab that starts at 32. At 0.9
                       // the 34-unit figure takes about 30.6, which brings its top to about y = 2.
                       cairo_translate(cr, 16, 33);
                       cairo_scale(cr, 0.9, 0.9);
                       DrawFigure(cr, o, 180, 0, Pose::Stand);
                   } else {
                       cairo_move_to(cr, 12, 33);
                       cairo_line_to(cr, 19, 25);
                       SetColor(cr, Hex(0x707880));
                       cairo_set_line_width(cr, 2);
                       cairo_stroke(cr);
                       cairo_move_to(cr, 9, 31);
                       cairo_line_to(cr, 15, 31);
                       SetColor(cr, Hex(0xB08A20));
                       cairo_set_line_width(cr, 1.6);
                       cairo_stroke(cr);
                   }
               }));
    c.Resource("Game", "IMAGE_KNIGHT_CRUSH", 48, 48, 8, FitInside(48, 48, 8, 24, 38, [](cairo_t* cr, int f) {
                   // The knight topples over and vanishes in a puff.
                   const double t = f / 7.0;
                   Outfit o = KnightOutfit();
                   o.cape = false;
                   {
                       Saved s(cr);
                       // The figure is painted into a group first because its parts overlap.
                       // Fading them one by one would let the hidden parts show through.
                       cairo_push_group(cr);
                       // The feet slide right as he falls, so that he lies inside the cel.
                       const double fall = std::min(1.0, t * 1.6);
                       // The fall is complete at t = 0.625, so he lies flat from frame 5 on. The
                       // turn is to the left, and with the feet at x = 36 a 34-unit figure ends at
                       // about x = 2.
                       cairo_translate(cr, 24 + 12 * fall, 38);
                       cairo_rotate(cr, -fall * kPi / 2);
                       DrawFigure(cr, o, 180, 0, Pose::Stand);
                       cairo_pop_group_to_source(cr);
                       // Full strength up to t = 0.5, then about 0.86 in frame 4 and 0 in frame 7.
                       cairo_paint_with_alpha(cr, 1 - std::max(0.0, t - 0.5) * 2);
                   }
                   if (t > 0.35) {
                       // Rescales the rest of the strip to 0..1. The puff first shows in frame 3
                       // with p at about 0.12, then spreads, grows and rises while its colour
                       // fades to nothing at p = 1.
                       const double p = (t - 0.35) / 0.65;
                       for (int i = 0; i < 6; ++i) {
                           const double a = i * kPi / 3;
                           const double x = 24 + std::cos(a) * p * 14;
                           const double y = 36 + std::sin(a) * p * 6 - p * 6;
                           cairo_arc(cr, x, y, 3 + p * 4, 0, 2 * kPi);
                           FillBall(cr, Hex(0xE0D8C8, 0.8 * (1 - p)), x, y, 3 + p * 4, 0);
                       }
                   }
               }));
    c.Resource("Game", "IMAGE_BU", 40, 24, 1, [](cairo_t* cr, int) {
        // The outline starts at the tip of the tail in the lower left corner, runs over the top of
        // the bubble and comes back to (10, 18), so that closing the path forms the tail.
        cairo_move_to(cr, 3, 20);
        cairo_line_to(cr, 2, 12);
        cairo_curve_to(cr, 2, 2, 38, 2, 38, 11);
        cairo_curve_to(cr, 38, 19, 14, 19, 10, 18);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xFFFFF0), 2, 20, 1.2, nullptr);
        Label(cr, "BOO!", 20, 11, 11, Hex(0x8A20B0), Hex(0xFFFFFF), Align::Centre, true, 0);
    });
    c.Resource("Game", "IMAGE_STARS", 32, 32, 8, [](cairo_t* cr, int f) { Sparkles(cr, f, false); });
    c.Resource("Game", "IMAGE_STARS_FLIPED", 32, 32, 8, [](cairo_t* cr, int f) { Sparkles(cr, f, true); });
    // The bob has a period of 6 frames (0, 2.5, 4.3, 5, 4.3, 2.5), so strips of 6 loop smoothly.
    c.Resource("Game", "IMAGE_POINTER2", 32, 80, 6, [](cairo_t* cr, int f) { PointerArrow(cr, 0, f, 32, 80); });
    c.Resource("Game", "IMAGE_POINTER3", 32, 80, 6, [](cairo_t* cr, int f) { PointerArrow(cr, 1, f, 32, 80); });
    c.Resource("Game", "IMAGE_POINTER", 48, 32, 6, [](cairo_t* cr, int f) { PointerArrow(cr, 2, f, 48, 32); });
    c.Resource("Game", "IMAGE_CLICK", 32, 32, 1, [](cairo_t* cr, int) {
        // Rings of radius 5, 10 and 15 whose alpha falls outwards: 0.9, 0.65, 0.4.
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 16, 16, 5 + i * 5, 0, 2 * kPi);
            SetColor(cr, Hex(0xFFE040, 0.9 - i * 0.25));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
    });
    auto clickWord = [](cairo_t* cr, int) {
        RoundedRect(cr, 1, 1, 62, 18, 8);
        FillShaded(cr, Hex(0xFFE060), 1, 19, 1.2, nullptr);
        Label(cr, "click!", 32, 10, 12, Hex(0x803000), Hex(0xFFFFFF), Align::Centre, true, 0);
    };
    c.Resource("Game", "IMAGE_CLICK_WORD", 64, 20, 1, clickWord);
    c.Variant("Game", "IMAGE_CLICK_WORD_ENG", "IMAGE_CLICK_WORD");
    c.Resource("Game", "IMAGE_ESCAPE", 36, 20, 1, [](cairo_t* cr, int) { KeyCap(cr, 36, 20, "Esc"); });

    // Bound by the game but never drawn; small plausible pictures all the same.
    auto plainButton = [](uint32_t colour) {
        // The colour is captured by value because the returned callback outlives this call's
        // parameter.
        return [=](cairo_t* cr, int) { Panel(cr, 0, 0, 64, 24, 6, Hex(colour), Hex(0x8A6A3A), 2); };
    };
    c.Resource("Game", "IMAGE_BUTTON_NORMAL", 64, 24, 1, plainButton(0x6A8A3A));
    c.Resource("Game", "IMAGE_BUTTON_OVER", 64, 24, 1, plainButton(0x8AAA4A));
    c.Resource("Game", "IMAGE_BUTTON_DOWN", 64, 24, 1, plainButton(0x4A6A2A));
    c.Resource("Game", "IMAGE_SECTOR", 32, 32, 1, [](cairo_t* cr, int) {
        // Starting at the centre turns the arc into a wedge. From -90 degrees to 0 it covers the
        // upper right quarter, since y grows downwards.
        cairo_move_to(cr, 16, 16);
        cairo_arc(cr, 16, 16, 15, -kPi / 2, 0);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xFFFFFF, 0.4));
        cairo_fill(cr);
    });
    c.Resource("Game", "IMAGE_SELL_DENIED", 36, 18, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 1, 1, 34, 16, 4);
        SetColor(cr, Hex(0x602020, 0.6));
        cairo_fill(cr);
    });
}

} // namespace imagegen
