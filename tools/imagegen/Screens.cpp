// Full-screen pictures (loading, logo, story, how to play, final), the title menu's buttons, the
// round story buttons and the mouse cursors.
#include "tools/imagegen/Creatures.h"
#include "tools/imagegen/Figure.h"
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Scenery.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

void Meadow(cairo_t* cr, double w, double h, double horizon, uint32_t seed)
{
    // The sky may stop short of the full height because the first band of hills has its ridge
    // within 30 of the horizon and fills everything below. With a horizon of 260 the sky ends at
    // 320 and the ridge is at 290 or higher.
    Sky(cr, w, horizon + 60, Hex(0x4A90D8), Hex(0xBFE4F8));
    Noise n(seed);
    for (int i = 0; i < 5; ++i)
        Cloud(cr, n.Range(40, w - 40), n.Range(30, horizon * 0.5), n.Range(50, 90), 0.9);
    // The bands go from far to near, each lower and painted over the last. Each has its own seed
    // so that the ridges don't run parallel.
    Hills(cr, w, h, horizon, 30, Hex(0x7AA8C8), seed + 1);
    Hills(cr, w, h, horizon + 40, 35, Hex(0x6AAE48), seed + 2);
    Hills(cr, w, h, horizon + 110, 25, Hex(0x4E9A38), seed + 3);
}

void Title(cairo_t* cr, double cx, double cy, double size)
{
    // The translucent copy must come first to lie under the letters as a shadow. Its offset is in
    // fixed units and doesn't grow with size.
    SerifLabel(cr, "Quindaraveth", cx + 3, cy + 4, size, Hex(0x000000, 0.45), Hex(0x000000, 0.45));
    SerifLabel(cr, "Quindaraveth", cx, cy, size, Hex(0xFFD040), Hex(0x5A2A08));
}

// The game's own walkers, marching left to right as they do on the roads.
void MonsterRow(cairo_t* cr, double x, double y, double scale, double facing, uint32_t seed)
{
    const char* names[] = {"mon_goblin", "mon_wolf", "mon_orc", "mon_goblin", "mon_troll", "mon_wolf", "mon_ogre"};
    Noise n(seed);
    // The count matches the names array and index 6 is the ogre, which is singled out below;
    // change all of these together.
    for (int i = 0; i < 7; ++i) {
        Saved s(cr);
        // At scale 1.9 the walkers stand 76 apart, and a jitter of 6 either way leaves at least 64
        // between neighbours, so the order of march holds.
        const double mx = x + i * 40 * scale + n.Range(-6, 6);
        const double my = y + n.Range(-8, 8);
        // Drawn before the translate and scale, so the shadow's offsets and radii are multiplied
        // by scale by hand.
        GroundShadow(cr, mx, my + 8 * scale, 12 * scale, 4 * scale, 0.35);
        cairo_translate(cr, mx, my);
        const double size = i == 6 ? scale * 1.3 : scale;
        cairo_scale(cr, size, size);
        // Dividing by 7.0 rather than 7 keeps the fraction, so each walker gets its own value from
        // 0 to about 0.86 and the row isn't drawn in step.
        DrawCreature(cr, LookForName(names[i], false, i == 6, false), facing, i / 7.0, false);
    }
}

