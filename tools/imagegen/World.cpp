// The between-levels world: the turning ground disc with a landmark for every level, the sky,
// the spinning sun and the cloud and tree sprites, all in one atlas; the level markers.
#include "tools/imagegen/Figure.h"
#include "tools/imagegen/Scenery.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

constexpr int kGroundW = 2060;
constexpr int kGroundH = 2428;
constexpr double kCx = 1030;
constexpr double kCy = 1214;
constexpr double kRadius = 970;
// Wheel angle at which each level's landmark stands at the top. The world is drawn turned
// counter-clockwise by this angle, so the landmark sits that far clockwise from the top.
constexpr double kStops[] = {1, 1, 26, 48, 70, 87, 110, 134, 158, 183, 202, 222, 245, 270, 289, 310, 331};

const AtlasRect kSky{674, 1219, 800, 408};
const AtlasRect kSun{584, 800, 418, 418};

std::vector<AtlasRect> DefaultClouds() { return {{1010, 806, 150, 70}, {1166, 806, 150, 70}, {1322, 806, 150, 70}}; }
std::vector<AtlasRect> DefaultTrees()
{
    return {{1010, 886, 100, 130}, {1116, 886, 100, 130}, {1222, 886, 100, 130}, {1328, 886, 100, 130}};
}

bool Overlaps(const AtlasRect& a, const AtlasRect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Runs `draw` with the origin on the ground ring at (angle clockwise from the top, radius) and
// "up" pointing away from the centre.
template <typename F> void OnRing(cairo_t* cr, double angleDeg, double radius, F draw)
{
    Saved s(cr);
    const double a = angleDeg * kPi / 180;
    cairo_translate(cr, kCx + std::sin(a) * radius, kCy - std::cos(a) * radius);
    cairo_rotate(cr, a);
    draw();
}

void Landmark(cairo_t* cr, int level)
{
    // Level 0 and 1 share the first stop: the builders' camp.
    static const uint32_t roofs[] = {0xC0392B, 0x2A4AB0, 0x8A4A2A, 0x6A2A8A};
    switch (level % 5) {
    case 0: {
        // Castle with a flag.
        Castle(cr, 0, 0, 90, Hex(0xC8C0B0), Hex(roofs[level % 4]));
        break;
    }
    case 1:
        for (int i = 0; i < 3; ++i)
            House(cr, -36 + i * 36, (i % 2) * 6, 34, Hex(roofs[(level + i) % 4]), level * 10 + i);
        break;
    case 2: {
        // Windmill.
        cairo_move_to(cr, -14, 0);
        cairo_line_to(cr, -9, -55);
        cairo_line_to(cr, 9, -55);
        cairo_line_to(cr, 14, 0);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xE8D8B0), -55, 0, 1.2);
        cairo_move_to(cr, -12, -55);
        cairo_line_to(cr, 0, -70);
        cairo_line_to(cr, 12, -55);
        cairo_close_path(cr);
        FillShaded(cr, Hex(roofs[level % 4]), -70, -55, 1.2);
        for (int i = 0; i < 4; ++i) {
            Saved s(cr);
            cairo_translate(cr, 0, -55);
            cairo_rotate(cr, i * kPi / 2 + level * 0.3);
            cairo_rectangle(cr, -3, -42, 6, 40);
            FillShaded(cr, Hex(0xF4ECD8), -42, 0, 1.0);
        }
        break;
    }
    case 3:
        // A stone watch tower among pines.
        Tree(cr, -34, 4, 46, level, true);
        Tree(cr, 34, 4, 46, level + 1, true);
        cairo_rectangle(cr, -12, -70, 24, 70);
        FillShaded(cr, Hex(0xA8A090), -70, 0, 1.2);
        cairo_move_to(cr, -17, -70);
        cairo_line_to(cr, 0, -92);
        cairo_line_to(cr, 17, -70);
        cairo_close_path(cr);
        FillShaded(cr, Hex(roofs[level % 4]), -92, -70, 1.2);
        break;
    case 4:
        // A village well with a fountain of flowers.
        House(cr, -42, 0, 36, Hex(roofs[level % 4]), level);
        cairo_rectangle(cr, -10, -20, 20, 20);
        FillShaded(cr, Hex(0x9A9088), -20, 0, 1.0);
        cairo_move_to(cr, -14, -20);
        cairo_line_to(cr, 0, -36);
        cairo_line_to(cr, 14, -20);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0x8A4A2A), -36, -20, 1.0);
        House(cr, 42, 0, 36, Hex(roofs[(level + 1) % 4]), level + 5);
        break;
    }
    // A flag with the level's number in front.
    cairo_move_to(cr, 46, 6);
    cairo_line_to(cr, 46, -30);
    SetColor(cr, Hex(0x3A2A1A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 46, -30);
    cairo_line_to(cr, 72, -24);
    cairo_line_to(cr, 46, -17);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0xF0C030), -30, -17, 1.0);
    Label(cr, std::to_string(std::max(1, level)), 56, -23.5, 9, Hex(0x402000), Hex(0xFFFFFF), Align::Centre, true, 0);
}

