/*
 * Picks a look for a creature from its name and flags, and draws single animation cels of it with
 * cairo. LookForName yields a body kind, two colours and a flying flag; DrawCreature takes that
 * look and hands it to the painter for the body. The painters work around the origin with y
 * pointing down, turn the facing into screen vectors through Dir and Side, and layer parts from
 * far to near. Their own motion uses whole multiples of the phase cycle, so phases 0 and 1 give
 * the same picture and a strip can loop.
 */
#include "tools/imagegen/Creatures.h"

#include "tools/imagegen/Figure.h"

#include <cmath>
#include <vector>

namespace imagegen {

namespace {

// A point or direction on screen, with y growing downwards.
struct V {
    double x, y;
};

// Unit step forward as seen on screen, with y halved for the tilted view. Facing 0 gives (0,
// -0.5), away from the viewer; 90 gives (-1, 0), left; 180 gives (0, 0.5), towards the viewer.
V Dir(double facing) { return {-std::sin(facing * kPi / 180), -std::cos(facing * kPi / 180) * 0.5}; }
// Sideways axis of the body, a quarter turn from Dir. It is (1, 0) at facing 0, shrinks to (0,
// -0.35) at 90 and is (-1, 0) at 180, so paired parts close up in side view.
V Side(double facing) { return {std::cos(facing * kPi / 180), -std::sin(facing * kPi / 180) * 0.35}; }
// True from about 73 to 287 degrees, which includes both side views. With steps of 22.5 degrees,
// 67.5 still counts as turned away and 90 does not.
bool Front(double facing) { return std::cos(facing * kPi / 180) < 0.3; }

// Draws nothing when the creature is turned away, so callers need no test of their own. Both eyes
// share the height cy; just their x follows the facing.
void Eyes(cairo_t* cr, double cx, double cy, double spread, double r, double facing, const Rgb& iris)
{
    if (!Front(facing))
        return;
    const V s = Side(facing);
    for (const int k : {-1, 1}) {
        // Near the side view one eye is hidden. At facing 90 the sideways y is -0.35, so k = 1
        // gives -0.35 and is skipped, while k = -1 gives 0.35 and is drawn. By 112.5 the cosine is
        // below -0.2 and both eyes show.
        if (std::cos(facing * kPi / 180) > -0.2 && s.y * k < 0.05)
            continue;
        const double ex = cx + s.x * k * spread;
        EllipsePath(cr, ex, cy, r, r * 1.15);
        SetColor(cr, Hex(0xFFFFF0));
        cairo_fill_preserve(cr);
        StrokeOutline(cr, Hex(0x202020), 0.6);
        // The iris is pushed 0.4 r towards the facing, so the creature looks where it is going.
        cairo_arc(cr, ex + Dir(facing).x * r * 0.4, cy + r * 0.15, r * 0.55, 0, 2 * kPi);
        SetColor(cr, iris);
        cairo_fill(cr);
    }
}

// Translates the body kind into an Outfit and leaves the drawing to DrawFigure, so these monsters
// move like the human characters. The colours of the look are set first and a case may replace
// them.
void DrawHumanoidMonster(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    Outfit o;
    o.skin = look.main;
    o.eyes = Hex(0xE82020);
    o.shirt = look.accent;
    o.legs = Darker(look.accent, 0.3);
    o.shoes = Hex(0x2A1A10);
    double scale = 0.8;
    switch (look.body) {
    case Body::Goblin: // small and bent, big ears, a spear taller than itself
        o.head = Headgear::Bald;
        o.ears = true;
        o.headSize = 1.15;
        o.girth = 0.95;
        o.hunch = 0.6;
        o.tool = Tool::Spear;
        o.fangs = true;
        scale = 0.8;
        break;
    case Body::Orc: // an upright warrior: spiked helmet, round shield, axe
        o.head = Headgear::SpikedHelm;
        o.hat = Hex(0x4A4A52);
        o.girth = 1.45;
        o.tool = Tool::Axe;
        o.toolSize = 1.2;
        o.roundShield = true;
        o.shield = true;
        o.fangs = true;
        o.belt = true;
        scale = 0.86;
        break;
    case Body::Skeleton:
        o.head = Headgear::Skull;
        // The bone colours replace the skin, shirt and legs taken from the look, so palette
        // changes for a skeleton have no effect on those parts.
        o.skin = Hex(0xE8E2D0);
        o.shirt = Hex(0xD8D2C0);
        o.legs = Hex(0xD0CAB8);
        o.girth = 0.95;
        o.tool = Tool::Sword;
        scale = 0.9;
        break;
    case Body::Troll: // tall and stooped, arms down to the knees, a tree-trunk club
        o.head = Headgear::Hair;
        o.hair = Hex(0x4A6A2A);
        o.girth = 1.3;
        o.headSize = 0.85;
        o.hunch = 1.0;
        o.armLength = 1.7;
        o.tool = Tool::Club;
        o.toolSize = 1.15;
        o.toolDown = true;
        o.fangs = true;
        scale = 0.95;
        break;
    case Body::Ogre: // a round belly on short legs, small horned head, a great club
        o.head = Headgear::Horns;
        o.girth = 2.0;
        o.belly = 1.35;
        o.headSize = 0.9;
        o.tool = Tool::Club;
        o.toolSize = 1.35;
        o.toolRaised = true;
        o.fangs = true;
        o.belt = true;
        scale = 0.82;
        break;
    case Body::Imp:
        o.head = Headgear::Horns;
        o.tool = Tool::Staff;
        o.hat = Hex(0xFFA020);
        o.cape = true;
        o.girth = 1.15;
        scale = 0.86;
        break;
    // Other bodies would get the plain outfit at scale 0.8; DrawCreature sends just the six kinds
    // handled above.
    default:
        break;
    }
    // DrawFigure is placed by its feet, whereas creatures are centred on the origin, so the feet
    // go 8 below it. Moving before scaling keeps that 8 the same for goblin and troll alike.
    cairo_translate(cr, 0, 8);
    cairo_scale(cr, scale, scale);
    // An idle monster is turned to the viewer at 180 and the facing argument is ignored.
    if (idle)
        DrawFigure(cr, o, 180, phase, Pose::Talk);
    else
        DrawFigure(cr, o, facing, phase, Pose::Walk);
}

// Builds the wolf from a foreshortened body, four swinging legs, a head and a tail. Parts that
// share the bob add it to their own coordinates, except for the body, which is translated.
void DrawWolf(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    const V d = Dir(facing);
    const V s = Side(facing);
    const double cyc = 2 * kPi * phase;
    // Negative y is up, so a walking wolf rises by up to 1.5 twice per cycle, while an idle one
    // sways by 0.4 once.
    const double bob = idle ? std::sin(cyc) * 0.4 : std::fabs(std::sin(cyc)) * -1.5;
    // Half-length across the screen: 9 in side view, but 9 x 0.35 = 3.15 when seen from the front
    // or back. depthLen does the opposite, going from 0 to 9, and supplies the length along the
    // line of sight.
    const double len = 9 * (0.35 + 0.65 * std::fabs(d.x) + 0.0); // body half-length on screen
    const double depthLen = 9 * std::fabs(std::cos(facing * kPi / 180));
    const Rgb fur = look.main;
    // Legs: front pair and hind pair, diagonal gait.
    auto leg = [&](double along, int side, double ph) {
        // The swing moves the foot alone. The phase argument sets which legs step together.
        const double sw = idle ? 0 : std::sin(cyc + ph) * 3.2;
        const double bx = d.x * along + s.x * side * 4.4;
        const double by = 2 + d.y * along * 1.6 + s.y * side * 3 + bob;
        cairo_move_to(cr, bx, by);
        // The foot leaves out the bob that the hip has, so feet stay on the ground while the body
        // rises and the leg changes length.
        cairo_line_to(cr, bx + d.x * sw, 8 + d.y * (along * 1.6 + sw));
        SetColor(cr, Darker(fur, 0.55));
        cairo_set_line_width(cr, 3.4);
        // The path is kept and stroked again with a thinner, lighter line. Widths 3.4 and 2.2
        // leave a dark edge of 0.6 on either side; the tail uses the same method.
        cairo_stroke_preserve(cr);
        SetColor(cr, Darker(fur, 0.15));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    };
    const bool headFront = d.y >= 0;
    auto drawHead = [&] {
        const double hx = d.x * (len + 3.5);
        // Seen from the front the head hangs low before the chest: at 180 it is -3 + 0.5 x 15 =
        // 4.5 before the bob. Otherwise it sits at -5.5, above the back.
        const double hy = (headFront ? -3 + d.y * (depthLen + 6) : -5.5) + bob;
        // Ears.
        for (const int k : {-1, 1}) {
            const double ex = hx + s.x * k * 2.6 - d.x * 1.5;
            cairo_move_to(cr, ex - 1.6, hy - 2.5);
            cairo_line_to(cr, ex, hy - 7.5);
            cairo_line_to(cr, ex + 1.6, hy - 2.5);
            cairo_close_path(cr);
            FillShaded(cr, Darker(fur, 0.1), hy - 7.5, hy - 2.5, 0.8);
        }
        EllipsePath(cr, hx, hy, 4.6, 4.0);
        FillBall(cr, fur, hx, hy, 4.6, 0.9);
        // Snout.
        const double sx = hx + d.x * 3.8;
        const double sy = hy + 1.5 + d.y * 3.5;
        EllipsePath(cr, sx, sy, 2.6 + std::fabs(d.x) * 0.8, 2.0);
        FillBall(cr, Lighter(fur, 0.3), sx, sy, 2.6, 0.8);
        // The nose goes on after the snout and moves on along the facing, so it lies at the
        // snout's far end in side view.
        cairo_arc(cr, sx + d.x * 2.2, sy - 0.6 + d.y, 0.9, 0, 2 * kPi);
        SetColor(cr, Hex(0x101010));
        cairo_fill(cr);
        Eyes(cr, hx + d.x * 1.5, hy - 1, 1.8, 1.0, facing, Hex(0xF0C000));
    };
    auto drawTail = [&] {
        const double tx = -d.x * (len + 1);
        const double ty = -1 - d.y * (depthLen + 2) + bob;
        // The wag runs at twice the gait. Seen from behind, d.x is 0 and the curve would have no
        // sideways bend of its own, so 3 is added and the tip swings between 0.5 and 5.5.
        const double wag = std::sin(cyc * 2) * 2.5 + (headFront ? 0 : 3);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx - d.x * 4, ty - 4, tx - d.x * 7 + wag, ty - 6, tx - d.x * 8 + wag, ty - 3);
        SetColor(cr, Darker(fur, 0.5));
        cairo_set_line_width(cr, 3.6);
        cairo_stroke_preserve(cr);
        SetColor(cr, fur);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    };
    // Whichever end points away is painted before the body, and the other end after the legs, so
    // the nearer end overlaps.
    if (!headFront)
        drawHead();
    else
        drawTail();
    // Diagonal legs share a phase: this hind leg moves with the front leg of side 1, half a cycle
    // from the other two. The legs of side -1 go under the body, those of side 1 over it.
    leg(-len * 0.6, -1, kPi);
    leg(len * 0.6, -1, 0);
    // Body.
    {
        // The scope ends the translation before the remaining legs, head and tail, which already
        // include the bob and would otherwise be shifted twice.
        Saved sv(cr);
        cairo_translate(cr, 0, bob);
        // The minimum of 7.5 keeps the chest broad from the front, where len + 2 is just 5.15. In
        // side view the body is 11 by 5, and head-on 7.5 by about 8.15.
        const double rx = std::max(7.5, len + 2);
        const double ry = 5 + depthLen * 0.35;
        EllipsePath(cr, 0, 0, rx, ry);
        FillShaded(cr, fur, -ry, ry, 1.0);
        EllipsePath(cr, 0, 1.5, rx * 0.7, ry * 0.45);
        SetColor(cr, WithAlpha(Lighter(fur, 0.35), 0.6));
        cairo_fill(cr);
        // Back stripe of darker fur.
        EllipsePath(cr, 0, -ry * 0.45, rx * 0.7, ry * 0.35);
        SetColor(cr, WithAlpha(Darker(fur, 0.35), 0.7));
        cairo_fill(cr);
    }
    leg(-len * 0.6, 1, 0);
    leg(len * 0.6, 1, kPi);
    if (headFront)
        drawHead();
    else
        drawTail();
}

// The outline is written for the right wing; side -1 mirrors it through the horizontal scale.
// Spread shortens the reach, and a positive lift raises the tip: lift 1 at size 15 puts it at y =
// -12. The scope undoes the mirroring so the second wing starts from the same axes.
void DrawWing(cairo_t* cr, double side, double spread, double lift, const Rgb& colour, double size)
{
    Saved sv(cr);
    cairo_scale(cr, side, 1);
    const double tipY = -lift * size * 0.8;
    cairo_move_to(cr, 2, -1);
    cairo_curve_to(cr, size * 0.5, tipY - size * 0.3, size * spread, tipY - size * 0.2, size * spread + 1, tipY);
    // This curve and the next cut two scallops into the trailing edge on the way back to the body.
    cairo_curve_to(cr, size * spread * 0.8, tipY + size * 0.25, size * spread * 0.65, tipY + size * 0.1,
                   size * spread * 0.55, tipY + size * 0.35);
    cairo_curve_to(cr, size * spread * 0.4, tipY + size * 0.2, size * 0.35, tipY + size * 0.45, 2, 3);
    cairo_close_path(cr);
    FillShaded(cr, colour, tipY - size * 0.3, size * 0.5, 0.9);
    // Wing ribs.
    cairo_move_to(cr, 2, 0);
    // Both ribs are gathered in one path and stroked together. Their ends repeat points of the
    // outline, so change the two together.
    cairo_line_to(cr, size * spread + 1, tipY);
    cairo_move_to(cr, size * 0.4, tipY * 0.5);
    cairo_line_to(cr, size * spread * 0.55, tipY + size * 0.35);
    SetColor(cr, WithAlpha(Darker(colour, 0.5), 0.8));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

// Paints the wings first, so the round body hides their roots, then the ears and face on top.
void DrawBat(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    const double cyc = 2 * kPi * phase;
    // One wing beat per cycle at rest and two in flight; a factor that is not whole would make the
    // strip jump where it loops.
    const double flap = std::sin(cyc * (idle ? 1 : 2));
    const V s = Side(facing);
    // The body rises as the wing tips rise and sinks as they fall.
    const double bob = -flap * 1.2;
    cairo_translate(cr, 0, bob);
    // Wings reach fully at 0 and 180 degrees, where the sideways x is 1 in size, and shrink to
    // 0.55 in side view.
    const double spread = 0.55 + 0.45 * std::fabs(s.x);
    DrawWing(cr, -1, spread, flap, look.main, 15);
    DrawWing(cr, 1, spread, flap, look.main, 15);
    EllipsePath(cr, 0, 1, 5, 6);
    FillBall(cr, look.accent, 0, 1, 6, 1.0);
    const V d = Dir(facing);
    for (const int k : {-1, 1}) {
        const double ex = k * 2.6 + d.x;
        cairo_move_to(cr, ex - 1.5, -3);
        cairo_line_to(cr, ex + k * 0.5, -8.5);
        cairo_line_to(cr, ex + 1.5, -3);
        cairo_close_path(cr);
        FillShaded(cr, look.accent, -8.5, -3, 0.8);
    }
    Eyes(cr, d.x * 1.5, -0.5, 2.0, 1.1, facing, Hex(0xFF2020));
}

// The last argument has no name because a ghost floats the same way whether idle or moving.
void DrawGhost(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool)
{
    const double cyc = 2 * kPi * phase;
    const double bob = std::sin(cyc) * 1.5;
    const V d = Dir(facing);
    cairo_translate(cr, 0, bob);
    cairo_move_to(cr, -8, 2);
    cairo_curve_to(cr, -9, -14, 9, -14, 8, 2);
    // Runs back along the hem from x = 8 to -8 in four scallops of 4 units. Adding i to the angle
    // shifts the wave from one scallop to the next, so the hem ripples; the closing line joins it
    // to the start at (-8, 2).
    for (int i = 0; i < 4; ++i) {
        const double x0 = 8 - i * 4;
        const double wave = std::sin(cyc * 2 + i) * 1.5;
        cairo_curve_to(cr, x0 - 1, 8 + wave, x0 - 3, 8 - wave, x0 - 4, 4 + wave * 0.5);
    }
    cairo_close_path(cr);
    {
        Saved sv(cr);
        // The body is painted to a group and faded as one, so its own layers do not show through
        // each other.
        cairo_push_group(cr);
        FillShaded(cr, look.main, -12, 9, 1.0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.88);
    }
    if (Front(facing)) {
        for (const int k : {-1, 1}) {
            // The gap between the eyes closes as the ghost turns: they are at plus and minus 3.1
            // from the front, but just 0.3 either side of the shifted centre at 90 degrees.
            EllipsePath(cr, d.x * 2.5 + k * 2.8 * std::fabs(Side(facing).x) + k * 0.3, -4, 1.5, 2.3);
            SetColor(cr, Hex(0x101830));
            cairo_fill(cr);
        }
        EllipsePath(cr, d.x * 2.5, 0.5, 1.6, 1.2);
        SetColor(cr, Hex(0x101830, 0.8));
        cairo_fill(cr);
    }
}

void DrawSlime(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    const double cyc = 2 * kPi * phase;
    // Width and height change in opposite directions, so the slime seems to keep its volume. At
    // full squash while moving it is 11.6 by 8.4; idle it is 10.6 by 9.4.
    const double squash = std::sin(cyc) * (idle ? 0.06 : 0.16);
    const double w = 10 * (1 + squash);
    const double h = 10 * (1 - squash);
    const V d = Dir(facing);
    // The hop happens in the half of the cycle where the squash is negative, so the slime is tall
    // in the air and wide on the ground.
    const double hop = idle ? 0 : std::max(0.0, -std::sin(cyc)) * 2.5;
    // The base becomes y = 0, so squashing works upwards from the ground line at 8.
    cairo_translate(cr, d.x * 0.5, 8 - hop);
    cairo_move_to(cr, -w, 0);
    // A curve with both control points at -1.5 h peaks at three quarters of that, 1.125 h, which
    // is why the shading below starts at -1.2 h.
    cairo_curve_to(cr, -w, -h * 1.5, w, -h * 1.5, w, 0);
    cairo_curve_to(cr, w * 0.6, 1.6, -w * 0.6, 1.6, -w, 0);
    cairo_close_path(cr);
    {
        cairo_push_group(cr);
        FillShaded(cr, look.main, -h * 1.2, 1, 1.0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.92);
    }
    EllipsePath(cr, -w * 0.4, -h * 0.8, w * 0.25, h * 0.15);
    SetColor(cr, Hex(0xFFFFFF, 0.7));
    cairo_fill(cr);
    Eyes(cr, d.x * w * 0.35, -h * 0.55, 3.2, 1.8, facing, Hex(0x101010));
}

// Paints the legs first, then the abdomen behind and the head in front along the facing. The order
// is the same for all facings, so the head overlaps the abdomen even when the spider walks away.
void DrawSpider(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    const double cyc = 2 * kPi * phase;
    const V d = Dir(facing);
    cairo_translate(cr, 0, 3);
    for (int i = 0; i < 4; ++i) {
        for (const int k : {-1, 1}) {
            // Neighbouring legs are a quarter cycle apart and opposite legs half a cycle, so the
            // feet do not all lift together.
            const double ph = cyc + i * kPi / 2 + (k > 0 ? kPi : 0);
            const double sw = idle ? 0 : std::sin(ph) * 2;
            // Spaces the four pairs evenly about the centre at -3.3, -1.1, 1.1 and 3.3.
            const double along = (i - 1.5) * 2.2;
            const double bx = k * 3 + d.x * along * 0.5;
            const double by = along * 0.6;
            // The knee lies 7 outwards and 5 up, the foot 11 outwards and 4 down, which makes the
            // arched leg. The knee follows half of the vertical swing.
            const double kx = bx + k * 7;
            const double ky = by - 5 + sw * 0.5;
            const double fx = bx + k * 11 + d.x * sw;
            const double fy = by + 4 + sw;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, kx, ky);
            cairo_line_to(cr, fx, fy);
            SetColor(cr, Darker(look.main, 0.6));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke_preserve(cr);
            SetColor(cr, look.main);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
    // The negative sign puts the abdomen on the side opposite to the head; in side view their
    // centres are 9 apart.
    const double ax = -d.x * 5;
    const double ay = -d.y * 5;
    EllipsePath(cr, ax, ay - 1, 7, 6);
    FillBall(cr, look.main, ax, ay - 1, 7, 1.0);
    // Marking on the back.
    StarPath(cr, ax, ay - 2, 2.5, 1.0, 4);
    SetColor(cr, look.accent);
    cairo_fill(cr);
    EllipsePath(cr, d.x * 4, d.y * 4, 4.2, 3.6);
    FillBall(cr, Darker(look.main, 0.1), d.x * 4, d.y * 4, 4.2, 0.9);
    Eyes(cr, d.x * 5.5, d.y * 4 - 0.5, 1.6, 0.9, facing, Hex(0xFF3030));
}

// A bird: pointed wings whose long feathers splay at the tips, a beak in front and a fanned tail.
void DrawCrow(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    const double cyc = 2 * kPi * phase;
    const double flap = std::sin(cyc * (idle ? 1 : 2));
    const V d = Dir(facing);
    const V s = Side(facing);
    cairo_translate(cr, 0, -flap * 1.0);
    // From full reach at the front and back views the wings narrow to half in side view.
    const double spread = 0.5 + 0.5 * std::fabs(s.x);
    const Rgb feather = look.main;
    // The cosine of 90 degrees does not come out as exactly zero, so a plain test against 0 could
    // go either way in side view. The margin of 0.05 makes side views count as head in front.
    const bool headFront = d.y >= -0.05;
    auto tail = [&] {
        const double tx = -d.x * 7;
        const double ty = 2 - d.y * 8;
        cairo_move_to(cr, 0, 1);
        // In side view the fan is raised by 3 and trails behind; from front or back it hangs
        // straight as a wedge 7 wide.
        cairo_line_to(cr, tx - 3.5 + d.x * 0.5, ty + 2 - std::fabs(d.x) * 3);
        cairo_line_to(cr, tx - d.x * 3, ty + 3 - std::fabs(d.x) * 3);
        cairo_line_to(cr, tx + 3.5 + d.x * 0.5, ty + 2 - std::fabs(d.x) * 3);
        cairo_close_path(cr);
        FillShaded(cr, Darker(feather, 0.1), ty - 2, ty + 3, 0.8);
    };
    auto head = [&] {
        const double hx = d.x * 6;
        const double hy = -4 + d.y * 6;
        cairo_arc(cr, hx, hy, 3.4, 0, 2 * kPi);
        FillBall(cr, feather, hx, hy, 3.4, 0.8);
        // The beak points where the crow flies; seen from the front it is a short wedge.
        const double bx = hx + d.x * 3;
        const double by = hy + 0.8 + d.y * 2.5;
        cairo_move_to(cr, bx - 1.3 + d.x, by - 1.2);
        // In side view the tip runs 5 forward and stays nearly level; from the front it stays
        // centred and drops 3.2, giving the short wedge.
        cairo_line_to(cr, bx + d.x * 5 + (1 - std::fabs(d.x)) * 0, by + 0.4 + (1 - std::fabs(d.x)) * 2.8);
        cairo_line_to(cr, bx + 1.3 + d.x, by + 0.6);
        cairo_close_path(cr);
        FillShaded(cr, look.accent, by - 1.2, by + 3, 0.7);
        Eyes(cr, hx + d.x * 1.2, hy - 0.8, 1.6, 0.8, facing, Hex(0xF0F0F0));
    };
    if (!headFront)
        head();
    else
        tail();
    for (const int side : {-1, 1}) {
        Saved sv(cr);
        cairo_scale(cr, side, 1);
        // Seen from the side the wings stand up over the back, as a flying bird's do.
        const double lift = flap * 6 + 3.5 + (1 - std::fabs(s.x)) * 4;
        // The tip is 18 out from the front and 9 in side view, while the lift grows by 4 there, so
        // a narrower wing stands higher.
        const double tipX = 18 * spread;
        // Leading edge out to the tip, then the splayed flight feathers back to the body.
        cairo_move_to(cr, 2, -2);
        cairo_curve_to(cr, 7 * spread, -6 - lift * 0.4, 13 * spread, -5 - lift * 0.8, tipX, -2 - lift);
        // Each turn steps 2.6 x spread inwards and draws one feather: a point down, then a notch
        // back up. The lift falls by 18 percent per step, so the fourth feather keeps 46 percent
        // of it.
        for (int k = 0; k < 4; ++k) {
            const double fx = tipX - k * 2.6 * spread;
            const double fy = -2 - lift * (1 - k * 0.18);
            cairo_line_to(cr, fx - 1.6 * spread, fy + 3.2);
            cairo_line_to(cr, fx - 2.4 * spread, fy + 1.2);
        }
        cairo_curve_to(cr, 7 * spread, 2 - lift * 0.3, 4, 3, 2, 3);
        cairo_close_path(cr);
        FillShaded(cr, feather, -8 - lift, 4, 0.9);
    }
    // The body is 3.6 by 4.6 from the front and 6 by 3.4 from the side, lengthening along the
    // flight.
    EllipsePath(cr, d.x * 1.5, 0, 3.6 + std::fabs(d.x) * 2.4, 4.6 - std::fabs(d.x) * 1.2);
    FillBall(cr, Lighter(feather, 0.12), 0, 0, 5, 0.9);
    if (headFront)
        head();
    else
        tail();
}

// A serpent of the air: a long scaled body that winds as it swims through the sky, a maned head,
// small fins for wings.
void DrawWyrm(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    const double cyc = 2 * kPi * phase;
    const V d = Dir(facing);
    // From 0.5 seen head-on to 1 in side view. It does not reach zero for any facing, so the
    // divisions below are sound.
    const double len = std::hypot(d.x, d.y);
    const V along{d.x / len, d.y / len};
    // A quarter turn from the body axis; the winding moves along it.
    const V across{-along.y, along.x};
    constexpr int kSegments = 11;
    struct P {
        double x, y, r;
    };
    std::vector<P> body;
    // Places the spine from head to tail. The painters below rely on index 0 being the head.
    for (int i = 0; i < kSegments; ++i) {
        const double t = double(i) / (kSegments - 1);             // 0 head .. 1 tail
        // The body turns about a point 30 percent down its length. In side view the first segment
        // lies 7.8 ahead of the origin and the last 18.2 behind; head-on both are scaled by 0.725.
        const double back = (t - 0.3) * 26 * (0.45 + 0.55 * len); // along the body, foreshortened
        // Subtracting 5.5 t makes the wave travel from head to tail, and its size grows from 3 to
        // 8 so the tail whips more.
        const double wave = std::sin(cyc * (idle ? 1 : 2) - t * 5.5) * (3 + 5 * t);
        body.push_back(
            {along.x * -back + across.x * wave, along.y * -back + across.y * wave * 0.6 - 2 * t, 4.6 - 3.2 * t});
    }
    const bool headFront = d.y >= -0.05;
    auto segment = [&](const P& p, int i) {
        cairo_arc(cr, p.x, p.y, p.r, 0, 2 * kPi);
        // Alternate segments are slightly darker, which makes the rings of the body readable.
        FillBall(cr, i % 2 ? look.main : Darker(look.main, 0.08), p.x, p.y, p.r, 0.8);
        // Pale belly scales on the underside.
        EllipsePath(cr, p.x, p.y + p.r * 0.45, p.r * 0.6, p.r * 0.35);
        SetColor(cr, WithAlpha(Hex(0xE8E0B0), 0.6));
        cairo_fill(cr);
    };
    auto fins = [&] {
        // The fins are tied to the third segment and so follow the winding of the body.
        const P& p = body[2];
        for (const int side : {-1, 1}) {
            const double beat = std::sin(cyc * 2) * 2;
            cairo_move_to(cr, p.x, p.y - 1);
            cairo_curve_to(cr, p.x + side * 6, p.y - 6 - beat, p.x + side * 10, p.y - 5 - beat, p.x + side * 11,
                           p.y - 1 - beat);
            cairo_curve_to(cr, p.x + side * 8, p.y + 1, p.x + side * 5, p.y + 2, p.x, p.y + 1);
            cairo_close_path(cr);
            FillShaded(cr, look.accent, p.y - 7, p.y + 2, 0.8);
        }
    };
    auto head = [&] {
        const P& p = body[0];
        // The head sits 3 further along the axis than the first segment and moves with it, so the
        // two do not part.
        const double hx = p.x + along.x * 3;
        const double hy = p.y + along.y * 3 - 1;
        // Mane and two swept horns.
        for (const int side : {-1, 1}) {
            cairo_move_to(cr, hx + side * 1.5, hy - 2);
            cairo_line_to(cr, hx + side * 4.5 - along.x * 4, hy - 7);
            cairo_line_to(cr, hx + side * 2.8, hy - 1);
            cairo_close_path(cr);
            FillShaded(cr, Hex(0xF0E6C8), hy - 7, hy - 1, 0.6);
        }
        EllipsePath(cr, hx, hy, 4.2, 3.6);
        FillBall(cr, look.main, hx, hy, 4.2, 0.8);
        EllipsePath(cr, hx + along.x * 3, hy + 1.2 + along.y * 2, 2.6, 1.9);
        FillBall(cr, Lighter(look.main, 0.15), hx + along.x * 3, hy + 1.2, 2.6, 0.7);
        // Whiskers.
        for (const int side : {-1, 1}) {
            cairo_move_to(cr, hx + along.x * 3 + side * 1.5, hy + 2);
            cairo_curve_to(cr, hx + side * 6, hy + 3, hx + side * 8, hy + 6, hx + side * 9, hy + 4);
        }
        // The two whiskers are separate curves in one path, coloured and stroked here at once.
        SetColor(cr, look.accent);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        Eyes(cr, hx + along.x, hy - 0.8, 1.5, 0.8, facing, Hex(0xFFD000));
    };
    // Flying towards the viewer, the tail is drawn first, so nearer segments cover farther ones
    // and the head ends on top. Flying away, the order is reversed and the body covers the head
    // and fins.
    if (headFront) {
        for (int i = kSegments - 1; i >= 0; --i)
            segment(body[i], i);
        fins();
        head();
    } else {
        head();
        fins();
        for (int i = 0; i < kSegments; ++i)
            segment(body[i], i);
    }
}

// The dragon is heavy: a broad body on four legs, spines, wide wings held level. The wyvern is
// its lean cousin: two legs, a long whip of a tail and wings swept up in a V.
void DrawDragon(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle, bool wyvern)
{
    // One painter serves both beasts: the wyvern flag chooses proportions and leaves out the legs
    // and spines, while neck, tail and wings share their code. A change to those parts shows in
    // both.
    const double cyc = 2 * kPi * phase;
    const double flap = std::sin(cyc * (idle ? 1 : 2));
    const V d = Dir(facing);
    const V s = Side(facing);
    const bool headFront = d.y >= -0.05;
    cairo_translate(cr, 0, -flap * 0.8);
    auto neckAndHead = [&] {
        // The head is 11 out at y = -6 in side view, comes down to 0 when facing the viewer and
        // rises to -12 when facing away. The neck curve ends at this same point.
        const double hx = d.x * 11;
        const double hy = -6 + d.y * 12;
        cairo_move_to(cr, 0, -1);
        cairo_curve_to(cr, d.x * 4, -6, hx - d.x * 3, hy - 2, hx, hy);
        SetColor(cr, Darker(look.main, 0.55));
        cairo_set_line_width(cr, 5.2);
        cairo_stroke_preserve(cr);
        SetColor(cr, look.main);
        cairo_set_line_width(cr, 3.8);
        cairo_stroke(cr);
        // Horns.
        for (const int k : {-1, 1}) {
            const double bx = hx + s.x * k * 2 - d.x * 1.5;
            cairo_move_to(cr, bx - 0.8, hy - 2);
            cairo_line_to(cr, bx - d.x * 3 + k * 0.5, hy - 6);
            cairo_line_to(cr, bx + 0.8, hy - 2);
            cairo_close_path(cr);
            FillShaded(cr, Hex(0xF0E6C8), hy - 6, hy - 2, 0.6);
        }
        EllipsePath(cr, hx, hy, 3.6, 3.0);
        FillBall(cr, look.main, hx, hy, 3.6, 0.8);
        EllipsePath(cr, hx + d.x * 3, hy + 1 + d.y * 2, 2.4, 1.7);
        FillBall(cr, Lighter(look.main, 0.15), hx + d.x * 3, hy + 1, 2.4, 0.7);
        Eyes(cr, hx + d.x, hy - 0.8, 1.4, 0.8, facing, Hex(0xFFD000));
    };
    auto tail = [&] {
        const double wag = std::sin(cyc) * 2;
        cairo_move_to(cr, 0, 2);
        // The tail is 19 long for the wyvern and 13 for the dragon; the sideways wag is the same.
        const double reach = wyvern ? 19 : 13;
        cairo_curve_to(cr, -d.x * 6, 6 - d.y * 6, -d.x * reach * 0.7 + wag, 5 - d.y * 12, -d.x * reach + wag,
                       3 - d.y * reach);
        SetColor(cr, Darker(look.main, 0.55));
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        SetColor(cr, look.main);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        // Repeats the end point of the tail curve so the coloured tip stays attached; keep both in
        // step.
        const double tx = -d.x * reach + wag;
        const double ty = 3 - d.y * reach;
        cairo_move_to(cr, tx, ty - 2);
        cairo_line_to(cr, tx - d.x * 3 - 1, ty);
        cairo_line_to(cr, tx, ty + 2);
        cairo_close_path(cr);
        SetColor(cr, look.accent);
        cairo_fill(cr);
    };
    // Turned away, the head is the farthest part and goes under everything else; otherwise it is
    // painted at the very end.
    if (!headFront)
        neckAndHead();
    tail();
    const double spread = (wyvern ? 0.5 : 0.75) + 0.4 * std::fabs(s.x);
    // The wyvern's lift runs from 0.6 to 1.6, so its tips stay above the roots and form the V. The
    // dragon's runs from -0.15 to 1.05, close to level at the bottom of the beat.
    const double wingLift = wyvern ? flap * 0.5 + 1.1 : flap * 0.6 + 0.45;
    DrawWing(cr, -1, spread, wingLift, look.accent, wyvern ? 14 : 17);
    DrawWing(cr, 1, spread, wingLift, look.accent, wyvern ? 14 : 17);
    if (!wyvern) {
        // Four stubby legs under the body, and spines along its back.
        for (const int side : {-1, 1})
            for (const double along : {-3.5, 3.5}) {
                // Legs stand 4.5 to either side and 3.5 before and behind the centre along the
                // facing. They are drawn before the body, which covers their tops.
                const double lx = side * 4.5 + d.x * along;
                const double ly = 6 + d.y * along * 0.6;
                cairo_move_to(cr, lx, ly - 3);
                cairo_line_to(cr, lx + side * 1.5, ly + 3);
                SetColor(cr, Darker(look.main, 0.4));
                cairo_set_line_width(cr, 3.4);
                cairo_stroke(cr);
            }
    }
    const double rx = wyvern ? 4.6 : 8.0;
    const double ry = wyvern ? 7.0 : 7.8;
    EllipsePath(cr, 0, 1, rx, ry);
    FillBall(cr, look.main, 0, 1, ry, 1.0);
    EllipsePath(cr, d.x * 1.5, 3, rx * 0.55, ry * 0.6);
    SetColor(cr, WithAlpha(Hex(0xF2D88A), 0.85));
    cairo_fill(cr);
    if (!wyvern)
        for (int i = 0; i < 4; ++i) {
            // The spines step down and back from the shoulders. At facing 90 their x runs -2, 0.2,
            // 2.4, 4.6; from the front they line up in one column, because d.x is 0.
            const double sx = -d.x * (i * 2.2 - 2);
            const double sy = -6 + i * 2.2;
            cairo_move_to(cr, sx - 1.4, sy + 1);
            cairo_line_to(cr, sx - d.x * 1.5, sy - 2.2);
            cairo_line_to(cr, sx + 1.4, sy + 1);
            cairo_close_path(cr);
            FillShaded(cr, Hex(0xF0D070), sy - 2, sy + 1, 0.5);
        }
    if (headFront)
        neckAndHead();
}

// Colours as plain numbers, so the table below can be static data; Hex converts them when a row is
// chosen.
struct Palette {
    uint32_t main, accent;
};

} // namespace

// The name gives the base look, the dragon flag overrides it, and a name with no match gets an
// invented one. The flying and boss rules then adjust the body but keep the colours, so their
// order matters.
CreatureLook LookForName(const std::string& image, bool flying, bool boss, bool dragon)
{
    struct Entry {
        const char* word;
        Body body;
        Palette colours;
        bool flies;
    };
    // Words are searched anywhere in the name, in lower case, and the first row that fits wins. A
    // name such as wolf_goblin becomes a goblin because that row comes earlier, so a new word that
    // contains another belongs above it.
    static const Entry table[] = {
        {"dragon", Body::Dragon, {0xC8362A, 0x7A1E3A}, true},  {"m9f", Body::Dragon, {0xC8362A, 0x7A1E3A}, true},
        {"wyrm", Body::Wyrm, {0x3A6AC8, 0xE0C040}, true},      {"wyvern", Body::Wyvern, {0x6A9A3A, 0x3A5A1A}, true},
        {"drake", Body::Dragon, {0xC87A2A, 0x7A3A1A}, true},   {"goblin", Body::Goblin, {0x6DB43A, 0x8A5A2A}, false},
        {"orc", Body::Orc, {0x9A5A3A, 0x7A2A22}, false},       {"skel", Body::Skeleton, {0xE8E2D0, 0xD8D2C0}, false},
        {"troll", Body::Troll, {0x6A8A9A, 0x5A4632}, false},   {"ogre", Body::Ogre, {0xD8A07A, 0x6A3A2A}, false},
        {"giant", Body::Troll, {0x9A7A5A, 0x3A4A6A}, false},   {"imp", Body::Imp, {0xD0483A, 0x402050}, false},
        {"demon", Body::Imp, {0xB0202A, 0x301830}, false},     {"wolf", Body::Wolf, {0x8A8C94, 0x50525A}, false},
        {"dog", Body::Wolf, {0xA0703A, 0x60401A}, false},      {"fox", Body::Wolf, {0xE07A2A, 0x803A10}, false},
        {"boar", Body::Wolf, {0x6A4A3A, 0x402A1A}, false},     {"bat", Body::Bat, {0x5A3A6A, 0x3A2A4A}, true},
        {"bird", Body::Bat, {0x3A6AC0, 0xE0A020}, true},       {"crow", Body::Crow, {0x34343E, 0xE0A020}, true},
        {"ghost", Body::Ghost, {0xDCE8F4, 0xA0B0C8}, true},    {"spirit", Body::Ghost, {0xB8F0E0, 0x80C0B0}, true},
        {"slime", Body::Slime, {0x48C8A0, 0x208060}, false},   {"blob", Body::Slime, {0x7AC83A, 0x40801A}, false},
        {"spider", Body::Spider, {0x3A3040, 0xD02020}, false}, {"beetle", Body::Spider, {0x2A5A3A, 0xE0C020}, false},
    };
    CreatureLook look;
    for (const Entry& e : table) {
        if (image.find(e.word) != std::string::npos) {
            look.body = e.body;
            look.main = Hex(e.colours.main);
            look.accent = Hex(e.colours.accent);
            look.flying = e.flies;
            break;
        }
    }
    // Found separately from the look, since a default body cannot be told from one chosen by the
    // table.
    bool matched = false;
    for (const Entry& e : table)
        matched = matched || image.find(e.word) != std::string::npos;
    // The flag beats the table: a wyrm or wyvern name with it set still gets the dragon's body and
    // colours.
    if (dragon) {
        look.body = Body::Dragon;
        look.main = Hex(0xC8362A);
        look.accent = Hex(0x7A1E3A);
        look.flying = true;
    } else if (!matched) {
        // A stable look of its own for a name we have no design for.
        Noise n(HashName(image));
        static const Body walkers[] = {Body::Goblin, Body::Orc, Body::Skeleton, Body::Wolf, Body::Slime, Body::Spider};
        static const Body flyers[] = {Body::Bat, Body::Ghost};
        // Either list takes one number from the generator. Adding a body changes the remainder,
        // and so the looks of names that already rely on this branch.
        look.body = flying ? flyers[n.Next() % 2] : walkers[n.Next() % 6];
        // Braces fix the order of evaluation from left to right, so the same name gives the same
        // red, green and blue with any compiler.
        look.main = Rgb{n.Range(0.25, 0.85), n.Range(0.25, 0.85), n.Range(0.25, 0.85), 1};
        look.accent = Darker(Rgb{n.Range(0.2, 0.8), n.Range(0.2, 0.8), n.Range(0.2, 0.8), 1}, 0.2);
    }
    // A flying creature whose body has no flight drawing is shown as a bat in its own colours: a
    // flying wolf becomes a grey bat.
    if (flying && look.body != Body::Dragon && look.body != Body::Wyvern && look.body != Body::Wyrm &&
        look.body != Body::Crow && look.body != Body::Ghost)
        look.body = Body::Bat;
    // Comes after the flying rule, so a flying goblin boss is already a bat and stays one. On the
    // ground it becomes a troll in goblin green.
    if (boss && look.body == Body::Goblin)
        look.body = Body::Troll;
    // Either source is enough, so a bat counts as flying even when the caller's flag is false.
    look.flying = flying || look.flying;
    return look;
}

// Expects the origin at the creature's centre. Cases that add their own scale do so in a Saved
// scope, while several painters move the origin themselves and leave it moved, so a caller that
// draws more afterwards should save the context first.
void DrawCreature(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle)
{
    switch (look.body) {
    case Body::Goblin:
    case Body::Orc:
    case Body::Skeleton:
    case Body::Troll:
    case Body::Ogre:
    case Body::Imp:
        DrawHumanoidMonster(cr, look, facing, phase, idle);
        break;
    case Body::Crow: {
        Saved s(cr);
        cairo_scale(cr, 1.1, 1.1);
        DrawCrow(cr, look, facing, phase, idle);
        break;
    }
    case Body::Wyrm:
        DrawWyrm(cr, look, facing, phase, idle);
        break;
    case Body::Wyvern:
        DrawDragon(cr, look, facing, phase, idle, true);
        break;
    case Body::Wolf: {
        Saved s(cr);
        // Moving before scaling keeps the 3 in the caller's units. In side view the feet, 8 below
        // the wolf's own origin, land at 3 + 8 x 1.35 = 13.8.
        cairo_translate(cr, 0, 3);
        cairo_scale(cr, 1.35, 1.35);
        DrawWolf(cr, look, facing, phase, idle);
        break;
    }
    case Body::Bat: {
        Saved s(cr);
        cairo_scale(cr, 1.15, 1.15);
        DrawBat(cr, look, facing, phase, idle);
        break;
    }
    case Body::Ghost:
        DrawGhost(cr, look, facing, phase, idle);
        break;
    case Body::Slime: {
        Saved s(cr);
        // The slime's ground line at 8 is scaled as well and lands at 9.6.
        cairo_scale(cr, 1.2, 1.2);
        DrawSlime(cr, look, facing, phase, idle);
        break;
    }
    case Body::Spider:
        DrawSpider(cr, look, facing, phase, idle);
        break;
    case Body::Dragon:
        DrawDragon(cr, look, facing, phase, idle, false);
        break;
    }
}

} // namespace imagegen