// The pointer's hot spot is its cel's centre (the tutorial draws cel 0 centred on its simulated
// pointer); the hand, fist and I-beam keep the default hot spot (0, 0), so the finger tip, the
// fist and the beam's top start there.
void Cursor(cairo_t* cr, int kind, int frame)
{
    const Rgb white = Hex(0xFFFFFF);
    const Rgb ink = Hex(0x101010);
    switch (kind) {
    case 0: { // arrow with its tip at the centre; cels 1-3 ring after a click
        if (frame > 0) {
            // The ring spreads and fades: radii 6.5, 10 and 13.5 at opacities 0.75, 0.5 and 0.25.
            // The largest, with its line, still fits the 32 pixel cel.
            cairo_arc(cr, 16, 16, 3 + frame * 3.5, 0, 2 * kPi);
            SetColor(cr, Hex(0xFFE040, 1 - frame * 0.25));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 16, 16);
        cairo_line_to(cr, 16, 31);
        cairo_line_to(cr, 20, 27);
        cairo_line_to(cr, 23, 32);
        cairo_line_to(cr, 25.5, 31);
        cairo_line_to(cr, 23, 26);
        cairo_line_to(cr, 28, 26);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xFFE9A0), 16, 32, 1.5, &ink);
        break;
    }
    case 1: {                                  // pointing hand: the index finger's tip at the top-left corner
        RoundedRect(cr, 0.8, 0.8, 5, 13, 2.5); // index finger
        FillShaded(cr, white, 0, 14, 1.2, &ink);
        RoundedRect(cr, 0.8, 8, 15, 11, 4); // palm
        FillShaded(cr, white, 8, 19, 1.2, &ink);
        for (int i = 0; i < 3; ++i) {
            // Each knuckle is an open half circle. The fill closes it by itself, but the outline
            // follows just the arc, so no line crosses the back of the hand.
            cairo_arc(cr, 7.8 + i * 3.3, 9, 1.9, kPi, 2 * kPi);
            SetColor(cr, white);
            cairo_fill_preserve(cr);
            StrokeOutline(cr, ink, 1);
        }
        // Repaints the finger where the palm's outline crosses it. The strip is one unit narrower
        // on each side, which leaves the finger's own outline standing.
        RoundedRect(cr, 1.8, 2, 3, 10, 1.5); // the finger over the palm's edge
        SetColor(cr, white);
        cairo_fill(cr);
        RoundedRect(cr, 12.5, 13, 6, 4.5, 2.2); // thumb
        FillShaded(cr, white, 13, 17.5, 1.2, &ink);
        break;
    }
    case 2: { // closed hand while dragging, from the top-left corner
        RoundedRect(cr, 0.8, 2, 16, 14, 5);
        FillShaded(cr, white, 2, 16, 1.3, &ink);
        for (int i = 0; i < 4; ++i) {
            // Open half circles again, bulging over the fist's top edge so the outline has no line
            // beneath each knuckle.
            cairo_arc(cr, 3.3 + i * 3.7, 2.5, 2, kPi, 2 * kPi);
            SetColor(cr, white);
            cairo_fill_preserve(cr);
            StrokeOutline(cr, ink, 1);
        }
        for (int i = 0; i < 3; ++i) {
            // The creases fall about midway between the knuckle centres, which are 3.7 apart from
            // 3.3 on.
            cairo_move_to(cr, 5.1 + i * 3.7, 2);
            cairo_line_to(cr, 5.1 + i * 3.7, 6);
        }
        SetColor(cr, Hex(0x404040));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        break;
    }
    case 3: { // text I-beam, its top at the corner
        cairo_move_to(cr, 1, 1);
        cairo_curve_to(cr, 3, 1, 4, 2, 4, 4);
        cairo_curve_to(cr, 4, 2, 5, 1, 7, 1);
        cairo_move_to(cr, 4, 4);
        cairo_line_to(cr, 4, 16);
        cairo_move_to(cr, 1, 19);
        cairo_curve_to(cr, 3, 19, 4, 18, 4, 16);
        cairo_curve_to(cr, 4, 18, 5, 19, 7, 19);
        SetColor(cr, white);
        cairo_set_line_width(cr, 3.2);
        // The path is kept and stroked twice, wide in white and then narrow in ink. That leaves a
        // white rim of 0.9 on each side, so the beam shows on dark and light backgrounds.
        cairo_stroke_preserve(cr);
        SetColor(cr, ink);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        break;
    }
    default:
        break;
    }
}

