// The battlefield's frame: top boxes, clock and barometer, menu button, brick panels, the build
// bar with its tower icons, the tower panel and the thin frame pieces.
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>
#include <string>

namespace imagegen {

namespace {

const Rgb kWood = Hex(0x6A4424);
const Rgb kGold = Hex(0xD8A838);
const Rgb kSlate = Hex(0x2E3A4A);

// A dark inset display on a wooden board, as behind the counters.
void CounterBox(cairo_t* cr, double w, double h)
{
    Panel(cr, 0, 0, w, h, 8, kWood, kGold, 3);
    // The inset leaves 6 pixels at the top and sides and 8 at the bottom: in a box 42 high it runs
    // from 6 to 34, and the shading below ends at the same h - 8.
    RoundedRect(cr, 6, 6, w - 12, h - 14, 5);
    FillShaded(cr, Darker(kSlate, 0.2), 6, h - 8, 1.0, nullptr);
}

// Lays rows of bricks over a mortar-coloured ground. Shades are drawn from the seeded noise brick
// by brick, so a change to the size, the pitch or the loop order deals them out differently.
void Bricks(cairo_t* cr, double w, double h, uint32_t seed)
{
    cairo_rectangle(cr, 0, 0, w, h);
    FillShaded(cr, Hex(0x8A7A66), 0, h, 0);
    Noise n(seed);
    const double bh = 11;
    int row = 0;
    for (double y = 0; y < h; y += bh, ++row) {
        // Odd rows start half a brick to the left, which staggers the joints: even rows begin at
        // 0, 24, 48 and odd ones at -12, 12, 36. Bricks that stick out are left for the edge of
        // the picture to cut.
        for (double x = (row % 2) ? -12 : 0; x < w; x += 24) {
            const double shade = n.Range(-0.12, 0.12);
            // Each brick is 2 pixels smaller than its 24 x 11 place, and the ground painted before
            // shows through as mortar.
            RoundedRect(cr, x + 1, y + 1, 22, bh - 2, 2);
            // Lighter and Darker are both given a positive amount, so the sign picks the function:
            // -0.05 becomes Darker by 0.05.
            const Rgb base = shade > 0 ? Lighter(Hex(0x9A8872), shade) : Darker(Hex(0x9A8872), -shade);
            FillShaded(cr, base, y, y + bh, 0.8, nullptr);
        }
    }
    // Top lip.
    cairo_rectangle(cr, 0, 0, w, 3);
    FillShaded(cr, kGold, 0, 3, 0);
}

// Draws one gold bar, shaded across its thickness. Wide bars use the shared top-to-bottom shading;
// tall ones need a gradient from left to right, built here by hand. The corner radius follows the
// thinner side, so an 8-pixel bar gets corners of about 2.7.
void FramePiece(cairo_t* cr, double w, double h)
{
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, std::min(w, h) / 3);
    if (w >= h)
        FillShaded(cr, kGold, 0, h, 1.0, nullptr);
    else {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.45, 0.15);
        cairo_pattern_add_color_stop_rgb(p, 0.4, 0.95, 0.8, 0.4);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.33, 0.1);
        cairo_set_source(cr, p);
        // The path is preserved because StrokeOutline still needs it.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        StrokeOutline(cr, Hex(0x3A2410), 1);
    }
}

// The height equals size and the width is 1.2 times that: at size 16 the arrow is 19.2 wide, with
// a head 8.8 high and a shaft 8 wide. The points run clockwise from the tip.
void UpArrow(cairo_t* cr, double cx, double top, double size, const Rgb& colour)
{
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx + size * 0.6, top + size * 0.55);
    cairo_line_to(cr, cx + size * 0.25, top + size * 0.55);
    cairo_line_to(cr, cx + size * 0.25, top + size);
    cairo_line_to(cr, cx - size * 0.25, top + size);
    cairo_line_to(cr, cx - size * 0.25, top + size * 0.55);
    cairo_line_to(cr, cx - size * 0.6, top + size * 0.55);
    cairo_close_path(cr);
    FillShaded(cr, colour, top, top + size, 1.1);
}

