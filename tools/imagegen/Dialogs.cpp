// Dialog boxes and their controls: the nine-slice box, the three-state button, check box, slider,
// the name, description, mini-game result and high-score boxes.
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

const Rgb kFrameWood = Hex(0x5A3418);
const Rgb kFrameGold = Hex(0xD8A838);
const Rgb kParchment = Hex(0x3A2A4A); // dialogs are dark so the yellow text reads well

// A carved frame around a dark velvet panel. The frame stays within `border` pixels of the
// edge, so the picture works as a nine-slice with corners of that size.
void DialogFrame(cairo_t* cr, double w, double h, double border)
{
    RoundedRect(cr, 1, 1, w - 2, h - 2, border * 0.6);
    FillShaded(cr, kFrameWood, 0, h, 0);
    RoundedRect(cr, 1, 1, w - 2, h - 2, border * 0.6);
    StrokeOutline(cr, Hex(0x1A0C04), 2);
    RoundedRect(cr, 4, 4, w - 8, h - 8, border * 0.5);
    StrokeOutline(cr, kFrameGold, 2.5);
    const double in = border * 0.45;
    RoundedRect(cr, in, in, w - 2 * in, h - 2 * in, border * 0.3);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, in, 0, h - in);
    const Rgb hi = Lighter(kParchment, 0.12);
    const Rgb lo = Darker(kParchment, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    StrokeOutline(cr, Darker(kFrameGold, 0.3), 1.2);
    // Gold studs in the corners.
    for (const double x : {border * 0.45, w - border * 0.45})
        for (const double y : {border * 0.45, h - border * 0.45}) {
            cairo_arc(cr, x, y, std::max(2.5, border * 0.12), 0, 2 * kPi);
            FillBall(cr, kFrameGold, x, y, std::max(2.5, border * 0.12), 0.8);
        }
}

void ButtonFace(cairo_t* cr, double w, double h, int state, const Rgb& base)
{
    // state: 0 normal, 1 hover, 2 pressed
    Rgb face = base;
    if (state == 1)
        face = Lighter(base, 0.25);
    if (state == 2)
        face = Darker(base, 0.25);
    const double d = state == 2 ? 1 : 0;
    Panel(cr, d, d, w - d, h - d, h * 0.35, face, state == 1 ? Hex(0xFFF0A0) : kFrameGold, 2);
}