// Title menu sign: a wooden board with a carved label.
void Sign(cairo_t* cr, double w, double h, const char* text, bool over)
{
    const Rgb wood = over ? Hex(0xB07A3A) : Hex(0x8A5A2A);
    Panel(cr, 0, 0, w, h, h * 0.3, wood, over ? Hex(0xFFE890) : Hex(0xD8A838), 3);
    // Two grooves split the board into three planks, at heights 20 and 40 on a sign 60 high. The
    // label is drawn afterwards so that they don't cut through its letters.
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, 8, h * i / 3.0);
        cairo_line_to(cr, w - 8, h * i / 3.0);
    }
    SetColor(cr, Hex(0x3A2410, 0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Label(cr, text, w / 2, h / 2, h * 0.48, over ? Hex(0xFFFFD0) : Hex(0xFFE070), Hex(0x2A1406), Align::Centre, true,
          3);
}

// Round story buttons, frames normal, hover, pressed. dir: 1 next (arrow right), -1 back, 0 menu.
void RoundButton(cairo_t* cr, int frame, int dir)
{
    // A pressed button moves 2 units right and down as a whole: rim, face and symbol all use d.
    // The resting centre of 46.5 is the middle of the 93 pixel cel.
    const double d = frame == 2 ? 2 : 0;
    const Rgb base = dir == 0 ? Hex(0x8A4AA8) : Hex(0x3A9A3A);
    const Rgb face = frame == 1 ? Lighter(base, 0.25) : frame == 2 ? Darker(base, 0.25) : base;
    cairo_arc(cr, 46.5 + d, 46.5 + d, 40, 0, 2 * kPi);
    FillBall(cr, Hex(0xD8A838), 46.5 + d, 46.5 + d, 40, 2);
    cairo_arc(cr, 46.5 + d, 46.5 + d, 33, 0, 2 * kPi);
    FillBall(cr, face, 46.5 + d, 46.5 + d, 33, 1.5);
    Saved s(cr);
    cairo_translate(cr, 46.5 + d, 46.5 + d);
    // The menu symbol must be finished before the scale below: with dir 0 that would flatten x to
    // nothing and give cairo a matrix it can't invert. Saved restores the context on this early
    // return too.
    if (dir == 0) {
        for (int i = -1; i <= 1; ++i) {
            RoundedRect(cr, -15, i * 9 - 2.5, 30, 5, 2.5);
            FillShaded(cr, Hex(0xFFF4D0), i * 9 - 3, i * 9 + 3, 1.0);
        }
        return;
    }
    // A dir of -1 mirrors the arrow about the button's centre, so one outline serves both
    // directions: the tip at 19 moves to -19.
    cairo_scale(cr, dir, 1);
    cairo_move_to(cr, -14, -8);
    cairo_line_to(cr, 2, -8);
    cairo_line_to(cr, 2, -17);
    cairo_line_to(cr, 19, 0);
    cairo_line_to(cr, 2, 17);
    cairo_line_to(cr, 2, 8);
    cairo_line_to(cr, -14, 8);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0xFFF4D0), -17, 17, 1.5);
}

void StoryVillage(cairo_t* cr)
{
    Meadow(cr, 800, 600, 260, 5);
    Castle(cr, 620, 300, 220, Hex(0xC8C0B0), Hex(0x2A4AB0));
    const uint32_t roofs[] = {0xC0392B, 0x8A4A2A, 0xB05A20, 0x9A3030, 0xC06030};
    // Houses stagger over three rows 34 apart. Where neighbouring roofs overlap, as with the
    // second and third, the later house stands lower and so rightly covers the earlier one.
    // Changing the spacing can upset this.
    for (int i = 0; i < 7; ++i)
        House(cr, 110 + i * 62 + (i % 2) * 12, 380 + (i % 3) * 34, 54, Hex(roofs[i % 5]), 40 + i);
    for (int i = 0; i < 9; ++i)
        Tree(cr, 30 + i * 90, 470 + (i % 2) * 25, 60, 70 + i);
    Noise n(9);
    for (int i = 0; i < 40; ++i)
        Flower(cr, n.Range(10, 790), n.Range(420, 500), n.Range(3, 5), i % 2 ? Hex(0xF05070) : Hex(0xF0F0F0));
    const Outfit builder = BuilderOutfit();
    for (int i = 0; i < 3; ++i) {
        Saved s(cr);
        // Feet on one line at x 330, 375 and 420. Saved undoes the move and scale on each pass;
        // otherwise they would pile up from one builder to the next.
        cairo_translate(cr, 330 + i * 45, 470);
        cairo_scale(cr, 2.2, 2.2);
        DrawFigure(cr, builder, 170 + i * 10, i * 0.3, Pose::Stand);
    }
    // Comes last so that it darkens the figures along with the landscape.
    Vignette(cr, 800, 600, 0.35);
}

