// Level backgrounds painted from each map's own cells, and the map objects under media/misc.
#include "tools/imagegen/Scenery.h"
#include "tools/imagegen/Subjects.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace imagegen {

namespace {

constexpr int kCell = 25;

enum Code { Free = 0, Blocked = 1, Road = 3, Home5 = 5, Object = 6, Stop = 8, Raised = 13, RoadAim = 14,
            Gap = 15, Home16 = 16, Monument = 18 };

bool IsRoad(int code) { return code == Road || code == RoadAim || code == Gap; }

struct Centre {
    double x, y;
};

Centre CellCentre(const LevelMapData& m, int cell)
{
    const int cols = m.Columns();
    return {(cell % cols) * kCell + kCell / 2.0, (cell / cols) * kCell + kCell / 2.0};
}

// Distance in cells from every cell to the nearest road cell, for the village and the verges.
std::vector<int> RoadDistance(const LevelMapData& m)
{
    const int cols = m.Columns();
    const int rows = m.Rows();
    std::vector<int> dist(size_t(cols * rows), 1 << 20);
    std::vector<int> queue;
    for (int i = 0; i < cols * rows && i < int(m.cells.size()); ++i)
        if (IsRoad(m.cells[size_t(i)])) {
            dist[size_t(i)] = 0;
            queue.push_back(i);
        }
    for (size_t q = 0; q < queue.size(); ++q) {
        const int c = queue[q];
        const int cx = c % cols;
        const int cy = c / cols;
        const int next[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : next) {
            const int nx = cx + d[0];
            const int ny = cy + d[1];
            if (nx < 0 || ny < 0 || nx >= cols || ny >= rows)
                continue;
            const int n = ny * cols + nx;
            if (dist[size_t(n)] > dist[size_t(c)] + 1) {
                dist[size_t(n)] = dist[size_t(c)] + 1;
                queue.push_back(n);
            }
        }
    }
    return dist;
}

void Grass(cairo_t* cr, const LevelMapData& m, uint32_t seed, bool arena)
{
    const double w = m.width;
    const double h = m.height;
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, arena ? Hex(0x7A9A48) : Hex(0x6AA444));
    cairo_fill(cr);
    Noise n(seed);
    // Soft patches of lighter and darker grass.
    for (int i = 0; i < 90; ++i) {
        const double x = n.Range(0, w);
        const double y = n.Range(0, h);
        const double r = n.Range(30, 90);
        Glow(cr, x, y, r, n.Unit() < 0.5 ? Hex(0x8AC458, 0.35) : Hex(0x4A8A34, 0.3));
    }
    for (int i = 0; i < 5200; ++i) {
        const double x = n.Range(0, w);
        const double y = n.Range(0, h);
        const double len = n.Range(2, 4.5);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + n.Range(-1.2, 1.2), y - len);
        SetColor(cr, n.Unit() < 0.5 ? Hex(0x3E7A2A, 0.5) : Hex(0x9ACC68, 0.45));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void RoadPath(cairo_t* cr, const LevelMapData& m)
{
    const int cols = m.Columns();
    // Every road cell as a rounded square, then the walking order as one stroke, so corners and
    // junctions join smoothly.
    auto paint = [&](double width, const Rgb& colour) {
        for (size_t i = 0; i < m.cells.size(); ++i)
            if (IsRoad(m.cells[i])) {
                const double x = double(i % size_t(cols)) * kCell;
                const double y = double(i / size_t(cols)) * kCell;
                const double pad = (kCell - width) / 2;
                RoundedRect(cr, x + pad, y + pad, width, width, width * 0.3);
                SetColor(cr, colour);
                cairo_fill(cr);
            }
        if (m.road.size() >= 2) {
            const Centre first = CellCentre(m, m.road[0]);
            cairo_move_to(cr, first.x, first.y);
            for (size_t i = 1; i < m.road.size(); ++i) {
                const Centre c = CellCentre(m, m.road[i]);
                cairo_line_to(cr, c.x, c.y);
            }
            SetColor(cr, colour);
            cairo_set_line_width(cr, width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    };
    paint(kCell + 6, Hex(0x5A7A30, 0.6));  // worn verge
    paint(kCell + 1, Hex(0x8A6A3A));        // road edge
    paint(kCell - 5, Hex(0xC8A468));        // road surface
    // Pebbles and ruts.
    Noise n(HashName(m.name) + 5);
    for (size_t i = 0; i < m.cells.size(); ++i) {
        if (!IsRoad(m.cells[i]))
            continue;
        const double x = double(i % size_t(cols)) * kCell;
        const double y = double(i / size_t(cols)) * kCell;
        for (int k = 0; k < 4; ++k) {
            cairo_arc(cr, x + n.Range(5, 20), y + n.Range(5, 20), n.Range(0.8, 1.8), 0, 2 * kPi);
            SetColor(cr, n.Unit() < 0.5 ? Hex(0x9A7A48, 0.8) : Hex(0xE0C890, 0.8));
            cairo_fill(cr);
        }
    }
    // Gaps: a broken stretch with a dark pit the monsters jump over.
    for (size_t i = 0; i < m.cells.size(); ++i) {
        if (m.cells[i] != Gap)
            continue;
        const double x = double(i % size_t(cols)) * kCell;
        const double y = double(i / size_t(cols)) * kCell;
        EllipsePath(cr, x + 12.5, y + 12.5, 11, 9);
        cairo_pattern_t* p = cairo_pattern_create_radial(x + 12.5, y + 12.5, 1, x + 12.5, y + 12.5, 11);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.03, 0.02);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.24, 0.14);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        StrokeOutline(cr, Hex(0x5A3A1A), 1.5);
    }
}

void CaveMouth(cairo_t* cr, const LevelMapData& m)
{
    // Where the monsters come from: a dark gate in the rocks at the road's first cell.
    if (m.road.empty())
        return;
    const Centre c = CellCentre(m, m.road[0]);
    Rock(cr, c.x - 16, c.y + 12, 26, 3);
    Rock(cr, c.x + 16, c.y + 12, 26, 4);
    EllipsePath(cr, c.x, c.y + 2, 12, 10);
    SetColor(cr, Hex(0x100808, 0.85));
    cairo_fill(cr);
    Glow(cr, c.x, c.y + 2, 14, Hex(0xFF3010, 0.25));
}

void Paving(cairo_t* cr, double x, double y, double w, double h, uint32_t seed)
{
    RoundedRect(cr, x, y, w, h, 4);
    SetColor(cr, Hex(0xB8A890));
    cairo_fill(cr);
    Noise n(seed);
    for (double py = y + 1; py < y + h - 1; py += 6)
        for (double px = x + 1 + (int(py) % 12 ? 3 : 0); px < x + w - 1; px += 7) {
            RoundedRect(cr, px, py, 6, 5, 1.5);
            SetColor(cr, Mix(Hex(0xA89880), Hex(0xD0C4AC), n.Unit()));
            cairo_fill(cr);
        }
}

void Hut(cairo_t* cr, double cx, double cy)
{
    // Builder's hut: a round tent with a hammer sign.
    GroundShadow(cr, cx + 2, cy + 9, 14, 4, 0.4);
    cairo_move_to(cr, cx - 13, cy + 9);
    cairo_curve_to(cr, cx - 12, cy - 4, cx - 4, cy - 14, cx, cy - 15);
    cairo_curve_to(cr, cx + 4, cy - 14, cx + 12, cy - 4, cx + 13, cy + 9);
    cairo_close_path(cr);
    FillShaded(cr, Hex(0xE89A3A), cy - 15, cy + 9, 1.2);
    cairo_move_to(cr, cx - 4, cy + 9);
    cairo_line_to(cr, cx, cy - 3);
    cairo_line_to(cr, cx + 4, cy + 9);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x3A2010));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 15, 2, 0, 2 * kPi);
    SetColor(cr, Hex(0xF7C21A));
    cairo_fill(cr);
}

