/*
 * Turns an outfit, a facing, a phase and a pose into a figure by painting overlapping parts from
 * back to front. DrawFigure first derives two direction vectors from the facing and the joint
 * positions from the pose, then queues each body part as a closure with a depth. Nothing is
 * painted until the queue has been sorted, so the order in which parts are queued matters only
 * between equal depths. The closures call the limb, tool and head helpers, which work in the same
 * user space with the feet near the origin. No state is kept between calls, so a frame depends on
 * its arguments alone.
 */
#include "tools/imagegen/Figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace imagegen {

namespace {

struct Vec {
    double x, y;
};

Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec Scale(Vec a, double s) { return {a.x * s, a.y * s}; }

// Three strokes on top of each other: a darker one 1.4 wider, which leaves a rim of 0.7 on each
// side, then the colour itself, then the light stripe. The order matters, as each stroke covers
// part of the one before.
void Limb(cairo_t* cr, Vec from, Vec to, double width, const Rgb& colour)
{
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    SetColor(cr, Darker(colour, 0.6));
    cairo_set_line_width(cr, width + 1.4);
    cairo_stroke(cr);
    // cairo_stroke clears the path, so the line has to be laid again for each pass.
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    SetColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Light stripe along the limb for roundness.
    cairo_move_to(cr, from.x - width * 0.18, from.y);
    cairo_line_to(cr, to.x - width * 0.18, to.y);
    // The stripe's alpha follows the limb's own, so a translucent figure does not get a solid
    // highlight.
    SetColor(cr, WithAlpha(Lighter(colour, 0.5), 0.45 * colour.a));
    cairo_set_line_width(cr, width * 0.3);
    cairo_stroke(cr);
}

// Every tool is drawn with the grip at the origin and its head towards -y, so angle 0 holds it
// upright and a positive angle turns it clockwise on screen. Moving to the hand before turning and
// scaling keeps the grip in the hand at any angle and size.
void DrawToolAt(cairo_t* cr, Tool tool, Vec hand, double angle, const Outfit& o)
{
    if (tool == Tool::None)
        return;
    Saved s(cr);
    cairo_translate(cr, hand.x, hand.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, o.toolSize, o.toolSize);
    switch (tool) {
    case Tool::Hammer:
        cairo_move_to(cr, 0, 2);
        cairo_line_to(cr, 0, -7);
        SetColor(cr, Hex(0x7A4A22));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        RoundedRect(cr, -3, -9.5, 6, 3.2, 0.8);
        FillShaded(cr, Hex(0x9AA3AD), -9.5, -6.3, 0.8);
        break;
    case Tool::Sword:
        // The dark stroke lies under the blade and is 1.1 wider, which leaves an outline of 0.55
        // on each side.
        cairo_move_to(cr, 0, 1);
        cairo_line_to(cr, 0, -13);
        SetColor(cr, Hex(0x303840));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -13);
        SetColor(cr, Hex(0xE8EEF4));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_move_to(cr, -2.6, -0.5);
        cairo_line_to(cr, 2.6, -0.5);
        SetColor(cr, Hex(0xD4A017));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case Tool::Club:
        cairo_move_to(cr, 0, 2);
        cairo_line_to(cr, 0, -9);
        SetColor(cr, Hex(0x5C3A1A));
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
        EllipsePath(cr, 0, -9, 2.6, 3.2);
        FillBall(cr, Hex(0x7A5028), 0, -9, 3.2, 0.8);
        break;
    case Tool::Spear:
        cairo_move_to(cr, 0, 5);
        cairo_line_to(cr, 0, -14);
        SetColor(cr, Hex(0x6A4524));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, -18);
        cairo_line_to(cr, 1.8, -13.5);
        cairo_line_to(cr, -1.8, -13.5);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xB8C0C8), -18, -13, 0.7);
        break;
    case Tool::Staff:
        cairo_move_to(cr, 0, 5);
        cairo_line_to(cr, 0, -13);
        SetColor(cr, Hex(0x4A3018));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The orb and its glow take the hat colour, so changing an outfit's hat also changes its
        // staff.
        Glow(cr, 0, -14, 4, WithAlpha(o.hat, 0.8));
        cairo_arc(cr, 0, -14, 1.8, 0, 2 * kPi);
        FillBall(cr, o.hat, 0, -14, 1.8, 0.5);
        break;
    case Tool::Axe:
        cairo_move_to(cr, 0, 3);
        cairo_line_to(cr, 0, -11);
        SetColor(cr, Hex(0x5C3A1A));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, -11);
        cairo_curve_to(cr, 5, -13, 6.5, -9, 5.5, -5.5);
        cairo_curve_to(cr, 3.5, -6.5, 1.5, -7, 0, -6.5);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xA8B0B8), -13, -5, 0.8);
        break;
    // Already handled by the early return; listed so that the switch names every value of the
    // enum.
    case Tool::None:
        break;
    }
}