// The two buttons of the tower panel: upgrade (arrow) and sell (coin); the price text is drawn by
// the game in the upper half, so the symbols sit low.
enum class ButtonState { Normal, Over, Pressed, Off };

// Draws a 36 x 36 button with its corner at (x, y). TowerPanel uses it in place, and the hover and
// press pictures use it alone at (0, 0), so both show the same button.
void PanelButton(cairo_t* cr, double x, double y, bool sell, ButtonState state)
{
    Saved s(cr);
    // The pressed face moves one pixel right and down, symbol included.
    cairo_translate(cr, x + (state == ButtonState::Pressed ? 1 : 0), y + (state == ButtonState::Pressed ? 1 : 0));
    Rgb face = sell ? Hex(0xB88A2A) : Hex(0x3A8A3A);
    if (state == ButtonState::Over)
        face = Lighter(face, 0.25);
    else if (state == ButtonState::Pressed)
        face = Darker(face, 0.25);
    else if (state == ButtonState::Off)
        face = Hex(0x6A6A6A);
    // The button is built in a group of its own, so GreyOut works on the button's pixels and not
    // on the panel already painted beneath. Each push needs the pop below before the function
    // ends.
    cairo_push_group(cr);
    Panel(cr, 0, 0, 36, 36, 7, face, state == ButtonState::Over ? Hex(0xFFF0A0) : kGold, 2);
    if (sell)
        Coin(cr, 18, 26, 7);
    else
        UpArrow(cr, 18, 17, 16, state == ButtonState::Off ? Hex(0xA0A0A0) : Hex(0x8AF060));
    if (state == ButtonState::Off)
        GreyOut(cr, 36, 36);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Drawn at (2, 403): the buttons at (14, 412) and (14, 466) are at (12, 9) and (12, 63).
void TowerPanel(cairo_t* cr, ButtonState upgrade, ButtonState sell, bool maxLevel)
{
    // The board comes first, since the buttons are painted on top of it.
    Panel(cr, 0, 0, 60, 122, 9, kWood, kGold, 3);
    const double by = 9;
    // At the top level the upgrade argument is ignored: the button is always drawn off, with MAX
    // written over its arrow.
    if (maxLevel) {
        PanelButton(cr, 12, by, false, ButtonState::Off);
        Label(cr, "MAX", 30, by + 26, 10, Hex(0xFFE040), Hex(0x202020), Align::Centre, true, 2);
    } else {
        PanelButton(cr, 12, by, false, upgrade);
    }
    // 54 pixels below the upgrade button, that is at y = 63.
    PanelButton(cr, 12, by + 54, true, sell);
}

// Draws one tile of the build bar; kind picks the emblem and state the face, rim and finish.
void BuildIcon(cairo_t* cr, int kind, int state)
{
    // state: 0 not affordable, 1 active, 2 hovered, 3 pressed (being dragged)
    const double push = state == 3 ? 1.5 : 0;
    // Grouped for the same reason as in PanelButton: the greying must touch only this tile.
    cairo_push_group(cr);
    Rgb face = Hex(0x4A6A8A);
    if (state == 2)
        face = Lighter(face, 0.3);
    if (state == 3)
        face = Darker(face, 0.3);
    // What push adds to the corner it takes off the size, so the right and bottom edges stay at 47
    // and 45 while the top left corner sinks in.
    Panel(cr, 1 + push, 1 + push, 46 - push, 44 - push, 8, face, state == 2 ? Hex(0xFFF0A0) : kGold, 2.5);
    TowerEmblem(cr, kind, 24 + push, 25 + push, 15);
    if (state == 0)
        GreyOut(cr, 48, 46);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // The veil is laid on after the group is painted and starts 3 pixels in, so the rim stays
    // brighter than the face.
    if (state == 3) {
        RoundedRect(cr, 3, 3, 42, 40, 7);
        SetColor(cr, Hex(0x000000, 0.25));
        cairo_fill(cr);
    }
}

} // namespace