void Obstacle(cairo_t* cr, double x, double y, int kind, uint32_t seed)
{
    // x, y: the cell's centre.
    Noise n(seed);
    switch (kind) {
    case 0:
        Tree(cr, x + n.Range(-3, 3), y + 10, n.Range(30, 38), seed, n.Unit() < 0.3);
        break;
    case 1:
        Rock(cr, x + n.Range(-3, 3), y + 8, n.Range(16, 22), seed);
        break;
    case 2:
        Bush(cr, x, y + 8, n.Range(18, 24), seed);
        break;
    default:
        House(cr, x, y + 10, 22, Mix(Hex(0xC0392B), Hex(0x8A4A2A), n.Unit()), seed);
        break;
    }
}

// Ponds fill larger blocks of obstacle cells now and then.
void Water(cairo_t* cr, double x, double y)
{
    RoundedRect(cr, x - 1, y - 1, kCell + 2, kCell + 2, 10);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + kCell);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.25, 0.5, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.35, 0.65);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintLevel(cairo_t* cr, const LevelMapData& m)
{
    const int cols = m.Columns();
    const int rows = m.Rows();
    const bool mini = m.IsMiniGame();
    Grass(cr, m, HashName(m.name), mini);
    const std::vector<int> dist = RoadDistance(m);
    const Centre village = m.road.empty() ? Centre{400, 300} : CellCentre(m, m.road.back());

    // Monster area of the mini-game and the village squares: trodden earth and paving.
    for (int i = 0; i < cols * rows && i < int(m.cells.size()); ++i) {
        const double x = (i % cols) * kCell;
        const double y = (i / cols) * kCell;
        const int code = m.cells[size_t(i)];
        if (code == Stop && mini) {
            RoundedRect(cr, x - 1, y - 1, kCell + 2, kCell + 2, 6);
            SetColor(cr, Hex(0xA88A58, 0.85));
            cairo_fill(cr);
        } else if (code == Stop || code == Monument) {
            Paving(cr, x, y, kCell, kCell, uint32_t(i));
        }
    }
    if (!mini) {
        RoadPath(cr, m);
        // Paving under the village people.
        for (const MapSpot& s : m.spots)
            Paving(cr, s.x - 4, s.y + 16, 28, 20, uint32_t(s.x * 31 + s.y));
    }
    // Buildable ground: faint furrows so the sites read as free land.
    for (int i = 0; i < cols * rows && i < int(m.cells.size()); ++i) {
        if (m.cells[size_t(i)] != Free || mini)
            continue;
        const double x = (i % cols) * kCell;
        const double y = (i / cols) * kCell;
        if (dist[size_t(i)] > 8)
            continue;
        cairo_rectangle(cr, x + 2, y + 2, kCell - 4, kCell - 4);
        SetColor(cr, Hex(0xA8D070, 0.12));
        cairo_fill(cr);
    }
    // Obstacles, row by row so that lower ones overlap upper ones.
    std::vector<bool> water(m.cells.size(), false);
    Noise pond(HashName(m.name) + 77);
    for (int i = 0; i < cols * rows && i < int(m.cells.size()); ++i) {
        const int cx = i % cols;
        const int cy = i / cols;
        if (m.cells[size_t(i)] != Blocked || cx + 1 >= cols || cy + 1 >= rows)
            continue;
        const bool block = m.Code(cx + 1, cy) == Blocked && m.Code(cx, cy + 1) == Blocked &&
                           m.Code(cx + 1, cy + 1) == Blocked;
        const Centre c = CellCentre(m, i);
        const double toVillage = std::hypot(c.x - village.x, c.y - village.y);
        if (block && toVillage > 150 && pond.Unit() < 0.12)
            for (const int d : {0, 1, cols, cols + 1})
                water[size_t(i + d)] = true;
    }
    for (size_t i = 0; i < water.size(); ++i)
        if (water[i])
            Water(cr, double(i % size_t(cols)) * kCell, double(i / size_t(cols)) * kCell);
    for (int i = 0; i < cols * rows && i < int(m.cells.size()); ++i) {
        const int code = m.cells[size_t(i)];
        const Centre c = CellCentre(m, i);
        const uint32_t seed = HashName(m.name) ^ uint32_t(i * 2654435761u);
        if (code == Blocked && !water[size_t(i)]) {
            const double toVillage = std::hypot(c.x - village.x, c.y - village.y);
            int kind = int(seed % 7);
            kind = kind < 3 ? 0 : kind < 5 ? 1 : 2;
            if (!mini && toVillage < 110)
                kind = 3;
            if (mini)
                kind = seed % 3 == 0 ? 1 : 2;
            Obstacle(cr, c.x, c.y, kind, seed);
        } else if (code == Home5 || code == Home16) {
            Hut(cr, c.x, c.y);
        } else if (code == Monument && mini) {
            House(cr, c.x, c.y + 10, 22, Hex(0x2A4AB0), seed);
        } else if (code == Raised) {
            // A low mound the monsters climb over.
            EllipsePath(cr, c.x, c.y + 2, 13, 9);
            FillShaded(cr, Hex(0x8AB060), c.y - 7, c.y + 11, 1.0);
        }
    }
    if (!mini)
        CaveMouth(cr, m);
    Vignette(cr, m.width, m.height, 0.25);
}