void DrawGround(cairo_t* cr, const GameData& data)
{
    // Nothing may stand out of the disc: the heroes walk just outside it and the world is drawn
    // over them.
    cairo_arc(cr, kCx, kCy, kRadius - 1, 0, 2 * kPi);
    cairo_clip(cr);
    // Earth disc with grass on top, a rim road where the heroes walk.
    cairo_arc(cr, kCx, kCy, kRadius, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(kCx, kCy, 600, kCx, kCy, kRadius);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.56, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 0.85, 0.42, 0.66, 0.26);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.72, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Noise n(404);
    // Grass tufts and flowers over the visible ring.
    for (int i = 0; i < 2600; ++i) {
        const double a = n.Range(0, 360);
        const double r = n.Range(700, kRadius - 22);
        OnRing(cr, a, r, [&] {
            const double kind = n.Unit();
            if (kind < 0.75) {
                cairo_move_to(cr, -2, 0);
                cairo_line_to(cr, 0, -5);
                cairo_line_to(cr, 2, 0);
                SetColor(cr, Hex(0x2E6A1E, 0.55));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            } else {
                Flower(cr, 0, 0, 2.5, kind < 0.87 ? Hex(0xF8F0F0) : Hex(0xF06080));
            }
        });
    }
    // The road around the rim.
    cairo_arc(cr, kCx, kCy, kRadius - 10, 0, 2 * kPi);
    SetColor(cr, Hex(0xC8A064));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_arc(cr, kCx, kCy, kRadius - 2, 0, 2 * kPi);
    SetColor(cr, Hex(0x7A5A32));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Trees, bushes and rocks between the landmarks.
    for (int i = 0; i < 150; ++i) {
        const double a = n.Range(0, 360);
        bool nearLandmark = false;
        for (const double s : kStops)
            nearLandmark = nearLandmark || std::fabs(std::remainder(a - s, 360.0)) < 6.5;
        const double r = n.Range(740, 880);
        const uint32_t seed = n.Next();
        const double kind = n.Unit();
        // Keep the landmarks clear, so each level's place reads at a glance.
        if (nearLandmark)
            continue;
        OnRing(cr, a, r, [&] {
            if (kind < 0.5)
                Tree(cr, 0, 0, n.Range(40, 60), seed, kind < 0.2);
            else if (kind < 0.8)
                Bush(cr, 0, 0, n.Range(18, 28), seed);
            else
                Rock(cr, 0, 0, n.Range(14, 24), seed);
        });
    }
    for (int level = 1; level < 17; ++level)
        OnRing(cr, kStops[level], kRadius - 120, [&] {
            cairo_scale(cr, 1.2, 1.2);
            Landmark(cr, level);
        });

    // The atlas parts inside the never-seen middle of the disc.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, kSun.x, kSun.y, kSun.w, kSun.h);
    cairo_fill(cr);
    const auto clouds = data.cloudRects.empty() ? DefaultClouds() : data.cloudRects;
    const auto trees = data.treeRects.empty() ? DefaultTrees() : data.treeRects;
    for (const auto* list : {&clouds, &trees})
        for (const AtlasRect& r : *list) {
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_fill(cr);
        }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    {
        Saved s(cr);
        cairo_rectangle(cr, kSky.x, kSky.y, kSky.w, kSky.h);
        cairo_clip(cr);
        cairo_translate(cr, kSky.x, kSky.y);
        Sky(cr, kSky.w, kSky.h, Hex(0x3A80D0), Hex(0xD8F0FF));
        Hills(cr, kSky.w, kSky.h, 360, 25, Hex(0x9AB8D0), 5);
    }
    {
        Saved s(cr);
        cairo_translate(cr, kSun.x + kSun.w / 2.0, kSun.y + kSun.h / 2.0);
        // The screen spins this part slowly: a small sun with long, thin rays.
        Glow(cr, 0, 0, 150, Hex(0xFFF0A0, 0.4));
        for (int i = 0; i < 16; ++i) {
            Saved r(cr);
            cairo_rotate(cr, i * kPi / 8);
            cairo_move_to(cr, -8, -50);
            cairo_line_to(cr, 0, -(i % 2 ? 95 : 125));
            cairo_line_to(cr, 8, -50);
            cairo_close_path(cr);
            SetColor(cr, Hex(0xFFD848, 0.8));
            cairo_fill(cr);
        }
        cairo_arc(cr, 0, 0, 52, 0, 2 * kPi);
        FillBall(cr, Hex(0xFFD020), 0, 0, 52, 2.5);
        for (const int k : {-1, 1}) {
            EllipsePath(cr, k * 17, -9, 5, 8);
            SetColor(cr, Hex(0x5A3A10));
            cairo_fill(cr);
        }
        cairo_arc(cr, 0, 6, 24, 0.2 * kPi, 0.8 * kPi);
        SetColor(cr, Hex(0x5A3A10));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    for (const AtlasRect& r : clouds) {
        if (Overlaps(r, kSky) || Overlaps(r, kSun) || r.w <= 0 || r.h <= 0)
            continue;
        Saved s(cr);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        Cloud(cr, r.x + r.w / 2.0, r.y + r.h * 0.55, std::min(r.w * 0.55, r.h * 1.1), 0.95);
    }
    int index = 0;
    for (const AtlasRect& r : trees) {
        if (Overlaps(r, kSky) || Overlaps(r, kSun) || r.w <= 0 || r.h <= 0)
            continue;
        Saved s(cr);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        const double size = std::min(r.w * 0.95, r.h * 0.9);
        Tree(cr, r.x + r.w / 2.0, r.y + r.h - 4, size, 900 + index, index % 3 == 1);
        ++index;
    }
}

void Marker(cairo_t* cr, int number)
{
    cairo_arc(cr, 20, 20, 18, 0, 2 * kPi);
    FillBall(cr, Hex(0xD8A838), 20, 20, 18, 1.5);
    cairo_arc(cr, 20, 20, 14, 0, 2 * kPi);
    FillBall(cr, Hex(0x3A6AB0), 20, 20, 14, 1.0);
    Label(cr, std::to_string(number), 20, 20, 14, Hex(0xFFFFFF), Hex(0x102040), Align::Centre, true, 2);
}

} // namespace