// Registers the pictures with the catalog, each under its name with a size, a cel count and a
// callback that draws it. The callbacks repeat the size as plain numbers, so a changed size has to
// be changed in both places.
void AddHud(Catalog& c)
{
    c.Resource("Game", "IMAGE_BACK_FOR_PEOPLE", 60, 42, 1, [](cairo_t* cr, int) {
        CounterBox(cr, 60, 42);
        Heart(cr, 15, 19, 7, Hex(0xE03040));
    });
    c.Resource("Game", "IMAGE_BACK_FOR_WAVE_MONSTERS", 148, 42, 1, [](cairo_t* cr, int) {
        Panel(cr, 0, 0, 148, 42, 8, kWood, kGold, 3);
        // The upper inset, y 5 to 25, is separate from the bar's slot, y 27 to 39.
        RoundedRect(cr, 8, 5, 132, 20, 5);
        FillShaded(cr, Darker(kSlate, 0.2), 5, 25, 1.0, nullptr);
        // Slot of the progress bar drawn at (13, 29).
        RoundedRect(cr, 11, 27, 126, 12, 4);
        FillShaded(cr, Hex(0x1A1410), 27, 39, 1.0, nullptr);
    });
    // The bar is 4 pixels smaller each way than its 126 x 12 slot at (11, 27), so at (13, 29) it
    // keeps a 2-pixel margin all round.
    c.Resource("Game", "IMAGE_LEVEL_BAR", 122, 8, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 0, 0, 122, 8, 3);
        FillShaded(cr, Hex(0xE04020), 0, 8, 0);
        // The slanted stripes start at x = 6, 18 and so on up to 114; the last ends at 118, still
        // inside the bar. They are gathered into one path and stroked together.
        for (int x = 6; x < 122; x += 12) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 4, 8);
        }
        SetColor(cr, Hex(0xFFB060, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    c.Resource("Game", "IMAGE_BACK_FOR_SCORE", 115, 42, 1, [](cairo_t* cr, int) {
        CounterBox(cr, 115, 42);
        StarPath(cr, 16, 18, 8, 3.5, 5);
        FillShaded(cr, Hex(0xFFD040), 10, 26, 1.0, nullptr);
    });
    c.Resource("Game", "IMAGE_ICON_BAROMETER_GROUND", 24, 24, 1, [](cairo_t* cr, int) {
        cairo_arc(cr, 12, 12, 11, 0, 2 * kPi);
        FillBall(cr, Hex(0x7A5A3A), 12, 12, 11, 1.2);
        // A paw print: ground monsters.
        EllipsePath(cr, 12, 15, 4.5, 3.6);
        SetColor(cr, Hex(0xF4E8D0));
        cairo_fill(cr);
        // The toes sit at x = 7.5, 12 and 16.5, the middle one 1.5 higher. They use the colour set
        // for the pad, as a fill clears the path but not the source.
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 7.5 + i * 4.5, 8.5 - (i == 1 ? 1.5 : 0), 1.8, 0, 2 * kPi);
            cairo_fill(cr);
        }
    });
    c.Resource("Game", "IMAGE_ICON_BAROMETER_AIR", 24, 24, 1, [](cairo_t* cr, int) {
        cairo_arc(cr, 12, 12, 11, 0, 2 * kPi);
        FillBall(cr, Hex(0x3A6AA8), 12, 12, 11, 1.2);
        // A wing: flying monsters.
        cairo_move_to(cr, 5, 15);
        cairo_curve_to(cr, 7, 6, 14, 4, 20, 6);
        cairo_curve_to(cr, 17, 9, 17, 11, 15, 12);
        cairo_curve_to(cr, 13, 14, 9, 16, 5, 15);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xF4F8FF), 4, 16, 0.8, nullptr);
    });
    c.Resource("Game", "IMAGE_CLOCK", 58, 58, 1, [](cairo_t* cr, int) {
        cairo_arc(cr, 29, 29, 27, 0, 2 * kPi);
        FillBall(cr, kGold, 29, 29, 27, 1.5);
        cairo_arc(cr, 29, 29, 22, 0, 2 * kPi);
        FillShaded(cr, Hex(0xF8F0DC), 7, 51, 1.0, nullptr);
        // Twelve ticks 30 degrees apart end at radius 21, just inside the face's 22. Every third
        // one starts at 16 instead of 18.5, which makes the marks at 12, 3, 6 and 9 longer.
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            const double r0 = i % 3 == 0 ? 16 : 18.5;
            cairo_move_to(cr, 29 + std::cos(a) * r0, 29 + std::sin(a) * r0);
            cairo_line_to(cr, 29 + std::cos(a) * 21, 29 + std::sin(a) * 21);
        }
        SetColor(cr, Hex(0x403020));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    });
    // Uses the clock's cel size and its centre (29, 29), so dial and hand line up when placed at
    // the same point. The hand points straight up, reaching 20 pixels above the centre and 4
    // below.
    c.Resource("Game", "IMAGE_ARROW", 58, 58, 1, [](cairo_t* cr, int) {
        cairo_move_to(cr, 29, 9);
        cairo_line_to(cr, 32, 29);
        cairo_line_to(cr, 29, 33);
        cairo_line_to(cr, 26, 29);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xC02020), 9, 33, 0.9);
        cairo_arc(cr, 29, 29, 3, 0, 2 * kPi);
        FillBall(cr, Hex(0x404040), 29, 29, 3, 0.6);
    });
    // Builds a callback for one label. It copies the pointer and not the text, so the text must
    // outlive the callback, as the string literals used here do. The width given has to match the
    // one registered.
    auto infoLabel = [](const char* text, double w, uint32_t colour) {
        return [=](cairo_t* cr, int) {
            RoundedRect(cr, 0.5, 0.5, w - 1, 13, 6);
            FillShaded(cr, Hex(colour), 0, 14, 1, nullptr);
            Label(cr, text, w / 2, 7, 9.5, Hex(0xFFFFFF), Hex(0x202020), Align::Centre, true, 1.5);
        };
    };
    c.Resource("Game", "IMAGE_BAROMETER_INFO_BOSS", 42, 14, 1, infoLabel("BOSS", 42, 0xC02020));
    c.Variant("Game", "IMAGE_BAROMETER_INFO_BOSS_ENG", "IMAGE_BAROMETER_INFO_BOSS");
    c.Resource("Game", "IMAGE_BAROMETER_INFO_FAST", 56, 14, 1, infoLabel("FAST", 56, 0xE08010));
    c.Variant("Game", "IMAGE_BAROMETER_INFO_FAST_ENG", "IMAGE_BAROMETER_INFO_FAST");

    // Menu button: the face sits at (9, 8), 88 x 26, where the hover and pressed overlays go.
    auto menuFace = [](cairo_t* cr, const Rgb& face, double shift) {
        Panel(cr, shift, shift, 88 - shift, 26 - shift, 7, face, kGold, 2);
        Label(cr, "MENU", 44 + shift, 13 + shift, 13, Hex(0xFFF4C0), Hex(0x2A1A0A), Align::Centre, true, 2.5);
    };
    // menuFace is a local of AddHud, so the callbacks hold a copy; a reference would dangle in a
    // callback run after AddHud returns.
    c.Resource("Game", "IMAGE_MENU_RUS", 104, 40, 1, [=](cairo_t* cr, int) {
        Panel(cr, 0, 0, 104, 40, 10, kWood, kGold, 3);
        cairo_translate(cr, 9, 8);
        menuFace(cr, Hex(0x7A4A2A), 0);
    });
    c.Variant("Game", "IMAGE_MENU", "IMAGE_MENU_RUS");
    // Only the face: the same 88 x 26 area that the full button draws after moving to (9, 8), so
    // an overlay placed there covers it exactly.
    c.Resource("Game", "IMAGE_MENU_OVER_RUS", 88, 26, 1, [=](cairo_t* cr, int) { menuFace(cr, Hex(0xA86A3A), 0); });
    c.Variant("Game", "IMAGE_MENU_OVER", "IMAGE_MENU_OVER_RUS");
    c.Resource("Game", "IMAGE_MENU_PRESSED_RUS", 88, 26, 1, [=](cairo_t* cr, int) { menuFace(cr, Hex(0x4A2A1A), 0); });
    c.Variant("Game", "IMAGE_MENU_PRESSED", "IMAGE_MENU_PRESSED_RUS");

    c.Resource("Game", "IMAGE_BRICKS1", 64, 135, 1, [](cairo_t* cr, int) { Bricks(cr, 64, 135, 1); });
    // The coin is drawn after the bricks, centred across the 64-pixel width.
    c.Resource("Game", "IMAGE_BRICKS2", 64, 70, 1, [](cairo_t* cr, int) {
        Bricks(cr, 64, 70, 2);
        Coin(cr, 32, 24, 11);
    });
    c.Resource("Game", "IMAGE_BRICKS3", 736, 68, 1, [](cairo_t* cr, int) { Bricks(cr, 736, 68, 3); });
    c.Resource("Game", "IMAGE_TOWER_BORDERS", 276, 56, 1, [](cairo_t* cr, int) {
        Panel(cr, 0, 4, 276, 52, 9, kWood, kGold, 3);
        // Five slots, 50 wide at a pitch of 54, start at x = 7, 61, 115, 169 and 223; the last
        // ends at 273, inside the 276-pixel board. A 48 x 46 build icon fits in each with a pixel
        // to spare on every side.
        for (int k = 0; k < 5; ++k) {
            RoundedRect(cr, 7 + 54 * k, 8, 50, 48, 8);
            SetColor(cr, Hex(0x000000, 0.35));
            cairo_fill(cr);
        }
    });
    // The positions in these two lists are the kind and state numbers handed to BuildIcon, so the
    // order must match its codes: PRESSED, for one, has to stay at index 3.
    const char* iconKinds[] = {"SIMPLE", "GROUND", "FLY", "AURA", "BREAK"};
    const char* states[] = {"NOT_ACTIVE", "ACTIVE", "ACTIVE_OVER", "PRESSED"};
    for (int k = 0; k < 5; ++k)
        for (int s = 0; s < 4; ++s)
            c.Resource("Game", std::string("IMAGE_BACK_ICO_BUILDER_TOWER_") + iconKinds[k] + "_" + states[s], 48, 46, 1,
                       [=](cairo_t* cr, int) { BuildIcon(cr, k, s); });
    c.Resource("Game", "IMAGE_BACK_FOR_PRICE_BUILD_TOWERS", 26, 18, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 0.5, 0.5, 25, 17, 6);
        FillShaded(cr, Hex(0x2A2018), 0, 18, 1.0, &kGold);
    });

    c.Resource("Game", "IMAGE_UPGRADE_SELL_OFF", 60, 122, 1, [](cairo_t* cr, int) {
        // Drawn one pixel lower than the other states, so its picture is one pixel higher.
        cairo_translate(cr, 0, -1);
        TowerPanel(cr, ButtonState::Off, ButtonState::Off, false);
    });
    c.Resource("Game", "IMAGE_UPGRADE_SELL_ON", 60, 122, 1,
               [](cairo_t* cr, int) { TowerPanel(cr, ButtonState::Normal, ButtonState::Normal, false); });
    // This picture and the next both show the upgrade off and selling on; the last argument tells
    // them apart, adding MAX here and leaving the plain grey arrow there.
    c.Resource("Game", "IMAGE_UPGRADE_OFF_SELL_ON", 60, 122, 1,
               [](cairo_t* cr, int) { TowerPanel(cr, ButtonState::Off, ButtonState::Normal, true); });
    c.Resource("Game", "IMAGE_UPGRADE_NOT_AVAILABLE", 60, 122, 1,
               [](cairo_t* cr, int) { TowerPanel(cr, ButtonState::Off, ButtonState::Normal, false); });
    c.Resource("Game", "IMAGE_ARROW_UP_OVER", 36, 36, 1,
               [](cairo_t* cr, int) { PanelButton(cr, 0, 0, false, ButtonState::Over); });
    c.Resource("Game", "IMAGE_ARROW_UP_PRESSED", 36, 36, 1,
               [](cairo_t* cr, int) { PanelButton(cr, 0, 0, false, ButtonState::Pressed); });
    c.Resource("Game", "IMAGE_ARROW_UP_DENIED", 36, 18, 1, [](cairo_t* cr, int) {
        // Covers the lower half of the upgrade button: a red arrow that cannot be bought.
        RoundedRect(cr, 1, 0, 34, 17, 6);
        FillShaded(cr, Hex(0x6A2020), 0, 17, 1.0, nullptr);
        // The 15-pixel arrow starts at y = 1 and ends at 16, within the 17-pixel plate.
        UpArrow(cr, 18, 1, 15, Hex(0xE04040));
    });
    c.Resource("Game", "IMAGE_SELL_OVER", 36, 36, 1,
               [](cairo_t* cr, int) { PanelButton(cr, 0, 0, true, ButtonState::Over); });
    c.Resource("Game", "IMAGE_SELL_PRESSED", 36, 36, 1,
               [](cairo_t* cr, int) { PanelButton(cr, 0, 0, true, ButtonState::Pressed); });

    // Barometer segments: light, tinted green or blue by the game.
    for (int i = 1; i <= 10; ++i)
        c.Fixed("media/images/b_" + std::to_string(i), 10, 10, 1, [](cairo_t* cr, int) {
            // All ten segments get the same picture; the callback takes nothing from the loop.
            RoundedRect(cr, 1, 1, 8, 8, 2.5);
            // The light spot sits up and left of the middle. The gradient holds only greys, so a
            // tint laid over it brings the whole hue.
            cairo_pattern_t* p = cairo_pattern_create_radial(4, 4, 0.5, 5, 5, 6);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.72, 0.72, 0.72);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            StrokeOutline(cr, Hex(0xC0C0C0), 0.8);
        });

    // Frame pieces, in border order 1..12 (slots are in the HUD code).
    const struct {
        // The position in this list decides the file number: the first size belongs to border_1.
        int w, h;
    } borders[] = {{16, 37}, {42, 26}, {36, 26}, {39, 35}, {6, 44}, {8, 485},
                   {38, 38}, {388, 8}, {12, 62}, {318, 5}, {6, 34}, {6, 316}};
    for (int i = 0; i < 12; ++i) {
        const int w = borders[i].w;
        const int h = borders[i].h;
        c.Fixed("media/images/border_" + std::to_string(i + 1), w, h, 1, [=](cairo_t* cr, int) {
            // i counts from 0, so border_2 and border_3 are panels, border_1, border_4 and
            // border_7 are brackets, and the rest are straight bars.
            if (i == 1 || i == 2) {
                Panel(cr, 0, 0, w, h, 6, kWood, kGold, 2);
            } else if (i == 0 || i == 3 || i == 6) {
                // Corner brackets.
                FramePiece(cr, w, 6);
                // The upright joins the 6-pixel top bar at the left for border_1 and at the right
                // for the other two: border_4 is 39 wide, so it moves to x = 33.
                Saved s(cr);
                cairo_translate(cr, i == 0 ? 0 : w - 6, 0);
                FramePiece(cr, 6, h);
            } else {
                // FramePiece picks the shading from the shape: border_8 at 388 x 8 is shaded
                // downwards, border_6 at 8 x 485 from left to right.
                FramePiece(cr, w, h);
            }
        });
    }
}

} // namespace imagegen