// The horde comes out of the dark forest; the village waits on the hill, its builders ready.
void StoryThreat(cairo_t* cr)
{
    // A sky 400 high is enough here: the first ridge lies no lower than 290 and its band fills the
    // rest of the picture.
    Sky(cr, 800, 400, Hex(0x2A1A3A), Hex(0xA0503A));
    Hills(cr, 800, 600, 250, 40, Hex(0x3A2A3A), 11);
    Hills(cr, 800, 600, 320, 30, Hex(0x3A4A2A), 12);
    // The pines end at x 490 and the houses begin at 600, which keeps forest and village apart.
    for (int i = 0; i < 9; ++i)
        Tree(cr, i * 60 + 10, 330 + (i % 3) * 12, 70, 90 + i, true);
    const uint32_t roofs[] = {0xC0392B, 0x8A4A2A, 0xB05A20};
    for (int i = 0; i < 4; ++i)
        House(cr, 600 + i * 48 + (i % 2) * 8, 352 + (i % 2) * 18, 44, Hex(roofs[i % 3]), 60 + i);
    // The front slope is painted before the horde, as the ground its two rows march on; its ridge
    // stays between 400 and 440.
    Hills(cr, 800, 600, 420, 20, Hex(0x4A6A30), 13);
    // The far row goes first, and the nearer one is larger and lower. Their last walkers stand
    // near x 496 and 562, short of the builders, who start at 700.
    MonsterRow(cr, 40, 470, 1.9, 270, 3);
    MonsterRow(cr, 10, 545, 2.3, 250, 4);
    const Outfit builder = BuilderOutfit();
    for (int i = 0; i < 2; ++i) {
        Saved s(cr);
        cairo_translate(cr, 700 + i * 55, 470 + i * 40);
        cairo_scale(cr, 2.2, 2.2);
        DrawFigure(cr, builder, 80 + i * 15, 0, Pose::Stand);
    }
    const struct {
        const char* name;
        double x, y, scale;
    } flyers[] = {{"mon_bat", 150, 140, 1.9},
                  {"mon_crow", 330, 110, 1.9},
                  {"mon_wyvern", 500, 170, 2.0},
                  {"mon_bat", 260, 220, 1.6},
                  {"mon_crow", 620, 120, 1.7}};
    // The count must match the flyers table. Unlike the walkers, these get no ground shadow, which
    // helps them read as airborne.
    for (int i = 0; i < 5; ++i) {
        Saved s(cr);
        cairo_translate(cr, flyers[i].x, flyers[i].y);
        cairo_scale(cr, flyers[i].scale, flyers[i].scale);
        DrawCreature(cr, LookForName(flyers[i].name, true, false, false), 235, i / 5.0, false);
    }
    Vignette(cr, 800, 600, 0.55);
}