enum class MiscStyle { Tree, Pine, Bush, Rock, House, Well, Flowers, Fence, Bugaboo, Gun, Sun, Lair, Bridge, Stump };

MiscStyle StyleFor(const MapObject& o)
{
    switch (o.type) {
    case 19:
        return MiscStyle::Bugaboo;
    case 20:
        return MiscStyle::Gun;
    case 21:
        return MiscStyle::Sun;
    case 22:
        return MiscStyle::Lair;
    default:
        break;
    }
    const struct {
        const char* word;
        MiscStyle style;
    } words[] = {{"pine", MiscStyle::Pine},      {"fir", MiscStyle::Pine},      {"tree", MiscStyle::Tree},
                 {"oak", MiscStyle::Tree},       {"bush", MiscStyle::Bush},     {"rock", MiscStyle::Rock},
                 {"stone", MiscStyle::Rock},     {"house", MiscStyle::House},   {"hut", MiscStyle::House},
                 {"well", MiscStyle::Well},      {"flower", MiscStyle::Flowers}, {"fence", MiscStyle::Fence},
                 {"bridge", MiscStyle::Bridge},  {"stump", MiscStyle::Stump},   {"bugaboo", MiscStyle::Bugaboo},
                 {"gun", MiscStyle::Gun},        {"cannon", MiscStyle::Gun},    {"sun", MiscStyle::Sun},
                 {"lair", MiscStyle::Lair},      {"cave", MiscStyle::Lair}};
    for (const auto& w : words)
        if (o.name.find(w.word) != std::string::npos)
            return w.style;
    return MiscStyle::Tree;
}