void AddWorld(Catalog& c, const GameData& data)
{
    c.Resource("BetweenLevelsScreen", "IMAGE_GROUND", kGroundW, kGroundH, 1,
               [data](cairo_t* cr, int) { DrawGround(cr, data); });
    // One marker per level after the tutorial.
    const int markers = std::max(1, data.levelCount - 1);
    c.Resource("BetweenLevelsScreen", "IMAGE_PROGRESS", 40, 40, markers, [](cairo_t* cr, int f) { Marker(cr, f + 1); });
    c.Resource("BetweenLevelsScreen", "IMAGE_COMPLETE", 40, 40, 1, [](cairo_t* cr, int) {
        cairo_move_to(cr, 9, 21);
        cairo_line_to(cr, 17, 30);
        cairo_line_to(cr, 33, 9);
        SetColor(cr, Hex(0x103010));
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0x60E040));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    c.Resource("BetweenLevelsScreen", "IMAGE_INVISIBLE", 40, 40, 1, [](cairo_t* cr, int) {
        cairo_arc(cr, 20, 20, 18.5, 0, 2 * kPi);
        SetColor(cr, Hex(0x101020, 0.7));
        cairo_fill(cr);
        Label(cr, "?", 20, 20, 18, Hex(0xC8C8D8), Hex(0x101020), Align::Centre, true, 2);
    });
}

} // namespace imagegen