// Layers go from the skull outwards: ears, head ball, soft hair or hood, face, then hard headgear.
// c is the centre of the head and r its radius, and nearly all offsets are multiples of r, so the
// head scales as a whole. fwd and lat must belong to the same facing.
void DrawHead(cairo_t* cr, const Outfit& o, Vec c, double r, double facing, Vec fwd, Vec lat)
{
    const double cosF = std::cos(facing * kPi / 180);
    // Facing 0 is the back view with cosF = 1. Above 0.35, within about 70 degrees of it, no face
    // is drawn; a pure side view has cosF = 0 and still gets one.
    const bool back = cosF > 0.35;
    if (o.ears) {
        for (const int side : {-1, 1}) {
            const double reach = 0.35 + 0.65 * std::fabs(lat.x);
            const double bx = c.x + lat.x * side * r * 0.8 - fwd.x * r * 0.2;
            const double tipX = bx + side * r * 1.5 * reach - fwd.x * r * 0.6;
            cairo_move_to(cr, bx, c.y - r * 0.45);
            cairo_line_to(cr, tipX, c.y - r * 0.9);
            cairo_line_to(cr, bx, c.y + r * 0.25);
            cairo_close_path(cr);
            FillShaded(cr, o.skin, c.y - r, c.y + r * 0.3, 0.8);
        }
    }
    cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
    FillBall(cr, o.head == Headgear::Skull ? Hex(0xE8E2D0) : o.skin, c.x, c.y, r, 1.0);

    // Paints one large disc through a clip slightly larger than the head. In the front view the
    // disc is centred 0.72 r above the head's centre and would stand far above the skull without
    // the clip. A negative drop lowers the disc, which is how the hood comes further down than
    // hair.
    auto hairCap = [&](const Rgb& colour, double drop) {
        Saved s(cr);
        cairo_arc(cr, c.x, c.y, r + 0.6, 0, 2 * kPi);
        // The clip must end with this lambda, or the headgear drawn later would be cut to the
        // head's circle.
        cairo_clip(cr);
        if (back) {
            cairo_arc(cr, c.x, c.y - drop * 0.2, r * 1.02, 0, 2 * kPi);
        } else {
            // Back and up, so that the forehead and the face stay clear.
            cairo_arc(cr, c.x - fwd.x * r * 0.75, c.y - r * 0.72 - drop, r * 0.98, 0, 2 * kPi);
        }
        FillBall(cr, colour, c.x, c.y - r * 0.4, r * 1.1, 0);
    };
    switch (o.head) {
    case Headgear::Hair:
    case Headgear::LongHair:
        hairCap(o.hair, 0);
        break;
    case Headgear::Hood:
        hairCap(o.hat, -0.8);
        break;
    case Headgear::Bald:
    case Headgear::Skull:
    case Headgear::Horns:
        break;
    // These are drawn after the face, because the brim and the visor slit have to lie over it.
    case Headgear::HardHat:
    case Headgear::Helmet:
    case Headgear::SpikedHelm:
        break;
    }
    // Face.
    if (!back) {
        for (const int side : {-1, 1}) {
            // Positive for the side of the head nearer to the viewer. Facing left (90), lat.y is
            // -0.35, so side -1 gets 0.35 and keeps its eye, while side 1 gets -0.35 and is
            // skipped. Once the face has turned well to the front, cosF below -0.2, both eyes are
            // drawn whatever their depth.
            const double depth = lat.y * side;
            const bool frontish = cosF < -0.2;
            if (!frontish && depth < 0.05)
                continue;
            // The eyes shift with the facing and close up as the head turns: 0.38 r to either side
            // of the centre from the front, and 0.55 r ahead of it in profile.
            const double ex = c.x + fwd.x * r * 0.55 + lat.x * side * r * 0.38;
            const double ey = c.y + r * 0.05;
            if (o.head == Headgear::Skull) {
                EllipsePath(cr, ex, ey, r * 0.22, r * 0.26);
                SetColor(cr, Hex(0x201010));
                cairo_fill(cr);
                Glow(cr, ex, ey, r * 0.25, Hex(0xFF3020, 0.9));
            } else {
                EllipsePath(cr, ex, ey, r * 0.19, r * 0.24);
                SetColor(cr, o.eyes);
                cairo_fill(cr);
                cairo_arc(cr, ex - r * 0.05, ey - r * 0.08, r * 0.07, 0, 2 * kPi);
                SetColor(cr, Hex(0xFFFFFF, 0.9));
                cairo_fill(cr);
            }
        }
        if (o.head != Headgear::Skull) {
            // Nose and mouth turn with the face; from the side only the near half shows.
            const double fx = c.x + fwd.x * r * 0.75;
            EllipsePath(cr, fx + fwd.x * r * 0.2, c.y + r * 0.28, r * 0.16, r * 0.13);
            SetColor(cr, Darker(o.skin, 0.25));
            cairo_fill(cr);
            // Half the mouth's width: 0.32 r from the front, shrinking to 0.12 r from the side.
            const double half = r * (0.12 + 0.2 * std::fabs(lat.x));
            cairo_move_to(cr, fx - half, c.y + r * 0.55);
            cairo_curve_to(cr, fx - half * 0.4, c.y + r * 0.68, fx + half * 0.4, c.y + r * 0.68, fx + half,
                           c.y + r * 0.55);
            SetColor(cr, Darker(o.skin, 0.55));
            cairo_set_line_width(cr, std::max(0.5, r * 0.14));
            cairo_stroke(cr);
        }
        if (o.fangs && cosF < -0.2) {
            for (const int side : {-1, 1}) {
                const double fx = c.x + fwd.x * r * 0.5 + side * r * 0.25;
                cairo_move_to(cr, fx - r * 0.1, c.y + r * 0.45);
                cairo_line_to(cr, fx, c.y + r * 0.8);
                cairo_line_to(cr, fx + r * 0.1, c.y + r * 0.45);
                cairo_close_path(cr);
                SetColor(cr, Hex(0xFFFFF0));
                cairo_fill(cr);
            }
        }
    }
    // Headgear on top.
    if (o.head == Headgear::HardHat) {
        // With y growing downwards, the arc from pi to 2 pi is the upper half of the circle, and
        // closing it gives the flat lower edge.
        cairo_arc(cr, c.x, c.y - r * 0.38, r * 1.0, kPi, 2 * kPi);
        cairo_close_path(cr);
        FillShaded(cr, o.hat, c.y - r * 1.4, c.y - r * 0.3, 0.9);
        EllipsePath(cr, c.x + fwd.x * r * 0.35, c.y - r * 0.36, r * 1.22, r * 0.24);
        FillShaded(cr, Darker(o.hat, 0.1), c.y - r * 0.6, c.y - r * 0.1, 0.8);
    } else if (o.head == Headgear::Helmet) {
        // A little more than half a circle, so that the rim comes down to about 0.12 r below the
        // head's centre, level with the visor slit.
        cairo_arc(cr, c.x, c.y - r * 0.05, r * 1.08, kPi * 0.95, kPi * 2.05);
        cairo_close_path(cr);
        FillShaded(cr, o.hat, c.y - r * 1.2, c.y + r * 0.3, 0.9);
        if (!back) {
            // The slit is 1.2 r long from the front and shrinks towards nothing in profile,
            // because |lat.x| falls to zero there.
            cairo_move_to(cr, c.x + fwd.x * r * 0.5 - r * 0.6 * std::fabs(lat.x), c.y + r * 0.1);
            cairo_line_to(cr, c.x + fwd.x * r * 0.5 + r * 0.6 * std::fabs(lat.x), c.y + r * 0.1);
            SetColor(cr, Hex(0x202428));
            cairo_set_line_width(cr, r * 0.25);
            cairo_stroke(cr);
        }
        // Plume.
        cairo_move_to(cr, c.x, c.y - r * 1.05);
        // The control points lie against the walking direction, so the plume trails behind the
        // head in profile. From the front and the back fwd.x is about zero and it rises as an
        // upright crest.
        cairo_curve_to(cr, c.x - fwd.x * r * 1.2, c.y - r * 2.0, c.x - fwd.x * r * 2.2, c.y - r * 1.4,
                       c.x - fwd.x * r * 2.0 - 0.5, c.y - r * 0.6);
        SetColor(cr, o.plume);
        cairo_set_line_width(cr, r * 0.5);
        cairo_stroke(cr);
    } else if (o.head == Headgear::SpikedHelm) {
        cairo_arc(cr, c.x, c.y - r * 0.05, r * 1.08, kPi * 0.95, kPi * 2.05);
        cairo_close_path(cr);
        FillShaded(cr, o.hat, c.y - r * 1.2, c.y + r * 0.3, 0.9);
        cairo_move_to(cr, c.x - r * 0.3, c.y - r * 0.95);
        cairo_line_to(cr, c.x, c.y - r * 1.75);
        cairo_line_to(cr, c.x + r * 0.3, c.y - r * 0.95);
        cairo_close_path(cr);
        FillShaded(cr, Lighter(o.hat, 0.3), c.y - r * 1.75, c.y - r * 0.9, 0.7);
    } else if (o.head == Headgear::Horns) {
        // The horns depend on side alone, so they look the same at every facing.
        for (const int side : {-1, 1}) {
            const double hx = c.x + side * r * 0.7;
            cairo_move_to(cr, hx - side * r * 0.25, c.y - r * 0.6);
            cairo_curve_to(cr, hx + side * r * 0.5, c.y - r * 1.0, hx + side * r * 0.6, c.y - r * 1.5,
                           hx + side * r * 0.3, c.y - r * 1.9);
            cairo_line_to(cr, hx + side * r * 0.1, c.y - r * 0.75);
            cairo_close_path(cr);
            FillShaded(cr, Hex(0xEDE3C8), c.y - r * 1.9, c.y - r * 0.6, 0.8);
        }
    }
}

} // namespace