void DrawMisc(cairo_t* cr, MiscStyle style, double w, double h, int frame, int frames, uint32_t seed)
{
    const double t = frames > 1 ? double(frame) / frames : 0;
    const double sway = std::sin(t * 2 * kPi);
    switch (style) {
    case MiscStyle::Tree:
    case MiscStyle::Pine: {
        Saved s(cr);
        // Leaves sway with the frames; the trunk stays.
        cairo_translate(cr, w / 2, h - 2);
        cairo_matrix_t shear;
        cairo_matrix_init(&shear, 1, 0, sway * 0.05, 1, 0, 0);
        cairo_transform(cr, &shear);
        Tree(cr, 0, 0, std::min(w * 0.95, h * 0.9), seed, style == MiscStyle::Pine);
        break;
    }
    case MiscStyle::Bush:
        Bush(cr, w / 2, h - 2, std::min(w, h * 1.4) * 0.85, seed);
        break;
    case MiscStyle::Rock:
        Rock(cr, w / 2, h - 2, std::min(w, h * 1.3) * 0.85, seed);
        break;
    case MiscStyle::House:
        House(cr, w / 2, h - 2, std::min(w * 0.8, h * 0.95), Hex(0xC0392B), seed);
        if (frames > 1) {
            for (int i = 0; i < 3; ++i) {
                const double p = std::fmod(t + i / 3.0, 1.0);
                cairo_arc(cr, w * 0.66 + p * 6, h * 0.12 - p * 8 + 8, 2 + p * 3, 0, 2 * kPi);
                SetColor(cr, Hex(0xE0E0E0, 0.7 * (1 - p)));
                cairo_fill(cr);
            }
        }
        break;
    case MiscStyle::Well:
        cairo_rectangle(cr, w * 0.2, h * 0.5, w * 0.6, h * 0.45);
        FillShaded(cr, Hex(0x9A9088), h * 0.5, h * 0.95, 1.0);
        cairo_move_to(cr, w * 0.1, h * 0.4);
        cairo_line_to(cr, w * 0.5, h * 0.1);
        cairo_line_to(cr, w * 0.9, h * 0.4);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0x8A4A2A), h * 0.1, h * 0.4, 1.0);
        break;
    case MiscStyle::Flowers:
        for (int i = 0; i < 6; ++i)
            Flower(cr, w * (0.15 + 0.14 * i), h * (0.5 + 0.3 * ((i * 7) % 3) / 2.0) + sway, 3,
                   i % 2 ? Hex(0xF05070) : Hex(0xF8E040));
        break;
    case MiscStyle::Fence:
        for (double x = 3; x < w - 2; x += 7) {
            cairo_rectangle(cr, x, h * 0.3, 3, h * 0.65);
            FillShaded(cr, Hex(0xB08050), h * 0.3, h * 0.95, 0.7);
        }
        cairo_rectangle(cr, 1, h * 0.45, w - 2, 3);
        FillShaded(cr, Hex(0x9A6A3A), h * 0.45, h * 0.45 + 3, 0.7);
        break;
    case MiscStyle::Bridge:
        RoundedRect(cr, 1, h * 0.25, w - 2, h * 0.5, 4);
        FillShaded(cr, Hex(0xA87A48), h * 0.25, h * 0.75, 1.0);
        for (double x = 5; x < w - 3; x += 6) {
            cairo_move_to(cr, x, h * 0.27);
            cairo_line_to(cr, x, h * 0.73);
        }
        SetColor(cr, Hex(0x5A3A1A, 0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
    case MiscStyle::Stump:
        EllipsePath(cr, w / 2, h * 0.6, w * 0.35, h * 0.2);
        FillShaded(cr, Hex(0x8A5A2A), h * 0.4, h * 0.8, 1.0);
        break;
    case MiscStyle::Bugaboo: {
        // A scarecrow-like spook that jumps up and waves when clicked.
        const double jump = std::sin(t * kPi) * 6;
        Saved s(cr);
        cairo_translate(cr, w / 2, h - 2 - jump);
        const double sc = h / 40;
        cairo_scale(cr, sc, sc);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -30);
        SetColor(cr, Hex(0x6A4424));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_move_to(cr, -13, -22 - sway * 4);
        cairo_line_to(cr, 13, -22 + sway * 4);
        cairo_stroke(cr);
        cairo_move_to(cr, -9, -4);
        cairo_curve_to(cr, -10, -18, 10, -18, 9, -4);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0x6A3A8A), -18, -4, 1.0);
        cairo_arc(cr, 0, -28, 7, 0, 2 * kPi);
        FillBall(cr, Hex(0xF08020), 0, -28, 7, 1.0);
        for (const int k : {-1, 1}) {
            cairo_move_to(cr, k * 3.5 - 1.5, -30);
            cairo_line_to(cr, k * 3.5, -27.5);
            cairo_line_to(cr, k * 3.5 + 1.5, -30);
            cairo_close_path(cr);
            SetColor(cr, Hex(0x2A1000));
            cairo_fill(cr);
        }
        cairo_move_to(cr, -4, -25);
        cairo_line_to(cr, -2, -23.5);
        cairo_line_to(cr, 0, -25);
        cairo_line_to(cr, 2, -23.5);
        cairo_line_to(cr, 4, -25);
        SetColor(cr, Hex(0x2A1000));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
    }
    case MiscStyle::Gun: {
        // Cannon on a carriage, muzzle at the left (about (3, 9)); it recoils and flashes.
        const double recoil = frames > 1 ? std::sin(t * kPi) * 4 : 0;
        cairo_arc(cr, w * 0.62, h - 7, 6, 0, 2 * kPi);
        FillBall(cr, Hex(0x6A4424), w * 0.62, h - 7, 6, 1.0);
        RoundedRect(cr, w * 0.35, h * 0.55, w * 0.55, h * 0.25, 3);
        FillShaded(cr, Hex(0x8A5A2A), h * 0.55, h * 0.8, 1.0);
        cairo_move_to(cr, 4 + recoil, 9);
        cairo_line_to(cr, w * 0.75 + recoil, h * 0.5);
        SetColor(cr, Hex(0x1E2226));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        cairo_move_to(cr, 4 + recoil, 9);
        cairo_line_to(cr, w * 0.75 + recoil, h * 0.5);
        SetColor(cr, Hex(0x4A525A));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        if (frames > 1 && frame > 0 && frame < 3)
            Glow(cr, 3, 9, 9, Hex(0xFFB030, 0.9));
        break;
    }
    case MiscStyle::Sun: {
        const double cx = w / 2;
        const double cy = h / 2;
        const double r = std::min(w, h) * 0.28;
        Glow(cr, cx, cy, std::min(w, h) * 0.5, Hex(0xFFF0A0, 0.6));
        for (int i = 0; i < 12; ++i) {
            Saved s(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * kPi / 6 + t * kPi / 6);
            cairo_move_to(cr, -2.5, -r);
            cairo_line_to(cr, 0, -std::min(w, h) * 0.48);
            cairo_line_to(cr, 2.5, -r);
            cairo_close_path(cr);
            SetColor(cr, Hex(0xFFC830));
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        FillBall(cr, Hex(0xFFD020), cx, cy, r, 1.2);
        for (const int k : {-1, 1}) {
            cairo_arc(cr, cx + k * r * 0.35, cy - r * 0.15, r * 0.12, 0, 2 * kPi);
            SetColor(cr, Hex(0x5A3A10));
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy + r * 0.1, r * 0.45, 0.2 * kPi, 0.8 * kPi);
        SetColor(cr, Hex(0x5A3A10));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    }
    case MiscStyle::Lair: {
        // A rocky cave with embers glowing inside.
        Rock(cr, w * 0.3, h - 4, w * 0.6, seed);
        Rock(cr, w * 0.72, h - 4, w * 0.55, seed + 1);
        cairo_move_to(cr, w * 0.12, h - 4);
        cairo_curve_to(cr, w * 0.15, h * 0.15, w * 0.85, h * 0.15, w * 0.88, h - 4);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0x7A7068), h * 0.2, h, 1.5);
        EllipsePath(cr, w * 0.5, h * 0.7, w * 0.24, h * 0.2);
        SetColor(cr, Hex(0x140808));
        cairo_fill(cr);
        Glow(cr, w * 0.5, h * 0.78, w * 0.2, Hex(0xFF5010, 0.45 + 0.2 * sway));
        break;
    }
    }
}

