// The five tower kinds at their five levels, their construction strips and the overlays around
// a tower site (plates, range rings, selection).
#include "tools/imagegen/FitInside.h"
#include "tools/imagegen/Subjects.h"

#include <algorithm>
#include <cmath>

namespace imagegen {

namespace {

// Picks the painter in DrawTower and, through RestFrame, the frame that the construction strip
// shows. A new kind needs a case in DrawTower, or its pictures stay blank.
enum class Kind { Simple, Ground, Air, Aura, Brake };

// Cel size shared by the tower and construction strips. The painters centre on kW / 2 = 25, so
// changing it moves everything except the fixed scaffold positions in DrawConstruction.
constexpr int kW = 50;
constexpr int kH = 70;
constexpr double kBaseY = 64; // the tower's foot in its cel

// Trim colour per level: wood, bronze, silver, gold, royal purple.
Rgb Trim(int level)
{
    static const uint32_t colours[] = {0x8A5A2A, 0xC07830, 0xC8D0D8, 0xF0C030, 0x9A48D0};
    // Levels count from 0 here, so 0 is wood and 4 is royal purple. The clamp keeps the index
    // inside the table for any other value.
    return Hex(colours[std::clamp(level, 0, 4)]);
}

// Fills a trapezoid centred on x. w is the width at the bottom, and each side leans in by taper,
// so w = 18 with taper 1.5 gives a top 15 wide.
void StoneBody(cairo_t* cr, double x, double top, double w, double bottom, const Rgb& stone, double taper)
{
    cairo_move_to(cr, x - w / 2 + taper, top);
    cairo_line_to(cr, x + w / 2 - taper, top);
    cairo_line_to(cr, x + w / 2, bottom);
    cairo_line_to(cr, x - w / 2, bottom);
    cairo_close_path(cr);
    // Horizontal shading: light on the left, dark on the right, like a round tower.
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    const Rgb hi = Lighter(stone, 0.3);
    const Rgb lo = Darker(stone, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, stone.r, stone.g, stone.b);
    cairo_pattern_add_color_stop_rgb(p, 0.3, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // The path is kept for the outline that follows. The pattern can be released right after the
    // fill because the context holds its own reference to it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    StrokeOutline(cr, Darker(stone, 0.7), 1.0);
    // Brick courses.
    Saved s(cr);
    // The same outline is traced again, this time as a clip: the brick lines run from x - w to x +
    // w, and the clip cuts them off at the leaning walls.
    cairo_move_to(cr, x - w / 2 + taper, top);
    cairo_line_to(cr, x + w / 2 - taper, top);
    cairo_line_to(cr, x + w / 2, bottom);
    cairo_line_to(cr, x - w / 2, bottom);
    cairo_close_path(cr);
    cairo_clip(cr);
    SetColor(cr, WithAlpha(Darker(stone, 0.55), 0.55));
    cairo_set_line_width(cr, 0.7);
    int row = 0;
    // Courses are 4 high and counted from the bottom up. Odd rows shift their joints by 3, half of
    // a 6-wide brick, and each joint runs down from its line to the course below.
    for (double y = bottom - 4; y > top; y -= 4, ++row) {
        cairo_move_to(cr, x - w, y);
        cairo_line_to(cr, x + w, y);
        for (double bx = x - w / 2 + (row % 2 ? 3 : 0); bx < x + w / 2; bx += 6) {
            cairo_move_to(cr, bx, y);
            cairo_line_to(cr, bx, y + 4);
        }
    }
    cairo_stroke(cr);
}

void Battlements(cairo_t* cr, double x, double y, double w, const Rgb& stone)
{
    RoundedRect(cr, x - w / 2 - 1.5, y, w + 3, 4, 1);
    FillShaded(cr, stone, y, y + 4, 0.9);
    // One tooth for about every 5 units, but at least 3. The ground tower passes w = 22 at level
    // 0, which gives 4 teeth in slots of 25 / 4 = 6.25, each tooth 4.45 wide.
    const int teeth = std::max(3, int(w / 5));
    for (int i = 0; i < teeth; ++i) {
        const double tx = x - w / 2 - 1.5 + i * (w + 3) / teeth + 0.6;
        // The tooth is 3.2 tall but starts only 3 above the band, so it overlaps the band by 0.2
        // and no seam shows between them.
        cairo_rectangle(cr, tx, y - 3, (w + 3) / teeth - 1.8, 3.2);
        FillShaded(cr, Lighter(stone, 0.1), y - 3, y, 0.8);
    }
}

// Draws an 11-high pole with its foot at (x, y) and a pennant at its top. wave pushes the two
// control points of the upper edge in opposite directions while both ends stay fixed.
void Flag(cairo_t* cr, double x, double y, const Rgb& colour, double wave)
{
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 11);
    SetColor(cr, Hex(0x3A2A1A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y - 11);
    cairo_curve_to(cr, x + 3, y - 12 + wave, x + 5, y - 10 - wave, x + 8, y - 9.5);
    cairo_line_to(cr, x, y - 6.5);
    cairo_close_path(cr);
    FillShaded(cr, colour, y - 12, y - 6, 0.7);
}

// Level pips on the base: one star per level, so levels read at a glance.
void LevelPips(cairo_t* cr, int level, double y)
{
    const double spacing = 6.5;
    // Centres the row on the cel. Level 0 puts one star at 25; level 4 starts at 25 - 13 = 12 and
    // puts five stars at 12, 18.5, 25, 31.5 and 38.
    const double start = kW / 2.0 - spacing * level / 2.0;
    for (int i = 0; i <= level; ++i) {
        StarPath(cr, start + i * spacing, y, 2.8, 1.2, 5);
        FillShaded(cr, Hex(0xFFD84A), y - 3, y + 3, 0.7, nullptr);
    }
}

// Must be drawn before the body, which then covers the middle of the ellipse and leaves only a rim
// showing around the foot.
void Foundation(cairo_t* cr, double w, const Rgb& stone)
{
    EllipsePath(cr, kW / 2.0, kBaseY, w / 2 + 3, 4.2);
    FillShaded(cr, Darker(stone, 0.15), kBaseY - 4, kBaseY + 4, 1.0);
}

// The frame is ignored because this kind has a single cel. Height grows upwards from a fixed foot:
// at level 4 top is 14 and the roof 24 tall, so the apex lies at y = -10, above the cel. AddTowers
// therefore registers the painter through FitInside and not directly.
void DrawSimple(cairo_t* cr, int level, int)
{
    const Rgb stone = Hex(0xA8A090);
    const double w = 18 + level * 1.5;
    const double top = 30 - level * 4.0;
    Foundation(cr, w, stone);
    StoneBody(cr, kW / 2.0, top, w, kBaseY, stone, 1.5);
    // Arrow slits.
    for (int i = 0; i < 1 + level / 2; ++i) {
        // The integer division gives one slit at levels 0 and 1, two at levels 2 and 3, and three
        // at level 4, each 9 below the last.
        RoundedRect(cr, kW / 2.0 - 1.2, top + 8 + i * 9, 2.4, 6, 1.2);
        SetColor(cr, Hex(0x201810));
        cairo_fill(cr);
    }
    // Wooden gallery.
    RoundedRect(cr, kW / 2.0 - w / 2 - 3, top - 2, w + 6, 4, 1);
    FillShaded(cr, Trim(level), top - 2, top + 2, 0.9);
    // Cone roof, taller and brighter with level.
    const Rgb roof = level >= 3 ? Hex(0x2A4AB0) : Hex(0xC0392B);
    const double roofH = 14 + level * 2.5;
    cairo_move_to(cr, kW / 2.0 - w / 2 - 4, top - 1);
    cairo_line_to(cr, kW / 2.0, top - roofH);
    cairo_line_to(cr, kW / 2.0 + w / 2 + 4, top - 1);
    cairo_close_path(cr);
    FillShaded(cr, roof, top - roofH, top, 1.0);
    // Roof tiles.
    Saved s(cr);
    // The roof triangle is traced again as a clip, so the tile lines can run across the whole cel
    // width and still end at the sloping edges.
    cairo_move_to(cr, kW / 2.0 - w / 2 - 4, top - 1);
    cairo_line_to(cr, kW / 2.0, top - roofH);
    cairo_line_to(cr, kW / 2.0 + w / 2 + 4, top - 1);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (double y = top - 4; y > top - roofH; y -= 3.5) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
    }
    SetColor(cr, WithAlpha(Darker(roof, 0.5), 0.5));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_reset_clip(cr);
    if (level >= 1)
        Flag(cr, kW / 2.0, top - roofH + 1, level >= 3 ? Hex(0xF0C030) : Hex(0xE84030), 1);
    LevelPips(cr, level, kBaseY - 4);
}

void DrawGround(cairo_t* cr, int level, int frame)
{
    // Frames 0-4 recoil after a shot; the last frame is the rest position.
    const Rgb stone = Hex(0x8A7A68);
    // Each level adds 2 to the width and 3 to the height, from 26 wide with top 40 to 34 wide with
    // top 28.
    const double w = 26 + level * 2.0;
    const double top = 40 - level * 3.0;
    Foundation(cr, w, stone);
    StoneBody(cr, kW / 2.0, top, w, kBaseY, stone, 3);
    Battlements(cr, kW / 2.0, top - 2, w - 4, Lighter(stone, 0.1));
    // A half sine over the shot: frames 0 to 4 give about 1.5, 2.6, 3, 2.6 and 1.5, and frame 5
    // gives 0. Frame 0 is thus already in recoil, which is why RestFrame picks the last frame for
    // this kind.
    const double recoil = frame < 5 ? std::sin((frame + 1) / 6.0 * kPi) * 3.0 : 0;
    // Cannon barrel pointing forward-down, pushed back while recoiling.
    const double by = top - 3 + recoil * 0.4;
    const double len = 12 + level * 1.5;
    Saved s(cr);
    // The origin moves to the cannon's mount, which sinks by 0.4 of the recoil while the barrel is
    // drawn a full recoil higher. At the peak of 3 the barrel therefore rises by 1.8 in the cel.
    cairo_translate(cr, kW / 2.0, by);
    RoundedRect(cr, -3.5 - len * 0.2, -4 - recoil, 7 + len * 0.4, 7, 2.5);
    FillShaded(cr, Hex(0x5A4A3A), -4, 3, 0.9);
    // The barrel is the same line stroked twice. The dark stroke is 2 wider than the grey one at
    // every level, which leaves a dark edge of 1 on each side; a thin highlight follows, left of
    // the centre.
    cairo_move_to(cr, 0, -2 - recoil);
    cairo_line_to(cr, 0, len - recoil);
    SetColor(cr, Hex(0x1E2226));
    cairo_set_line_width(cr, 7.5 + level * 0.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -2 - recoil);
    cairo_line_to(cr, 0, len - recoil);
    SetColor(cr, Hex(0x4A525A));
    cairo_set_line_width(cr, 5.5 + level * 0.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -1.2, -1 - recoil);
    cairo_line_to(cr, -1.2, len - 1 - recoil);
    SetColor(cr, Hex(0x8A929A, 0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    EllipsePath(cr, 0, len - recoil, 3.6 + level * 0.25, 2.2);
    SetColor(cr, Hex(0x0A0A0A));
    cairo_fill_preserve(cr);
    StrokeOutline(cr, Trim(level), 1.2);
    // Drops the translation, so the rest is drawn in cel coordinates again. The save that follows
    // puts a state back on the stack for s to pop at the end of the function; without it the
    // restores would outnumber the saves.
    cairo_restore(cr);
    cairo_save(cr);
    // Cannonball stack at the side.
    for (int i = 0; i < std::min(3, level + 1); ++i) {
        // One ball at level 0, two at level 1 and three from level 2 on, laid from right to left.
        // The step of 3.5 is less than the diameter of 4, so neighbours overlap slightly.
        const double cx = kW / 2.0 + w / 2 - 3 - i * 3.5;
        cairo_arc(cr, cx, kBaseY - 3, 2, 0, 2 * kPi);
        FillBall(cr, Hex(0x3A3A40), cx, kBaseY - 3, 2, 0.6);
    }
    if (level >= 2)
        Flag(cr, kW / 2.0 - w / 2 + 3, top - 4, Trim(level), frame * 0.5);
    LevelPips(cr, level, kBaseY - 4);
}

void DrawAir(cairo_t* cr, int level, int frame)
{
    const Rgb stone = Hex(0x6A7AA8);
    const double w = 14 + level * 1.2;
    const double top = 34 - level * 4.0;
    Foundation(cr, w + 4, stone);
    StoneBody(cr, kW / 2.0, top, w, kBaseY, stone, 3.5);
    // Prongs holding the crystal.
    for (const int k : {-1, 1}) {
        // k mirrors the prong to the left and right of the centre. Each curve is stroked wide and
        // dark, then narrow in the trim colour, and the preserved path serves both strokes.
        cairo_move_to(cr, kW / 2.0 + k * (w / 2 - 2), top + 2);
        cairo_curve_to(cr, kW / 2.0 + k * (w / 2 + 3), top - 5, kW / 2.0 + k * 6, top - 10, kW / 2.0 + k * 3, top - 14);
        SetColor(cr, Darker(Trim(level), 0.4));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke_preserve(cr);
        SetColor(cr, Trim(level));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Floating crystal that turns and pulses; sparks orbit it.
    const double t = frame / 6.0 * 2 * kPi;
    // t makes one full turn in 6 frames, so the bobbing, the glow and the orbit join up when the
    // strip repeats. The frame count in AddTowers has to match the divisor.
    const double cy = top - 12 + std::sin(t) * 1.2;
    const double r = 5 + level * 0.6;
    Glow(cr, kW / 2.0, cy, r * 2.6, Hex(0x80C8FF, 0.55 + 0.2 * std::sin(t)));
    // Fakes a turn by narrowing the crystal: full width at frame 0, 0.55 of it at frame 3. The
    // half angle is enough because the absolute cosine is back at 1 after t has gone once round.
    const double squeeze = 0.55 + 0.45 * std::fabs(std::cos(t / 2));
    cairo_move_to(cr, kW / 2.0, cy - r * 1.5);
    cairo_line_to(cr, kW / 2.0 + r * squeeze, cy);
    cairo_line_to(cr, kW / 2.0, cy + r * 1.5);
    cairo_line_to(cr, kW / 2.0 - r * squeeze, cy);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0x58B0FF), cy - r * 1.5, cy + r * 1.5, 0.9);
    cairo_move_to(cr, kW / 2.0, cy - r * 1.5);
    cairo_line_to(cr, kW / 2.0 - r * squeeze * 0.4, cy);
    cairo_line_to(cr, kW / 2.0, cy + r * 1.5);
    SetColor(cr, Hex(0xFFFFFF, 0.55));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    for (int i = 0; i < 2 + level; ++i) {
        // Spreads the sparks evenly: two of them 180 degrees apart at level 0, six of them 60
        // degrees apart at level 4. The 0.4 on the sine flattens the orbit so it looks tilted.
        const double a = t + i * 2 * kPi / (2 + level);
        const double sx = kW / 2.0 + std::cos(a) * (r + 5);
        const double sy = cy + std::sin(a) * (r + 5) * 0.4;
        StarPath(cr, sx, sy, 1.8, 0.6, 4, a);
        SetColor(cr, Hex(0xE8F6FF));
        cairo_fill(cr);
    }
    // Window with a blue light.
    RoundedRect(cr, kW / 2.0 - 2, top + 10, 4, 7, 2);
    SetColor(cr, Hex(0x9AD8FF));
    cairo_fill(cr);
    LevelPips(cr, level, kBaseY - 4);
}

void DrawAura(cairo_t* cr, int level, int frame)
{
    const Rgb stone = Hex(0xB8A878);
    // One full turn in 8 frames, the strip length AddTowers gives this kind. The pulse, the runes
    // and the orb all take their phase from it.
    const double t = frame / 8.0 * 2 * kPi;
    const double w = 12 + level * 1.0;
    const double top = 30 - level * 3.5;
    // Glowing rune ring on the ground, pulsing.
    const double pulse = 0.5 + 0.5 * std::sin(t);
    // Flat enough to stay inside the cel's bottom.
    EllipsePath(cr, kW / 2.0, kBaseY - 1.5, 19, 4.5);
    SetColor(cr, Hex(0x60FF90, 0.25 + 0.25 * pulse));
    // The stroke is at most 3 wide, so the ring's lowest edge is 64 - 1.5 + 4.5 + 1.5 = 68.5,
    // inside the cel height of 70.
    cairo_set_line_width(cr, 2 + pulse);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // The dots turn at half speed. Over the whole strip that is 180 degrees, exactly three of
        // the 60-degree gaps, so they land on each other's places and the loop shows no jump.
        const double a = t / 2 + i * kPi / 3;
        const double rx = kW / 2.0 + std::cos(a) * 19;
        const double ry = kBaseY - 1.5 + std::sin(a) * 4.5;
        cairo_arc(cr, rx, ry, 1.2, 0, 2 * kPi);
        SetColor(cr, Hex(0xC8FFD0, 0.6 + 0.4 * pulse));
        cairo_fill(cr);
    }
    // Painted after the ring and its dots, so the tower stands on top of them.
    Foundation(cr, w + 6, stone);
    // Obelisk.
    cairo_move_to(cr, kW / 2.0 - w / 2, kBaseY);
    cairo_line_to(cr, kW / 2.0 - w / 2 + 3, top);
    cairo_line_to(cr, kW / 2.0, top - 7);
    cairo_line_to(cr, kW / 2.0 + w / 2 - 3, top);
    cairo_line_to(cr, kW / 2.0 + w / 2, kBaseY);
    cairo_close_path(cr);
    FillShaded(cr, stone, top - 7, kBaseY, 1.0);
    cairo_move_to(cr, kW / 2.0, top - 7);
    cairo_line_to(cr, kW / 2.0, kBaseY);
    SetColor(cr, WithAlpha(Darker(stone, 0.4), 0.5));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Runes glowing in turn.
    for (int i = 0; i < 3 + level / 2; ++i) {
        const double ry = top + 6 + i * 7;
        // Keeps runes off the level pips at kBaseY - 4. For levels 0 to 4 the lowest rune is at y
        // = 50 at most, so this limit of 56 matters only if the rune count or spacing grows.
        if (ry > kBaseY - 8)
            break;
        // Each rune lags the one above it by 1.2 radians, so the light appears to run down the
        // obelisk.
        const double on = 0.5 + 0.5 * std::sin(t - i * 1.2);
        Glow(cr, kW / 2.0, ry, 4, Hex(0x70FF90, 0.5 * on));
        cairo_move_to(cr, kW / 2.0 - 2, ry - 2);
        cairo_line_to(cr, kW / 2.0 + 2, ry);
        cairo_line_to(cr, kW / 2.0 - 2, ry + 2);
        SetColor(cr, Mix(Hex(0x2A6A3A), Hex(0xB0FFC0), on));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Orb on the tip.
    const double oy = top - 10 - std::sin(t) * 1.5;
    // The orb is highest when sin(t) is 1, which is also when pulse is 1, so it glows strongest at
    // the top of its rise.
    Glow(cr, kW / 2.0, oy, 8 + level, Hex(0x90FFB0, 0.5 + 0.3 * pulse));
    cairo_arc(cr, kW / 2.0, oy, 3 + level * 0.4, 0, 2 * kPi);
    FillBall(cr, Mix(Hex(0x40D070), Trim(level), 0.3), kW / 2.0, oy, 3 + level * 0.4, 0.8);
    LevelPips(cr, level, kBaseY - 4);
}

void DrawBrake(cairo_t* cr, int level, int frame)
{
    // Frame 0 and the last frame are at rest; 1-4 charge and release a burst of frost.
    const Rgb ice = Hex(0x8AD8F0);
    const double w = 16 + level * 1.2;
    const double top = 34 - level * 3.5;
    Foundation(cr, w + 2, Hex(0x7A8A98));
    StoneBody(cr, kW / 2.0, top + 6, w, kBaseY, Hex(0x8A9AAA), 2);
    // About 0.59, 0.95, 0.95 and 0.59 for frames 1 to 4. The range test makes the rest frames
    // exactly 0; the sine alone could leave a tiny remainder at frame 5 and trigger the burst
    // drawing below.
    const double burst = (frame > 0 && frame < 5) ? std::sin(frame / 5.0 * kPi) : 0;
    // Ice crystals crowning the tower.
    for (int i = -2; i <= 2; ++i) {
        const double cx = kW / 2.0 + i * (w / 5);
        // The middle crystal is the tallest: at level 0 and at rest the heights are 14, 19, 24, 19
        // and 14. The tips lean outwards by 0.8 for each step from the centre, and a burst adds up
        // to about 2.
        const double h = 14 + (2 - std::abs(i)) * 5 + level * 1.5 + burst * 2;
        cairo_move_to(cr, cx - 2.6, top + 7);
        cairo_line_to(cr, cx + i * 0.8, top + 7 - h);
        cairo_line_to(cr, cx + 2.6, top + 7);
        cairo_close_path(cr);
        FillShaded(cr, Mix(ice, Hex(0xFFFFFF), 0.2 * (2 - std::abs(i))), top + 7 - h, top + 7, 0.8);
    }
    if (burst > 0) {
        Glow(cr, kW / 2.0, top - 8, 10 + burst * 8, Hex(0xC8F4FF, 0.7 * burst));
        for (int i = 0; i < 6; ++i) {
            // The frame is added in radians, so each step turns the ring by about 57 degrees. With
            // stars 60 degrees apart, it looks like a small turn of about 3 degrees the other way.
            const double a = i * kPi / 3 + frame;
            const double d = 6 + burst * 8;
            StarPath(cr, kW / 2.0 + std::cos(a) * d, top - 8 + std::sin(a) * d * 0.6, 2.2, 0.8, 6);
            SetColor(cr, Hex(0xFFFFFF, 0.9));
            cairo_fill(cr);
        }
    }
    // Snowflake emblem.
    const double ey = top + 20;
    // Three lines through one centre, 60 degrees apart, make the six arms. They collect in one
    // path and are stroked together.
    for (int i = 0; i < 3; ++i) {
        const double a = i * kPi / 3;
        cairo_move_to(cr, kW / 2.0 - std::cos(a) * 4, ey - std::sin(a) * 4);
        cairo_line_to(cr, kW / 2.0 + std::cos(a) * 4, ey + std::sin(a) * 4);
    }
    SetColor(cr, Hex(0xE8FAFF));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Drawn after the crystals because their feet end at top + 7; this band spans top + 6 to top +
    // 9 and hides them.
    RoundedRect(cr, kW / 2.0 - w / 2 - 2, top + 6, w + 4, 3, 1);
    FillShaded(cr, Trim(level), top + 6, top + 9, 0.8);
    LevelPips(cr, level, kBaseY - 4);
}

void DrawTower(cairo_t* cr, Kind kind, int level, int frame)
{
    switch (kind) {
    case Kind::Simple:
        DrawSimple(cr, level, frame);
        break;
    case Kind::Ground:
        DrawGround(cr, level, frame);
        break;
    case Kind::Air:
        DrawAir(cr, level, frame);
        break;
    case Kind::Aura:
        DrawAura(cr, level, frame);
        break;
    case Kind::Brake:
        DrawBrake(cr, level, frame);
        break;
    }
}

// Returns the frame in which the tower stands idle. Ground and Brake end their strips at rest, so
// 6 frames give 5; the other kinds use frame 0.
int RestFrame(Kind kind, int frames) { return kind == Kind::Ground || kind == Kind::Brake ? frames - 1 : 0; }

// Construction: the tower rises out of a scaffold, one eighth per cel.
void DrawConstruction(cairo_t* cr, const FrameFn& tower, int restFrame, int frame)
{
    // built runs from 1/8 at frame 0 to 1 at frame 7. cut is the height above which the tower is
    // still missing: 61.25 at frame 0, 35 at frame 3 and 0 at frame 7.
    const double built = (frame + 1) / 8.0;
    const double cut = kBaseY + 6 - (kBaseY + 6) * built;
    {
        // Outline of what is still to come.
        cairo_push_group(cr);
        // The whole tower goes into a group first, so it fades as one picture. Fading each shape
        // separately would let the hidden ones show through.
        tower(cr, restFrame);
        cairo_pop_group_to_source(cr);
        cairo_rectangle(cr, 0, 0, kW, cut);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, 0.22);
        // Clips can only shrink. Without this reset the next rectangle would be intersected with
        // the part above cut, nothing would be left, and the built part would not appear.
        cairo_reset_clip(cr);
    }
    {
        Saved s(cr);
        cairo_rectangle(cr, 0, cut, kW, kH - cut);
        cairo_clip(cr);
        tower(cr, restFrame);
    }
    // Scaffold poles and planks around the growing part.
    const double top = std::max(8.0, cut - 4);
    SetColor(cr, Hex(0x8A5A2A));
    cairo_set_line_width(cr, 1.6);
    for (const double x : {8.0, 42.0}) {
        // The poles end 4 above the cut but never higher than y = 8, a limit they reach at frame
        // 6.
        cairo_move_to(cr, x, kBaseY + 2);
        cairo_line_to(cr, x, top);
    }
    cairo_stroke(cr);
    // Planks are added from the bottom up as top rises: one at y = 58 in frame 0, five from 58 to
    // 10 in frame 7.
    for (double y = kBaseY - 6; y > top; y -= 12) {
        RoundedRect(cr, 5, y, 40, 2.6, 0.8);
        FillShaded(cr, Hex(0xC89050), y, y + 2.6, 0.7);
    }
    cairo_move_to(cr, 8, kBaseY);
    cairo_line_to(cr, 42, std::max(top, kBaseY - 22));
    SetColor(cr, Hex(0x6A4020, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A crane hook swinging over the top.
    const double hx = 25 + std::sin(frame * 0.9) * 6;
    // The hook hangs 7 above the scaffold and stops at y = 3, so the rope, which starts at y = 2,
    // keeps a length of at least 2.
    const double hook = std::max(3.0, top - 7);
    cairo_move_to(cr, hx, 2);
    cairo_line_to(cr, hx, hook + 1);
    SetColor(cr, Hex(0x404040));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, hx - 3, hook, 6, 4);
    FillShaded(cr, Hex(0xA0A0A0), hook, hook + 4, 0.6);
}

// Draws a disc that is nearly clear in the middle and denser towards a bright rim. The radius is
// size / 2 - 1, which leaves a margin of 1 so the antialiased edge is not cut off.
void RangeRing(cairo_t* cr, double size, bool red)
{
    const double c = size / 2;
    const double r = c - 1;
    const Rgb col = red ? Hex(0xFF3030) : Hex(0xFFFFFF);
    // The gradient covers only the outer 40 percent of the radius. Inside that, cairo extends the
    // first stop, so the centre keeps an even alpha of 0.05.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.6, c, c, r);
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.05);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, red ? 0.3 : 0.22);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, c, c, r - 0.5, 0, 2 * kPi);
    SetColor(cr, WithAlpha(red ? Hex(0xFF4040) : Hex(0xE8FFE0), 0.85));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

// Registers the tower strips first, then the site overlays. The painters capture by value, so each
// keeps its own kind, level and size after the loop variables are gone.
void AddTowers(Catalog& c)
{
    struct KindInfo {
        Kind kind;
        const char* towerName;   // IMAGE_<name>_TOWER_n
        const char* upgradeName; // IMAGE_<name>_UPGRADE_TOWER_n
        int frames;
    };
    // Two names are needed because the air tower is FLY in one id and AIR in the other. The frame
    // counts must agree with the cycle lengths built into the painters.
    const KindInfo kinds[] = {{Kind::Simple, "SIMPLE", "SIMPLE", 1},
                              {Kind::Ground, "GROUND", "GROUND", 6},
                              {Kind::Air, "FLY", "AIR", 6},
                              {Kind::Aura, "AURA", "AURA", 8},
                              {Kind::Brake, "BRAKE", "BRAKE", 6}};
    for (const KindInfo& k : kinds) {
        for (int level = 0; level < 5; ++level) {
            // Ids count levels from 1 and the painters from 0: level 0 of the first kind becomes
            // IMAGE_SIMPLE_TOWER_1.
            const std::string n = std::to_string(level + 1);
            const Kind kind = k.kind;
            const int frames = k.frames;
            // The construction shows the finished tower at the same size as its own picture.
            const FrameFn tower =
                FitInside(kW, kH, frames, kW / 2.0, kBaseY, [=](cairo_t* cr, int f) { DrawTower(cr, kind, level, f); });
            c.Resource("Game", std::string("IMAGE_") + k.towerName + "_TOWER_" + n, kW, kH, frames, tower);
            const int rest = RestFrame(kind, frames);
            // The length is 8 for every kind, whatever its own frame count, because
            // DrawConstruction works in eighths.
            c.Resource("Game", std::string("IMAGE_") + k.upgradeName + "_UPGRADE_TOWER_" + n, kW, kH, 8,
                       [=](cairo_t* cr, int f) { DrawConstruction(cr, tower, rest, f); });
        }
    }

    c.Resource("Game", "IMAGE_SMOKE", 50, 40, 6, [](cairo_t* cr, int f) {
        // Dust clouds puffing up around the work.
        Noise n(7);
        for (int i = 0; i < 7; ++i) {
            // The generator starts from the same seed in each cel, so a puff keeps its column from
            // frame to frame.
            const double bx = n.Range(8, 42);
            // Each puff runs the same climb, a seventh of a cycle after the previous one, and
            // wraps from top to bottom. Puff 3 at frame 4 gives 0.667 + 0.429 = 1.095, so it is
            // back at 0.095.
            const double rise = std::fmod(f / 6.0 + i / 7.0, 1.0);
            const double y = 36 - rise * 28;
            const double r = 4 + rise * 7;
            cairo_arc(cr, bx + std::sin(rise * 6 + i) * 3, y, r, 0, 2 * kPi);
            // Alpha falls from 0.75 at the bottom to 0.15 at the top, so a puff is faint when it
            // jumps back down.
            FillBall(cr, WithAlpha(Hex(0xC8BCA8), 0.75 * (1 - rise * 0.8)), bx, y, r, 0);
        }
    });
    c.Resource("Game", "IMAGE_TOWER_SELECT", 56, 56, 4, [](cairo_t* cr, int f) {
        // Four corner brackets breathing in and out.
        const double d = 3 + std::sin(f / 4.0 * 2 * kPi) * 2.5;
        for (int q = 0; q < 4; ++q) {
            Saved s(cr);
            cairo_translate(cr, 28, 28);
            // One corner is described and turned in quarter steps about the cel's centre, which is
            // why the origin is moved there first.
            cairo_rotate(cr, q * kPi / 2);
            cairo_move_to(cr, -24 + d, -12 + d);
            cairo_line_to(cr, -24 + d, -24 + d);
            cairo_line_to(cr, -12 + d, -24 + d);
            SetColor(cr, Hex(0x403000));
            cairo_set_line_width(cr, 4.5);
            cairo_stroke_preserve(cr);
            SetColor(cr, Hex(0xFFE040));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    });
    c.Resource("Game", "IMAGE_TOWER_OVER", 56, 56, 1, [](cairo_t* cr, int) {
        RoundedRect(cr, 3, 3, 50, 50, 8);
        SetColor(cr, Hex(0xFFFFFF, 0.18));
        cairo_fill_preserve(cr);
        StrokeOutline(cr, Hex(0xFFFFFF, 0.85), 2);
    });
    c.Resource("Game", "IMAGE_TOWER_SIMPLE_IMPACT_AURA", 40, 40, 4, [](cairo_t* cr, int f) {
        // Light, tinted by the game: rising rings of sparkles.
        for (int i = 0; i < 3; ++i) {
            // The three rings are a third of a cycle apart. Each one rises 24, shrinks and fades
            // to nothing as t nears 1, so its restart at the bottom goes unnoticed.
            const double t = std::fmod(f / 4.0 + i / 3.0, 1.0);
            EllipsePath(cr, 20, 34 - t * 24, 14 - t * 4, 4 - t);
            SetColor(cr, Hex(0xFFFFFF, 0.9 * (1 - t)));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 4; ++i) {
            // The stars advance 22.5 degrees per frame, 90 over the strip. That equals the gap
            // between them, so the last frame leads back into the first.
            const double a = f * kPi / 8 + i * kPi / 2;
            StarPath(cr, 20 + std::cos(a) * 13, 20 + std::sin(a) * 6, 3, 1, 4);
            SetColor(cr, Hex(0xF4F4F4));
            cairo_fill(cr);
        }
    });
    // Each diameter is twice the radius in the id plus 2, to match the margin in RangeRing: 175 *
    // 2 + 2 = 352 makes the ring's radius 352 / 2 - 1 = 175.
    const struct {
        const char* id;
        int diameter;
    } rings[] = {{"IMAGE_RADIUS175", 352}, {"IMAGE_RADIUS75", 152}, {"IMAGE_RADIUS80", 162}, {"IMAGE_RADIUS90", 182}};
    for (const auto& ring : rings) {
        const double size = ring.diameter;
        c.Resource("Game", ring.id, ring.diameter, ring.diameter, 1,
                   [=](cairo_t* cr, int) { RangeRing(cr, size, false); });
        c.Resource("Game", std::string(ring.id) + "_RED", ring.diameter, ring.diameter, 1,
                   [=](cairo_t* cr, int) { RangeRing(cr, size, true); });
    }
    // Returns a painter with its own copy of waiting, so one body serves both plates and they
    // share the same outline and plank lines.
    auto plate = [](bool waiting) {
        return [=](cairo_t* cr, int) {
            RoundedRect(cr, 2, 6, 52, 46, 10);
            FillShaded(cr, waiting ? Hex(0xB89A6A) : Hex(0x9A9088), 6, 52, 1.2);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 6, 16 + i * 12);
                cairo_line_to(cr, 50, 16 + i * 12);
            }
            SetColor(cr, Hex(0x3A2A1A, 0.35));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            if (waiting) {
                // Stakes with a string mark a site that waits for its builder.
                for (const double x : {6.0, 50.0})
                    for (const double y : {10.0, 48.0}) {
                        cairo_move_to(cr, x, y + 2);
                        cairo_line_to(cr, x, y - 4);
                        SetColor(cr, Hex(0x6A4020));
                        cairo_set_line_width(cr, 2);
                        cairo_stroke(cr);
                    }
                RoundedRect(cr, 6, 7, 44, 40, 2);
                SetColor(cr, Hex(0xF0E0B0, 0.9));
                cairo_set_line_width(cr, 0.8);
                const double dash[] = {3, 2};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_stroke(cr);
                // The dash pattern stays set in the context, so it is cleared to keep later
                // strokes solid.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
        };
    };
    c.Resource("Game", "IMAGE_PLATE", 56, 56, 1, plate(false));
    c.Resource("Game", "IMAGE_PLATE2", 56, 56, 1, plate(true));
    auto arrow = [](int size) {
        return [=](cairo_t* cr, int) {
            // The outline is laid out on a 24-unit grid and scaled to the cel: size 32 gives a
            // factor of 1.33, which puts the tip at y = 29.3.
            const double s = size / 24.0;
            cairo_scale(cr, s, s);
            cairo_move_to(cr, 7, 2);
            cairo_line_to(cr, 17, 2);
            cairo_line_to(cr, 17, 11);
            cairo_line_to(cr, 22, 11);
            cairo_line_to(cr, 12, 22);
            cairo_line_to(cr, 2, 11);
            cairo_line_to(cr, 7, 11);
            cairo_close_path(cr);
            FillShaded(cr, Hex(0x40D040), 2, 22, 1.4);
        };
    };
    c.Resource("Game", "IMAGE_ARROW_L", 24, 24, 1, arrow(24));
    c.Resource("Game", "IMAGE_ARROW_XL", 32, 32, 1, arrow(32));
}

} // namespace imagegen