void DrawFigure(cairo_t* cr, const Outfit& o, double facing, double phase, Pose pose)
{
    const double a = facing * kPi / 180;
    // The factor 0.45 flattens the ground for the raised viewpoint. Facing 0 gives (0, -0.45),
    // facing 90 gives (-1, 0) and facing 180 gives (0, 0.45), up to rounding.
    const Vec fwd{-std::sin(a), -std::cos(a) * 0.45}; // walking direction on the ground
    // Its y also serves as the depth of a side: positive means lower on the screen and nearer to
    // the viewer. In the front view it is (-1, 0), which puts the right hand at the viewer's left.
    const Vec lat{std::cos(a), -std::sin(a) * 0.35};  // the figure's right-hand side
    const double cycle = 2 * kPi * phase;

    double swing = 0;
    double bob = 0;
    double jump = 0;
    double lean = 0;
    if (pose == Pose::Walk) {
        swing = std::sin(cycle);
        // The body is highest when the legs pass each other (phase 0 and 0.5) and lowest at full
        // stride (0.25 and 0.75), so it bobs twice in each cycle.
        bob = std::fabs(std::cos(cycle)) * 1.1;
    } else if (pose == Pose::Run) {
        // Long strides, a bounce off the ground and the body leaning into the run.
        swing = std::sin(cycle) * 1.6;
        bob = std::fabs(std::cos(cycle)) * 2.4;
        lean = 2.5;
    } else if (pose == Pose::Cheer) {
        // The figure is off the ground only in the first half of the cycle; the second half is cut
        // to zero and gives a landing pause.
        jump = std::max(0.0, std::sin(cycle)) * 4.5;
    } else if (pose == Pose::Fight) {
        swing = std::sin(cycle) * 0.3;
    } else if (pose == Pose::Talk) {
        bob = std::max(0.0, std::sin(cycle * 2)) * 0.5;
    }
    // The bob raises the body alone, while the feet get only the jump. Using lift for the feet as
    // well would make a walking figure float.
    const double lift = jump + bob;
    const double w = o.girth;
    const Vec hip{0, -12 - lift};
    // Hunch moves the neck down and forward, and the head by more than the neck: at hunch 1 the
    // neck drops 3 and the head 5.5. Lean moves both forward and leaves the hips where they are.
    const Vec neck = Add(Vec{0, -24 - lift + o.hunch * 3}, Scale(fwd, o.hunch * 2.5 + lean));
    const double headR = 5.6 * o.headSize;
    const Vec head =
        Add(Vec{fwd.x * 0.8, -29.5 - lift - (o.headSize - 1) * 3 + o.hunch * 5.5}, Scale(fwd, o.hunch * 4 + lean));

    // A larger depth is nearer to the viewer and is painted later. The torso at 0 is the reference
    // for the others.
    struct Part {
        double depth;
        std::function<void()> draw;
    };
    std::vector<Part> parts;

    // Legs.
    for (const int side : {-1, 1}) {
        const double stride = swing * side * 4.0;
        Vec hipPos = Add(hip, Scale(lat, side * 2.6 * w));
        Vec foot = Add(Add(Vec{0, -jump}, Scale(lat, side * 2.8 * w)), Scale(fwd, stride));
        foot.y -= std::max(0.0, -std::cos(cycle) * side) * (pose == Pose::Walk ? 1.6 : pose == Pose::Run ? 3.5 : 0);
        // The nearer leg comes later, and so does the one that steps towards the viewer. In the
        // front view at full walking stride the two legs get about 0.18 and -0.18, so one passes
        // before the torso and the other behind it.
        const double depth = lat.y * side + fwd.y * stride * 0.1;
        // Joint positions are captured by value because they are locals of the loop and gone when
        // the closure runs. The outfit may be captured by reference, since all closures run before
        // this function returns.
        parts.push_back({depth, [=, &o] {
                             if (!o.dress)
                                 Limb(cr, hipPos, foot, 3.4 * w, o.legs);
                             else
                                 Limb(cr, {hipPos.x, hipPos.y + 3}, foot, 2.2, o.skin);
                             EllipsePath(cr, foot.x + fwd.x * 1.2, foot.y - 0.6, 2.3 * w, 1.5);
                             FillShaded(cr, o.shoes, foot.y - 2, foot.y + 1, 0.8);
                         }});
    }
    // Cape behind the body.
    if (o.cape) {
        // The two extreme depths put the cape over the body and arms when seen from behind, and
        // under them otherwise.
        parts.push_back({std::cos(a) > 0.2 ? 5.0 : -5.0, [=, &o] {
                             cairo_move_to(cr, neck.x - 5 * w, neck.y + 1);
                             cairo_line_to(cr, neck.x + 5 * w, neck.y + 1);
                             cairo_line_to(cr, hip.x + 6 * w - fwd.x * 3, hip.y + 6);
                             cairo_line_to(cr, hip.x - 6 * w - fwd.x * 3, hip.y + 6);
                             cairo_close_path(cr);
                             FillShaded(cr, Hex(0xA01828), neck.y, hip.y + 6, 0.9);
                         }});
    }
    // A round belly also shows at the sides from behind.
    if (o.belly > 0 && std::cos(a) >= 0.6) {
        parts.push_back({-0.5, [=, &o] {
                             EllipsePath(cr, 0, hip.y - 5, 4.6 * w * o.belly, 5.5 * o.belly);
                             FillBall(cr, o.shirt, 0, hip.y - 5, 5.5 * o.belly, 1.0);
                         }});
    }
    // Torso.
    parts.push_back({0, [=, &o] {
                         if (o.dress) {
                             cairo_move_to(cr, neck.x - 3.6 * w, neck.y);
                             cairo_line_to(cr, neck.x + 3.6 * w, neck.y);
                             cairo_line_to(cr, hip.x + 6.5 * w, hip.y + 5);
                             cairo_line_to(cr, hip.x - 6.5 * w, hip.y + 5);
                             cairo_close_path(cr);
                             FillShaded(cr, o.shirt, neck.y, hip.y + 5, 1.0);
                         } else if (o.hunch > 0) {
                             // A bent back needs an outline that joins the hips to the displaced
                             // neck; the plain rectangle further down is centred on x = 0 and
                             // cannot follow it.
                             cairo_move_to(cr, hip.x - 4.6 * w, hip.y + 2);
                             cairo_curve_to(cr, hip.x - 5 * w, hip.y - 6, neck.x - 5.4 * w, neck.y - 1, neck.x - 3 * w,
                                            neck.y - 1.5);
                             cairo_line_to(cr, neck.x + 3 * w, neck.y - 1.5);
                             cairo_curve_to(cr, neck.x + 5.4 * w, neck.y - 1, hip.x + 5 * w, hip.y - 6, hip.x + 4.6 * w,
                                            hip.y + 2);
                             cairo_close_path(cr);
                             FillShaded(cr, o.shirt, neck.y, hip.y + 2, 1.0);
                         } else {
                             RoundedRect(cr, -4.6 * w, neck.y, 9.2 * w, hip.y - neck.y + 2, 3.2 * w);
                             FillShaded(cr, o.shirt, neck.y, hip.y + 2, 1.0);
                         }
                         if (o.belly > 0 && std::cos(a) < 0.6) {
                             // A ball of a belly, seen from any side.
                             const double bx = fwd.x * 3.5 * o.belly;
                             const double by = hip.y - 4.5;
                             // The belly narrows to 0.8 of its width in profile.
                             EllipsePath(cr, bx, by, 4.6 * w * o.belly * (0.8 + 0.2 * std::fabs(lat.x)), 7 * o.belly);
                             FillBall(cr, o.skin, bx, by, 7 * o.belly, 1.0);
                         }
                         if (o.belt) {
                             cairo_move_to(cr, -4.4 * w, hip.y - 1);
                             cairo_line_to(cr, 4.4 * w, hip.y - 1);
                             SetColor(cr, Hex(0x5A3A1A));
                             cairo_set_line_width(cr, 1.6);
                             cairo_stroke(cr);
                             cairo_rectangle(cr, fwd.x * 2 - 1, hip.y - 2, 2, 2);
                             SetColor(cr, Hex(0xE0B030));
                             cairo_fill(cr);
                         }
                     }});
    // Shield on the left arm.
    if (o.shield) {
        // The left arm has the same lat.y term plus 0.2, so the shield comes after it at every
        // facing. The sum runs from 0.15 to 0.85, which also keeps it over the torso.
        const double depth = lat.y * -1 + 0.5;
        parts.push_back({depth, [=, &o] {
                             const Vec c = Add(Add(neck, Vec{0, 6}), Scale(lat, -5.5 * w));
                             Saved s(cr);
                             cairo_translate(cr, c.x + fwd.x * 1.5, c.y);
                             cairo_scale(cr, 0.6 + 0.4 * std::fabs(lat.x), 1.0);
                             if (o.roundShield) {
                                 cairo_arc(cr, 0, 1, 6.2, 0, 2 * kPi);
                                 FillShaded(cr, Hex(0x6A4022), -5, 7, 1.0);
                                 cairo_arc(cr, 0, 1, 1.8, 0, 2 * kPi);
                                 FillBall(cr, Hex(0xB8B0A0), 0, 1, 1.8, 0.6);
                                 // Ends this part's closure only; the parts queued after it are
                                 // still painted.
                                 return;
                             }
                             cairo_move_to(cr, -4, -4);
                             cairo_line_to(cr, 4, -4);
                             cairo_curve_to(cr, 4, 2, 2, 4, 0, 6);
                             cairo_curve_to(cr, -2, 4, -4, 2, -4, -4);
                             cairo_close_path(cr);
                             FillShaded(cr, Hex(0x2850A8), -4, 6, 0.9);
                             cairo_move_to(cr, 0, -3);
                             cairo_line_to(cr, 0, 4.5);
                             cairo_move_to(cr, -3, -1);
                             cairo_line_to(cr, 3, -1);
                             SetColor(cr, Hex(0xF0D040));
                             cairo_set_line_width(cr, 1.1);
                             cairo_stroke(cr);
                         }});
    }
    // Arms.
    for (const int side : {-1, 1}) {
        const Vec shoulder = Add(Add(neck, Vec{0, 2}), Scale(lat, side * 4.6 * w));
        Vec hand;
        double toolAngle = 0;
        if (pose == Pose::Cheer) {
            // The two arms are 2 radians apart and wave out of step. The factor runs from 0.2 to
            // 1, which puts a hand 2.4 to 8 above its shoulder.
            const double up = 0.6 + 0.4 * std::sin(cycle + side);
            hand = Add(shoulder, Vec{side * lat.x * 2.5 + side * 1.5, -7 * up - 1});
        } else if (pose == Pose::Talk && side == -1) {
            const double g = std::sin(cycle * 2);
            hand = Add(shoulder, Vec{fwd.x * 4 + g * 1.5, 3 - g * 2.5});
        } else if (pose == Pose::Fight && side == 1) {
            // Raised over the head, then a chop down in front.
            const double strike = std::sin(cycle);
            // At strike 1 the hand is 6 above the shoulder and 7.5 ahead; at strike -1 it is 8
            // below and 1.5 ahead.
            hand = Add(shoulder, Add(Scale(fwd, 4.5 + strike * 3), Vec{0, 1 - strike * 7}));
            // Facing left, the angle goes from 1.9 at the top, leaning back, to -0.9 at the
            // bottom, leaning forward. From the front or the back fwd.x is about zero, so the tool
            // stays upright and only the hand moves.
            toolAngle = -fwd.x * (0.5 + strike * 1.4);
        } else if (pose == Pose::Fight && side == -1 && o.shield) {
            hand = Add(shoulder, Add(Scale(fwd, 4), Vec{0, 4}));
        } else if (o.toolRaised && side == 1 && pose != Pose::Fight) {
            hand = Add(shoulder, Vec{lat.x * 2.5 + 1.5, -6 + swing});
            toolAngle = 0.35 * (lat.x >= 0 ? 1 : -1) + fwd.x * 0.3;
        } else {
            // The sign is opposite to the stride of the leg on the same side, so each arm swings
            // against its leg.
            const double armSwing = pose == Pose::Walk || pose == Pose::Run ? -swing * side * 3.0 : 0;
            hand = Add(Add(shoulder, Vec{side * lat.x * (o.armLength - 1) * 2, 8 * o.armLength}),
                       Scale(fwd, armSwing * o.armLength));
            // A hanging tool is turned by 144 degrees, and in profile by another 17 or so, which
            // points its head almost straight down. Any other tool leans forward by up to half a
            // radian.
            toolAngle = o.toolDown ? kPi * 0.8 * (fwd.x >= 0 ? 1 : -1) + fwd.x * 0.3 : fwd.x * 0.5;
        }
        const double depth = lat.y * side + 0.2;
        const bool holds = side == 1 && o.tool != Tool::None;
        parts.push_back({depth, [=, &o] {
                             // This test and the one after the arm are exact opposites, so a held
                             // tool is painted once: over the hand in a fight or at angle 0, under
                             // the arm otherwise.
                             if (holds && toolAngle != 0 && pose != Pose::Fight)
                                 DrawToolAt(cr, o.tool, hand, toolAngle, o);
                             Limb(cr, shoulder, hand, 2.6 * w, o.shirt);
                             cairo_arc(cr, hand.x, hand.y, 1.5 * w, 0, 2 * kPi);
                             FillBall(cr, o.skin, hand.x, hand.y, 1.5 * w, 0.7);
                             if (holds && (toolAngle == 0 || pose == Pose::Fight))
                                 DrawToolAt(cr, o.tool, hand, toolAngle, o);
                         }});
    }
    // Long hair hangs down the back: behind the body when the face is seen, over it from behind.
    if (o.head == Headgear::LongHair) {
        const bool fromBehind = std::cos(a) > 0.35;
        // From behind, 0.05 fits between the torso at 0 and the head at 0.1. From other sides -10
        // puts the hair even under the cape.
        parts.push_back({fromBehind ? 0.05 : -10.0, [=, &o] {
                             RoundedRect(cr, head.x - headR * 1.05 - fwd.x * 1.5, head.y - headR * 0.3, headR * 2.1,
                                         headR * 1.9, headR * 0.6);
                             FillShaded(cr, o.hair, head.y - headR, head.y + headR * 1.6, 0.9);
                         }});
    }
    parts.push_back({0.1, [=, &o] { DrawHead(cr, o, head, headR, facing, fwd, lat); }});

    // The sort must be stable. For a figure standing at facing 0, the legs and the torso all have
    // depth 0, and only the queueing order makes the torso cover the tops of the legs.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& x, const Part& y) { return x.depth < y.depth; });
    for (const Part& p : parts)
        p.draw();
}

} // namespace imagegen