void HowToPlay(cairo_t* cr)
{
    Sky(cr, 800, 600, Hex(0x3A2A4A), Hex(0x1A1020));
    Title(cr, 400, 50, 44);
    struct Step {
        const char* text;
        int kind;
    };
    const Step steps[] = {{"Drag a tower to a free site", 0},
                          {"Builders walk out and build it", 1},
                          {"Towers stop the monsters", 2},
                          {"Fetch bonuses, use them well", 3}};
    for (int i = 0; i < 4; ++i) {
        // The remainder gives the column and the quotient the row, so the fourth panel starts at
        // (410, 300). Two panels of 360 with a gap of 20 leave 30 free on both sides.
        const double x = 30 + (i % 2) * 380;
        const double y = 100 + (i / 2) * 200;
        Panel(cr, x, y, 360, 180, 16, Hex(0x4A3A2A), Hex(0xD8A838), 4);
        RoundedRect(cr, x + 14, y + 14, 150, 150, 10);
        FillShaded(cr, Hex(0x6AAE48), y + 14, y + 164, 1.0);
        Saved s(cr);
        if (steps[i].kind == 0) {
            // The dragging cursor itself is reused at double size over the tower, so a change to
            // that cel also shows in this lesson.
            TowerEmblem(cr, 0, x + 75, y + 95, 55);
            cairo_translate(cr, x + 92, y + 100);
            cairo_scale(cr, 2, 2);
            Cursor(cr, 2, 0);
        } else if (steps[i].kind == 1) {
            const Outfit b = BuilderOutfit();
            cairo_translate(cr, x + 89, y + 150);
            cairo_scale(cr, 3.5, 3.5);
            DrawFigure(cr, b, 150, 0.2, Pose::Walk);
        } else if (steps[i].kind == 2) {
            cairo_translate(cr, x + 89, y + 95);
            cairo_scale(cr, 3.5, 3.5);
            DrawCreature(cr, LookForName("mon_goblin", false, false, false), 135, 0.3, false);
        } else {
            for (int k = 0; k < 4; ++k)
                BonusSymbol(cr, k, x + 55 + (k % 2) * 68, y + 55 + (k / 2) * 68, 26);
        }
        // Drops the picture's move and scale before the text, which is placed in screen
        // coordinates. The save straight after puts back the level that Saved will restore at the
        // end of the pass; leaving out either call would unbalance the stack.
        cairo_restore(cr);
        cairo_save(cr);
        Label(cr, std::to_string(i + 1), x + 265, y + 45, 30, Hex(0xFFD040), Hex(0x2A1406));
        // Two lines, broken at the space nearest the middle.
        const std::string text = steps[i].text;
        // The first space at or after the middle is compared with the last one at or before it.
        // "Towers stop the monsters" has 24 characters and spaces at 11 and 15 around the middle,
        // 12; the one at 11 is nearer, giving "Towers stop" and "the monsters". A tie keeps the
        // later space.
        size_t cut = text.find(' ', text.size() / 2);
        const size_t before = text.rfind(' ', text.size() / 2);
        // The npos tests come before the subtraction because the distances are unsigned and mean
        // nothing for a space that wasn't found. Each text needs at least one space, or there is
        // nowhere to cut it.
        if (cut == std::string::npos ||
            (before != std::string::npos && text.size() / 2 - before < cut - text.size() / 2))
            cut = before;
        Label(cr, text.substr(0, cut), x + 265, y + 92, 15, Hex(0xFFF4D0), Hex(0x1A0A04), Align::Centre, true, 2.5);
        Label(cr, text.substr(cut + 1), x + 265, y + 116, 15, Hex(0xFFF4D0), Hex(0x1A0A04), Align::Centre, true, 2.5);
    }
}

} // namespace