// Cel size of a map object picture: fixed for the features (their hot points are fixed in the
// game), otherwise the picture spans from the object's position down to its cell's bottom edge,
// centred on the cell.
void MiscSize(const MapObject& o, MiscStyle style, const LevelMapData& m, int& w, int& h)
{
    switch (style) {
    case MiscStyle::Bugaboo:
        w = 40, h = 40;
        return;
    case MiscStyle::Gun:
        w = 48, h = 32;
        return;
    case MiscStyle::Sun:
        w = 48, h = 48;
        return;
    case MiscStyle::Lair:
        w = 70, h = 70;
        return;
    default:
        break;
    }
    const int cols = m.Columns();
    const int cellX = cols > 0 ? (o.cell % cols) * kCell : 0;
    const int cellY = cols > 0 ? (o.cell / cols) * kCell : 0;
    w = 2 * (cellX + kCell / 2 - o.x);
    h = cellY + kCell - o.y;
    if (w < 12 || w > 160 || h < 12 || h > 160) {
        w = 40;
        h = 50;
    }
}

}  // namespace

void AddMaps(Catalog& c, const GameData& data)
{
    std::set<std::string> written;
    std::set<std::string> miscDone;
    for (const LevelMapData& m : data.maps) {
        const int w = m.width;
        const int h = m.height;
        for (const std::string& name : {m.name, m.background}) {
            if (name.empty() || !written.insert(name).second)
                continue;
            c.Fixed("media/backgrounds/" + name, w, h, 1, [m](cairo_t* cr, int) { PaintLevel(cr, m); });
        }
        for (const MapObject& o : m.objects) {
            if (!miscDone.insert(o.name).second)
                continue;
            const MiscStyle style = StyleFor(o);
            int cw = 0;
            int ch = 0;
            MiscSize(o, style, m, cw, ch);
            const int frames = o.frameCount;
            const uint32_t seed = HashName(o.name);
            const double fw = cw;
            const double fh = ch;
            c.Fixed("media/misc/" + o.name, cw, ch, frames,
                    [=](cairo_t* cr, int f) { DrawMisc(cr, style, fw, fh, f, frames, seed); });
        }
    }
}

}  // namespace imagegen