// A sunken dark field for lists and text entry; flat, so any text reads on it.
void Field(cairo_t* cr, double x, double y, double w, double h)
{
    RoundedRect(cr, x, y, w, h, 6);
    SetColor(cr, Hex(0x1A1020));
    cairo_fill_preserve(cr);
    StrokeOutline(cr, kFrameGold, 1.2);
    cairo_move_to(cr, x + 6, y + 1.8);
    cairo_line_to(cr, x + w - 6, y + 1.8);
    SetColor(cr, Hex(0x000000, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Tab(cairo_t* cr, double w, const char* text, bool selected)
{
    RoundedRect(cr, 1, 1, w - 2, 40, 8);
    FillShaded(cr, selected ? Hex(0x7A5AA0) : Hex(0x4A3A5A), 1, 30, 1.2, &kFrameGold);
    Label(cr, text, w / 2, 15, 12, Hex(0xFFF0A0), Hex(0x1A1020), Align::Centre, true, 2);
}

} // namespace

void AddDialogs(Catalog& c)
{
    c.Resource("Game", "IMAGE_DIALOG_BOX", 96, 96, 1, [](cairo_t* cr, int) { DialogFrame(cr, 96, 96, 30); });
    c.Resource("Game", "IMAGE_DIALOG_BUTTON", 120, 32, 3,
               [](cairo_t* cr, int f) { ButtonFace(cr, 120, 32, f, Hex(0x7A4A22)); });
    c.Resource("Game", "IMAGE_DIALOG_INPUT_NAME", 420, 250, 1, [](cairo_t* cr, int) {
        DialogFrame(cr, 420, 250, 30);
        Field(cr, 103, 88, 214, 56);
    });
    c.Resource("Game", "IMAGE_PRESENTATION_BACKGROUND", 626, 360, 1, [](cairo_t* cr, int) {
        // A narrow frame: the picture at (15, 79) comes close to the left edge, and its gold plate,
        // three pixels round it, must lie inside the rim.
        DialogFrame(cr, 626, 360, 22);
        RoundedRect(cr, 40, 18, 546, 40, 12);
        SetColor(cr, Hex(0x000000, 0.25));
        cairo_fill(cr);
        RoundedRect(cr, 12, 76, 146, 146, 8);
        FillShaded(cr, kFrameGold, 76, 222, 1.2);
    });
    c.Resource("Game", "IMAGE_RESULT", 400, 400, 1, [](cairo_t* cr, int) {
        DialogFrame(cr, 400, 400, 32);
        // Bonus icons fill from (54, 134) and people from (70, 232), the score stands near y 312;
        // the bands are centred, as are the notices shown in them when a row stays empty.
        RoundedRect(cr, 48, 130, 304, 36, 8);
        SetColor(cr, Hex(0x000000, 0.3));
        cairo_fill(cr);
        RoundedRect(cr, 48, 224, 304, 50, 10);
        SetColor(cr, Hex(0x000000, 0.25));
        cairo_fill(cr);
        RoundedRect(cr, 40, 292, 320, 34, 10);
        SetColor(cr, Hex(0x000000, 0.3));
        cairo_fill(cr);
        StarPath(cr, 30, 120, 10, 4, 5);
        FillShaded(cr, Hex(0xFFD040), 110, 130, 1.0);
        StarPath(cr, 370, 120, 10, 4, 5);
        FillShaded(cr, Hex(0xFFD040), 110, 130, 1.0);
    });
    // One picture: the left half unchecked, the right half checked.
    c.Resource("Game", "IMAGE_CHECKBOX", 48, 24, 1, [](cairo_t* cr, int) {
        for (const double x : {0.0, 24.0}) {
            RoundedRect(cr, x + 2, 2, 20, 20, 4);
            FillShaded(cr, Hex(0x2A1A30), 2, 22, 1.5, &kFrameGold);
        }
        cairo_move_to(cr, 30, 12);
        cairo_line_to(cr, 34.5, 17);
        cairo_line_to(cr, 43, 5);
        SetColor(cr, Hex(0x103010));
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0x70F050));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    c.Resource("Game", "IMAGE_SLIDER_TRACK", 96, 12, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 1, 2, 94, 8, 4);
        FillShaded(cr, Hex(0x1A1020), 2, 10, 1.2, &kFrameGold);
    });
    c.Resource("Game", "IMAGE_SLIDER_THUMB", 16, 20, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 1, 1, 14, 18, 4);
        FillShaded(cr, Hex(0xE8B840), 1, 19, 1.2);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 5, 6 + i * 4);
            cairo_line_to(cr, 11, 6 + i * 4);
        }
        SetColor(cr, Hex(0x6A4A10));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });

    // High scores: the local box (lists at +65, 277 high) and the online one with tabs at the top.
    c.Resource("HighScores", "IMAGE_HIGHSCORE", 480, 430, 1, [](cairo_t* cr, int) {
        DialogFrame(cr, 480, 430, 32);
        Field(cr, 18, 63, 444, 281);
    });
    // The tabs side by side from x 0; the box shows them all unselected, and the dialog draws the
    // current one's own picture over its place.
    static const struct {
        const char* id;
        const char* text;
        int width;
    } tabs[] = {{"IMAGE_LOCAL_BTN", "Local", 84},
                {"IMAGE_DAILY_BTN", "Day", 83},
                {"IMAGE_WEEKLY_BTN", "Week", 90},
                {"IMAGE_MONTLY_BTN", "Month", 109},
                {"IMAGE_ALL_TIME_BTN", "All time", 114}};
    c.Resource("HighScores", "IMAGE_HIGHSCORE_ENG", 480, 470, 1, [](cairo_t* cr, int) {
        double x = 0;
        for (const auto& t : tabs) {
            cairo_save(cr);
            cairo_translate(cr, x, 0);
            Tab(cr, t.width, t.text, false);
            cairo_restore(cr);
            x += t.width;
        }
        cairo_translate(cr, 0, 30);
        DialogFrame(cr, 480, 440, 32);
        Field(cr, 18, 63, 444, 290);
    });
    for (const auto& t : tabs) {
        const char* text = t.text;
        const double w = t.width;
        c.Resource("HighScores", t.id, t.width, 32, 1, [=](cairo_t* cr, int) { Tab(cr, w, text, true); });
    }
    auto pageButton = [](bool next) {
        return [=](cairo_t* cr, int f) {
            ButtonFace(cr, 60, 28, f, Hex(0x6A4A8A));
            const double d = f == 2 ? 1 : 0;
            const double dir = next ? 1 : -1;
            cairo_move_to(cr, 30 - dir * 7 + d, 8 + d);
            cairo_line_to(cr, 30 + dir * 8 + d, 14 + d);
            cairo_line_to(cr, 30 - dir * 7 + d, 20 + d);
            cairo_close_path(cr);
            FillShaded(cr, Hex(0xFFE070), 8, 20, 1.0);
        };
    };
    c.Resource("HighScores", "IMAGE_PREVIOUS_BTN", 60, 28, 3, pageButton(false));
    c.Resource("HighScores", "IMAGE_NEXT_PAGE_BTN", 60, 28, 3, pageButton(true));
}

} // namespace imagegen