// Registers each picture with its group, id, size, number of cels and a painter that gets the
// cel's index. The painters capture nothing or copy what they need, so none refers to this
// function's locals. The game data supplies just the logo names.
void AddScreens(Catalog& c, const GameData& data)
{
    // The one cursor with several cels, so it passes the index on; the others have a single cel
    // and give 0.
    c.Resource("Init", "IMAGE_CUSTOM_POINTER", 32, 32, 4, [](cairo_t* cr, int f) { Cursor(cr, 0, f); });
    c.Resource("Init", "IMAGE_CUSTOM_HAND", 32, 32, 1, [](cairo_t* cr, int) { Cursor(cr, 1, 0); });
    c.Resource("Init", "IMAGE_CUSTOM_DRAGGING", 32, 32, 1, [](cairo_t* cr, int) { Cursor(cr, 2, 0); });
    c.Resource("Init", "IMAGE_CUSTOM_TEXT", 32, 32, 1, [](cairo_t* cr, int) { Cursor(cr, 3, 0); });
    c.Resource("Init", "IMAGE_CUSTOM_KAMERA", 24, 18, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 1, 4, 22, 13, 3);
        FillShaded(cr, Hex(0x505868), 4, 17, 1.0);
        RoundedRect(cr, 7, 1, 9, 4, 1.5);
        FillShaded(cr, Hex(0x404858), 1, 5, 0.8);
        // The lens is centred on the body, which spans 1 to 23 across and 4 to 17 down, and so has
        // to be painted after it.
        cairo_arc(cr, 12, 10.5, 4.5, 0, 2 * kPi);
        FillBall(cr, Hex(0x3A6AC0), 12, 10.5, 4.5, 1.0);
        cairo_arc(cr, 19.5, 7, 1.2, 0, 2 * kPi);
        SetColor(cr, Hex(0xFF4030));
        cairo_fill(cr);
    });

    auto loading = [](cairo_t* cr, int) {
        Meadow(cr, 800, 600, 300, 1);
        // Small and low enough that the spire ends well under the subtitle.
        Castle(cr, 400, 478, 250, Hex(0xC8C0B0), Hex(0xC0392B));
        // Two clumps, at x 40 to 300 and 520 to 780, overlap the castle's edges but leave its gate
        // in view. Their feet, at 470 and 486, stay above the band that starts at 500.
        for (int i = 0; i < 6; ++i) {
            Tree(cr, 40 + i * 52, 470 + (i % 2) * 16, 70, 10 + i);
            Tree(cr, 520 + i * 52, 470 + (i % 2) * 16, 70, 20 + i);
        }
        Title(cr, 400, 92, 68);
        Label(cr, "a tower defence tale", 400, 152, 18, Hex(0xFFFFFF), Hex(0x1A2A4A), Align::Centre, false, 3);
        // Calm band at the bottom for the loading bar, the link and the version.
        cairo_rectangle(cr, 0, 500, 800, 100);
        FillShaded(cr, Hex(0x2A3A1A), 500, 600, 0);
        // The slot for the loader bar. At 224 x 26 it leaves 6 at each side and 5 above and below
        // a centred bar of 212 x 16, so resize the two together.
        RoundedRect(cr, 288, 504, 224, 26, 8);
        FillShaded(cr, Hex(0x1A1410), 504, 530, 1.2);
    };
    c.Resource("TitleScreen", "IMAGE_LOADING_RUS", 800, 600, 1, loading);
    c.Variant("TitleScreen", "IMAGE_LOADING", "IMAGE_LOADING_RUS");
    c.Resource("TitleScreen", "IMAGE_LOADER_BAR", 212, 16, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 0, 0, 212, 16, 6);
        FillShaded(cr, Hex(0xF0B020), 0, 16, 0);
        // Slanted stripes every 14 units go into one path and are stroked once. The last starts at
        // 210 and runs off the right edge, so the pattern doesn't stop short of the bar's end.
        for (int x = 0; x < 212; x += 14) {
            cairo_move_to(cr, x, 16);
            cairo_line_to(cr, x + 8, 0);
        }
        SetColor(cr, Hex(0xFFF0A0, 0.45));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });

    // A copy, because the game data is const and the fallback name may have to be added. With no
    // names listed, one logo is still made.
    std::vector<std::string> logos = data.logos;
    if (logos.empty())
        logos.push_back("project_logo");
    // Every listed name gets the same picture under its own path.
    for (const std::string& logo : logos)
        c.Fixed("media/images/logos/" + logo, 800, 600, 1, [](cairo_t* cr, int) {
            Sky(cr, 800, 600, Hex(0x101828), Hex(0x2A3A5A));
            Glow(cr, 400, 270, 260, Hex(0x4A6AB0, 0.5));
            // A stylised tower emblem in a ring.
            cairo_arc(cr, 400, 250, 110, 0, 2 * kPi);
            SetColor(cr, Hex(0xD8A838));
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
            TowerEmblem(cr, 0, 400, 250, 80);
            SerifLabel(cr, "Quindaraveth Studio", 400, 430, 40, Hex(0xFFE070), Hex(0x2A1406));
            Label(cr, "made with C++, SDL, cairo and pixman", 400, 480, 15, Hex(0xC8D0E0), Hex(0x101828), Align::Centre,
                  false, 0);
        });

    // The window's icon: the village's watchtower on a shield, readable at 16 px as at 64.
    c.Fixed("media/images/icon", 64, 64, 1, [](cairo_t* cr, int) {
        cairo_move_to(cr, 6, 9);
        cairo_line_to(cr, 58, 9);
        cairo_curve_to(cr, 58, 38, 50, 51, 32, 61);
        cairo_curve_to(cr, 14, 51, 6, 38, 6, 9);
        cairo_close_path(cr);
        // The outline is needed again for the clip and the rim, so it is copied before it is
        // filled. The copy belongs to this painter and must be destroyed once the rim is done.
        cairo_path_t* shield = cairo_copy_path(cr);
        FillShaded(cr, Hex(0x3A7AC8), 9, 61, 0);
        {
            // The inner block limits the clip to the grass. If it lasted longer, the rim would
            // lose its outer half and the pennant above the shield would be cut away.
            Saved s(cr);
            cairo_append_path(cr, shield);
            cairo_clip(cr);
            // Just the top of this large circle shows: with centre 94 and radius 50 it peaks at y
            // 44, a gentle hill inside the shield.
            cairo_arc(cr, 32, 94, 50, 0, 2 * kPi);
            FillShaded(cr, Hex(0x4E9A38), 44, 61, 0);
        }
        cairo_append_path(cr, shield);
        SetColor(cr, Hex(0xD8A838));
        cairo_set_line_width(cr, 4.5);
        // The path is kept so that a thin dark line can run along the middle of the gold rim.
        cairo_stroke_preserve(cr);
        StrokeOutline(cr, Hex(0x2A1406), 1.2);
        cairo_path_destroy(shield);
        // A tall tower with a pointed roof and a pennant.
        cairo_rectangle(cr, 24, 27, 16, 25);
        FillShaded(cr, Hex(0xD8D0C0), 27, 52, 1.2);
        RoundedRect(cr, 29.5, 32, 5, 8, 2.5);
        SetColor(cr, Hex(0x2A1A10));
        cairo_fill(cr);
        // The roof's base at 28 overlaps the tower's top at 27, which closes the joint, and it
        // overhangs the walls by 4 on each side.
        cairo_move_to(cr, 20, 28);
        cairo_line_to(cr, 32, 10);
        cairo_line_to(cr, 44, 28);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xC0392B), 10, 28, 1.2);
        // The pole starts inside the roof's tip and crosses the shield's upper rim, so it has to
        // come after both.
        cairo_move_to(cr, 32, 11);
        cairo_line_to(cr, 32, 1.5);
        SetColor(cr, Hex(0x2A1406));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_move_to(cr, 32.5, 1.5);
        cairo_line_to(cr, 43, 4);
        cairo_line_to(cr, 32.5, 6.5);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xFFD040), 1.5, 6.5, 0.8);
    });

    c.Resource("StoryLineScreen", "IMAGE_STORY_1", 800, 600, 1, [](cairo_t* cr, int) { StoryVillage(cr); });
    c.Variant("StoryLineScreen", "IMAGE_STORY_1_ENG", "IMAGE_STORY_1");
    c.Resource("StoryLineScreen", "IMAGE_STORY_2", 800, 600, 1, [](cairo_t* cr, int) { StoryThreat(cr); });
    c.Resource("StoryLineScreen", "IMAGE_HOW_TO_PLAY", 800, 600, 1, [](cairo_t* cr, int) { HowToPlay(cr); });
    c.Variant("StoryLineScreen", "IMAGE_HOW_TO_PLAY_ENG", "IMAGE_HOW_TO_PLAY");
    c.Resource("Final", "IMAGE_FINAL", 800, 600, 1, [](cairo_t* cr, int) {
        // Evening over the saved village; dark enough for the yellow credits.
        Sky(cr, 800, 600, Hex(0x101030), Hex(0x6A3A5A));
        // Stars and fireflies share this noise. Each star takes four draws, so changing the number
        // of stars also moves every firefly.
        Noise n(77);
        for (int i = 0; i < 80; ++i) {
            cairo_arc(cr, n.Range(0, 800), n.Range(0, 300), n.Range(0.5, 1.6), 0, 2 * kPi);
            SetColor(cr, Hex(0xFFFFFF, n.Range(0.4, 1)));
            cairo_fill(cr);
        }
        // Glow and moon follow the stars and cover those that fall behind them.
        Glow(cr, 640, 110, 60, Hex(0xFFF8E0, 0.6));
        cairo_arc(cr, 640, 110, 28, 0, 2 * kPi);
        FillBall(cr, Hex(0xF8F0D0), 640, 110, 28, 0);
        Hills(cr, 800, 600, 430, 30, Hex(0x1A2A2A), 31);
        // Lit windows: the village is safe.
        Castle(cr, 400, 470, 260, Hex(0x3A3A4A), Hex(0x2A2A5A), true);
        // The near ridge, between 520 and 560, is painted after the castle, so the dark foreground
        // lies in front of it.
        Hills(cr, 800, 600, 540, 20, Hex(0x102010), 32);
        // Fireflies over the meadow.
        for (int i = 0; i < 14; ++i) {
            const double x = n.Range(50, 750);
            const double y = n.Range(420, 580);
            Glow(cr, x, y, 7, Hex(0xFFE060, 0.6));
            cairo_arc(cr, x, y, 1.3, 0, 2 * kPi);
            SetColor(cr, Hex(0xFFF4B0));
            cairo_fill(cr);
        }
        // A black veil at a quarter opacity over the finished scene leaves every colour at three
        // quarters of its brightness: white drops from 255 to about 191.
        cairo_rectangle(cr, 0, 0, 800, 600);
        SetColor(cr, Hex(0x000000, 0.25));
        cairo_fill(cr);
    });
    c.Variant("Final", "IMAGE_FINAL_ENG", "IMAGE_FINAL");

    const struct {
        const char* id;
        const char* text;
        int w, h;
    } signs[] = {{"IMAGE_BUTTON_PLAY", "Play", 200, 60},
                 {"IMAGE_BUTTON_OPTIONS", "Options", 180, 40},
                 {"IMAGE_BUTTON_HIGHSCORES", "High scores", 200, 40},
                 {"IMAGE_BUTTON_EXIT", "Exit", 120, 40}};
    for (const auto& s : signs) {
        const char* text = s.text;
        const double w = s.w;
        const double h = s.h;
        const std::string id = s.id;
        // The copied values include the text pointer, which points to a string literal and so
        // stays valid after the loop and the table are gone.
        c.Resource("Game", id, s.w, s.h, 1, [=](cairo_t* cr, int) { Sign(cr, w, h, text, false); });
        c.Resource("Game", id + "_OVER", s.w, s.h, 1, [=](cairo_t* cr, int) { Sign(cr, w, h, text, true); });
        // Both states are also registered under their _ENG ids as variants of the signs just
        // added, with no painter of their own.
        c.Variant("Game", id + "_ENG", id);
        c.Variant("Game", id + "_OVER_ENG", id + "_OVER");
    }
    // Help is registered here just under its _ENG ids, so both states get a painter instead of
    // being variants of a plain id.
    c.Resource("Game", "IMAGE_BUTTON_HELP_ENG", 120, 40, 1, [](cairo_t* cr, int) { Sign(cr, 120, 40, "Help", false); });
    c.Resource("Game", "IMAGE_BUTTON_HELP_OVER_ENG", 120, 40, 1,
               [](cairo_t* cr, int) { Sign(cr, 120, 40, "Help", true); });

    // The three cels are normal, hover and pressed, and the index goes straight to RoundButton.
    // The last argument picks the symbol: 1 forward, -1 back, 0 the menu bars.
    c.Resource("Game", "IMAGE_BUTTON_PLAY_STORY", 93, 93, 3, [](cairo_t* cr, int f) { RoundButton(cr, f, 1); });
    c.Resource("Game", "IMAGE_BUTTON_PLAY_STORY2", 93, 93, 3, [](cairo_t* cr, int f) { RoundButton(cr, f, -1); });
    c.Resource("Game", "IMAGE_BUTTON_MENU", 93, 93, 3, [](cairo_t* cr, int f) { RoundButton(cr, f, 0); });
    c.Variant("Game", "IMAGE_BUTTON_MENU_ENG", "IMAGE_BUTTON_MENU");
}

} // namespace imagegen
