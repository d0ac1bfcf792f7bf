// Level backgrounds painted from each map's own cells, and the map objects under media/misc.
#include "tools/imagegen/Scenery.h"
#include "tools/imagegen/Subjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace imagegen {

namespace {

// Side of one map cell in pixels. Many offsets below, such as the random ranges 4 to 21 or 5 to
// 20, are plain numbers that fit inside a 25 pixel cell, so they have to be revised together with
// this value.
constexpr int kCell = 25;

// Road characters of the map source: start, road, aimed cell, gap, end.
bool IsRoadChar(char c) { return c == 'S' || c == '#' || c == 'J' || c == '~' || c == 'E'; }

struct Centre {
    double x, y;
};

// Turns a row-by-row cell index into the pixel at the cell's middle. With 32 columns, index 70 is
// column 6, row 2, giving (162.5, 62.5). The map must have at least one column, as the index is
// divided by that number.
Centre CellCentre(const LevelMapData& m, int cell)
{
    const int cols = m.Columns();
    return {(cell % cols) * kCell + kCell / 2.0, (cell / cols) * kCell + kCell / 2.0};
}

// Each pair of levels has its own country: the ground, the road, the woods and what lies in the
// grass tell the player at a glance where the march has come to.
enum class Decor { Flowers, Wheat, Leaves, Heather, Puddles, Snow, Stones };

// ThemeFor fills these fields by position. The colours share one type, so swapping two of them
// here without changing the tables still compiles and merely paints the wrong things.
struct Theme {
    uint32_t ground, patchLight, patchDark, bladeDark, bladeLight;
    uint32_t verge, roadEdge, road, pebbleDark, pebbleLight;
    uint32_t lane;
    uint32_t leafA, leafB; // broad-leaved trees; pines stay green
    double pines;          // share of the trees that are pines
    Decor decor;
};

Theme ThemeFor(const LevelMapData& m)
{
    static const Theme meadow{0x6AA444, 0x8AC458, 0x4A8A34, 0x3E7A2A, 0x9ACC68, 0x5A7A30, 0x8A6A3A,      0xC8A468,
                              0x9A7A48, 0xE0C890, 0xC8B080, 0x2E7A2A, 0x5AA23A, 0.25,     Decor::Flowers};
    static const Theme fields{0x8AAE44, 0xB8C860, 0x6A9A38, 0x5A8A2A, 0xD8D070, 0x7A8A30, 0x9A7440,    0xDCBC7C,
                              0xA8884C, 0xF0DCA0, 0xD8C088, 0x3A8A2A, 0x7AB03A, 0.1,      Decor::Wheat};
    static const Theme autumn{0x8A9438, 0xB89A40, 0x6A7A2A, 0x5A6420, 0xC8B058, 0x6A6A28, 0x7A5430,     0xB88E5A,
                              0x8A6438, 0xD8B078, 0xB89A6A, 0xC8602A, 0xE0A030, 0.2,      Decor::Leaves};
    static const Theme moor{0x6A8A4A, 0x8A6A8A, 0x4A6A3A, 0x3A5A2A, 0x9AA070, 0x5A6A40, 0x5E5A56,      0xA8A298,
                            0x6E6A66, 0xD0CCC4, 0xB0A890, 0x3A6A34, 0x5A8A3A, 0.45,     Decor::Heather};
    static const Theme marsh{0x4E7A48, 0x5E8A6A, 0x3A623A, 0x2E5230, 0x7AA070, 0x3E5A34, 0x5A4028,      0x9A7448,
                             0x6A4A2A, 0xB89060, 0x8A9070, 0x2A5A3A, 0x4A7A3A, 0.35,     Decor::Puddles};
    static const Theme winter{0xDCE4EE, 0xF4F8FC, 0xBCCAD8, 0xA8B8C8, 0xFFFFFF, 0xB0BCC8, 0x8A7A68,   0xB8A892,
                              0x7A6A58, 0xE0D8CC, 0xC8CCD4, 0x2E6A3A, 0x3E7A4A, 0.85,     Decor::Snow};
    static const Theme highland{0xB0A462, 0xC8BC7C, 0x8E8448, 0x7A7240, 0xD8CC8A, 0x8A7E4A, 0x8A7654,     0xD8C8A0,
                                0x9A8A68, 0xF0E4C0, 0xC8B890, 0x5A7A2A, 0x8A9A3A, 0.5,      Decor::Stones};
    // Levels in pairs, in play order: the tutorial and the first two on the home meadow.
    const std::string& n = m.name;
    // rfind with start 0 only matches at the very beginning, so this is a prefix test, and the
    // digits are read from the sixth character on. A name without the prefix, or without digits
    // after it, gives 0.
    const int number = n.rfind("level", 0) == 0 ? std::atoi(n.c_str() + 5) : 0;
    // Integer division makes the pairs: levels 3 and 4 both give 2, levels 13 and 14 both give 7.
    // Levels 1 and 2 give 1 and other names 0, which fall to the meadow, as does a level from 15
    // upwards.
    switch ((number + 1) / 2) {
    case 2:
        return fields;
    case 3:
        return autumn;
    case 4:
        return moor;
    case 5:
        return marsh;
    case 6:
        return winter;
    case 7:
        return highland;
    default:
        return meadow;
    }
}

// Small marks on the open ground: flat, so that they cover nothing a player needs to see.
void GroundDecor(cairo_t* cr, const LevelMapData& m, const Theme& t)
{
    // The seed comes from the map name alone. The small number added differs from those of the
    // other Noise objects made from the same name, so the layers do not run on one common
    // sequence.
    Noise n(HashName(m.name) + 21);
    for (int cy = 0; cy < m.Rows(); ++cy)
        for (int cx = 0; cx < m.Columns(); ++cx) {
            // A draw is taken only on '.' cells, because the test for the character comes first.
            // Turning a single cell into or out of '.' therefore shifts the marks on the cells
            // after it.
            if (m.Char(cx, cy) != '.' || n.Unit() < 0.55)
                continue;
            // The anchor stays 4 pixels clear of the cell's edges, so a mark reaches only
            // slightly, if at all, into a neighbouring road or site.
            const double x = cx * kCell + n.Range(4, 21);
            const double y = cy * kCell + n.Range(4, 21);
            switch (t.decor) {
            case Decor::Flowers:
                Flower(cr, x, y, n.Range(2.5, 3.5), n.Unit() < 0.5 ? Hex(0xF06080) : Hex(0xF8F0F0));
                break;
            case Decor::Wheat:
                // The four stalks are gathered into one path and stroked together, 1.5 pixels
                // apart at the foot, with tips 4 to 6 pixels higher and bent up to 1 pixel to
                // either side.
                for (int k = 0; k < 4; ++k) {
                    cairo_move_to(cr, x + k * 1.5, y);
                    cairo_line_to(cr, x + k * 1.5 + n.Range(-1, 1), y - n.Range(4, 6));
                }
                SetColor(cr, Hex(0xE8C860, 0.9));
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
                break;
            case Decor::Leaves:
                for (int k = 0; k < 3; ++k) {
                    EllipsePath(cr, x + n.Range(-4, 4), y + n.Range(-3, 3), 1.8, 1.1);
                    SetColor(cr, n.Unit() < 0.5 ? Hex(0xD8602A, 0.9) : Hex(0xE8B030, 0.9));
                    cairo_fill(cr);
                }
                break;
            case Decor::Heather:
                for (int k = 0; k < 5; ++k) {
                    cairo_arc(cr, x + n.Range(-4, 4), y + n.Range(-2, 2), 1.3, 0, 2 * kPi);
                    SetColor(cr, Hex(0xA060B0, 0.85));
                    cairo_fill(cr);
                }
                break;
            case Decor::Puddles:
                EllipsePath(cr, x, y, n.Range(3, 5), n.Range(1.5, 2.5));
                SetColor(cr, Hex(0x4A7A8A, 0.7));
                cairo_fill(cr);
                // Two reeds stand at the puddle's sides, leaning outwards. They are drawn after
                // the water so that their feet show on top of it.
                cairo_move_to(cr, x - 4, y - 1);
                cairo_line_to(cr, x - 4.5, y - 6);
                cairo_move_to(cr, x + 3, y - 1);
                cairo_line_to(cr, x + 3.5, y - 5);
                SetColor(cr, Hex(0x3A5A2A));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                break;
            case Decor::Snow:
                EllipsePath(cr, x, y, n.Range(3, 6), n.Range(1.2, 2));
                SetColor(cr, Hex(0xFFFFFF, 0.8));
                cairo_fill(cr);
                break;
            case Decor::Stones:
                EllipsePath(cr, x, y, n.Range(1.5, 3), n.Range(1, 2));
                SetColor(cr, n.Unit() < 0.5 ? Hex(0x8A8274) : Hex(0xB8B0A0));
                cairo_fill(cr);
                break;
            }
        }
}

// Lays the base layer of the whole map: a flat colour, then soft patches, then blades of grass. It
// covers the full picture, so it has to run before anything else is painted.
void Grass(cairo_t* cr, const LevelMapData& m, uint32_t seed, bool arena, const Theme& t)
{
    const double w = m.width;
    const double h = m.height;
    cairo_rectangle(cr, 0, 0, w, h);
    // Only the flat colour changes for an arena; its patches and blades still come from the theme.
    SetColor(cr, arena ? Hex(0x7A9A48) : Hex(t.ground));
    cairo_fill(cr);
    Noise n(seed);
    // Soft patches of lighter and darker ground.
    for (int i = 0; i < 90; ++i) {
        const double x = n.Range(0, w);
        const double y = n.Range(0, h);
        const double r = n.Range(30, 90);
        Glow(cr, x, y, r, n.Unit() < 0.5 ? Hex(t.patchLight, 0.35) : Hex(t.patchDark, 0.3));
    }
    // The number of blades is fixed and does not follow the area, so a larger map gets thinner
    // grass. Each blade is stroked on its own because a cairo stroke has a single source colour
    // and the two shades are chosen per blade.
    for (int i = 0; i < 5200; ++i) {
        const double x = n.Range(0, w);
        const double y = n.Range(0, h);
        const double len = n.Range(2, 4.5);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + n.Range(-1.2, 1.2), y - len);
        SetColor(cr, n.Unit() < 0.5 ? Hex(t.bladeDark, 0.5) : Hex(t.bladeLight, 0.45));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// Paints the road in three full passes, from the widest layer to the narrowest, and scatters
// pebbles on the result. Finishing one layer for all cells before starting the next matters: done
// cell by cell, the verge of one cell would cover the surface of its neighbour.
void RoadPath(cairo_t* cr, const LevelMapData& m, const Theme& t)
{
    const int cols = m.Columns();
    // Every road cell as a rounded square, then the walking order as one stroke, so corners and
    // junctions join smoothly.
    auto paint = [&](double width, const Rgb& colour) {
        for (size_t i = 0; i < m.cells.size(); ++i)
            if (IsRoadChar(m.Char(int(i % size_t(cols)), int(i / size_t(cols))))) {
                const double x = double(i % size_t(cols)) * kCell;
                const double y = double(i / size_t(cols)) * kCell;
                // A width above the cell size gives a negative pad, so the square grows past its
                // cell: 31 gives -3, which is 3 pixels over on each side, while 20 gives 2.5
                // pixels of margin inside.
                const double pad = (kCell - width) / 2;
                RoundedRect(cr, x + pad, y + pad, width, width, width * 0.3);
                SetColor(cr, colour);
                cairo_fill(cr);
            }
        // With fewer than two cells there is no line to draw, and the squares alone make the road.
        // Road cells that are missing from the walking order also get their square above.
        if (m.road.size() >= 2) {
            const Centre first = CellCentre(m, m.road[0]);
            cairo_move_to(cr, first.x, first.y);
            for (size_t i = 1; i < m.road.size(); ++i) {
                const Centre c = CellCentre(m, m.road[i]);
                cairo_line_to(cr, c.x, c.y);
            }
            SetColor(cr, colour);
            // The stroke is as wide as the squares, so its straight edges line up with theirs and
            // only the corners gain the round joins.
            cairo_set_line_width(cr, width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    };
    paint(kCell + 6, Hex(t.verge, 0.6)); // worn verge
    paint(kCell + 1, Hex(t.roadEdge));   // road edge
    paint(kCell - 5, Hex(t.road));       // road surface
    // Pebbles and ruts.
    Noise n(HashName(m.name) + 5);
    for (size_t i = 0; i < m.cells.size(); ++i) {
        if (!IsRoadChar(m.Char(int(i % size_t(cols)), int(i / size_t(cols)))))
            continue;
        const double x = double(i % size_t(cols)) * kCell;
        const double y = double(i / size_t(cols)) * kCell;
        for (int k = 0; k < 4; ++k) {
            // Centres from 5 to 20 with a radius up to 1.8 stay between 3.2 and 21.8, inside the
            // road surface, which runs from 2.5 to 22.5 in each cell.
            cairo_arc(cr, x + n.Range(5, 20), y + n.Range(5, 20), n.Range(0.8, 1.8), 0, 2 * kPi);
            SetColor(cr, n.Unit() < 0.5 ? Hex(t.pebbleDark, 0.8) : Hex(t.pebbleLight, 0.8));
            cairo_fill(cr);
        }
    }
}

void CaveMouth(cairo_t* cr, const LevelMapData& m)
{
    // Where the monsters come from: a dark gate in the rocks at the road's first cell.
    if (m.road.empty())
        return;
    // The gate sits on the first entry of the walking order, so this relies on m.road being listed
    // from the start to the village.
    const Centre c = CellCentre(m, m.road[0]);
    Rock(cr, c.x - 16, c.y + 12, 26, 3);
    Rock(cr, c.x + 16, c.y + 12, 26, 4);
    // The dark opening comes after both rocks, as it overlaps their inner sides, and the red glow
    // is laid over the darkness.
    EllipsePath(cr, c.x, c.y + 2, 12, 10);
    SetColor(cr, Hex(0x100808, 0.85));
    cairo_fill(cr);
    Glow(cr, c.x, c.y + 2, 14, Hex(0xFF3010, 0.25));
}

// Fills a rectangle with a base colour and then small stones of varying shade. The seed decides
// the shades only; the layout follows from the position.
void Paving(cairo_t* cr, double x, double y, double w, double h, uint32_t seed)
{
    RoundedRect(cr, x, y, w, h, 4);
    SetColor(cr, Hex(0xB8A890));
    cairo_fill(cr);
    Noise n(seed);
    for (double py = y + 1; py < y + h - 1; py += 6)
        for (double px = x + 1 + (int(py) % 12 ? 3 : 0); px < x + w - 1; px += 7) {
            // Stones of 6 by 5 pixels on a step of 7 by 6 leave a 1 pixel joint in which the base
            // colour shows.
            RoundedRect(cr, px, py, 6, 5, 1.5);
            SetColor(cr, Mix(Hex(0xA89880), Hex(0xD0C4AC), n.Unit()));
            cairo_fill(cr);
        }
}

void Hut(cairo_t* cr, double cx, double cy)
{
    // Builder's hut: a round tent with a hammer sign.
    GroundShadow(cr, cx + 2, cy + 9, 14, 4, 0.4);
    // The tent is placed by the cell's centre: its foot lies 9 pixels below and its peak 15 above.
    // With half a cell being 12.5, the peak and the ball on it rise into the row above, which has
    // to be painted earlier.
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

// Takes the cell's top left corner, not its centre as Hut does. The block starts 5 pixels down and
// keeps 1 pixel free at the sides.
void Wall(cairo_t* cr, double x, double y)
{
    RoundedRect(cr, x + 1, y + 5, kCell - 2, kCell - 7, 3);
    FillShaded(cr, Hex(0x9A9088), y + 5, y + kCell - 2, 1.0);
    cairo_move_to(cr, x + 1, y + 13);
    cairo_line_to(cr, x + kCell - 1, y + 13);
    // One level joint at 13 splits the wall into two courses. The upper has its upright joint at
    // 12, the lower at 6 and 18, so that the joints are staggered as in real masonry.
    cairo_move_to(cr, x + 12, y + 5);
    cairo_line_to(cr, x + 12, y + 13);
    cairo_move_to(cr, x + 6, y + 13);
    cairo_line_to(cr, x + 6, y + kCell - 2);
    cairo_move_to(cr, x + 18, y + 13);
    cairo_line_to(cr, x + 18, y + kCell - 2);
    SetColor(cr, Hex(0x5A5048, 0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void BrokenBridge(cairo_t* cr, double x, double y, bool horizontal, bool overWater)
{
    // A wooden bridge with its middle planks gone: over a river the water shows through the gap,
    // elsewhere a ditch of bare earth.
    Saved s(cr);
    // The shapes below are written for a bridge running left to right around the origin. A
    // vertical one uses the same numbers after a quarter turn, which also turns the ditch's
    // shading.
    cairo_translate(cr, x + kCell / 2.0, y + kCell / 2.0);
    if (!horizontal)
        cairo_rotate(cr, kPi / 2);
    if (!overWater) {
        RoundedRect(cr, -8, -11, 16, 22, 5);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -11, 0, 11);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.26, 0.16);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.42, 0.28);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // cairo_set_source holds its own reference, so this only gives up the one obtained at
        // creation; leaving it out would leak a pattern for each ditch.
        cairo_pattern_destroy(p);
    }
    // Rails along both sides, broken in the middle.
    for (const int side : {-1, 1}) {
        cairo_move_to(cr, side * 15, -11);
        cairo_line_to(cr, side * 6, -11);
        cairo_move_to(cr, side * 15, 11);
        cairo_line_to(cr, side * 6, 11);
    }
    SetColor(cr, Hex(0x5A3A1A));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    for (const int side : {-1, 1})
        for (int i = 0; i < 3; ++i) {
            // Plank centres lie 7, 10.2 and 13.4 from the middle. At 2.8 wide they cover 5.6 to
            // 14.8, so the outer ones reach 2.3 pixels past the cell's edge onto the road, and a
            // gap of 11.2 stays open between the two halves.
            const double px = side * (7 + i * 3.2);
            cairo_rectangle(cr, px - 1.4, -10, 2.8, 20);
            FillShaded(cr, i % 2 ? Hex(0xB8864E) : Hex(0xA87A48), -10, 10, 0.7);
        }
    // A plank end hanging into the gap.
    cairo_move_to(cr, -5, -8);
    cairo_line_to(cr, -1.5, 6);
    SetColor(cr, Hex(0x8A5E30));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

// The background of a level or mini-game map, painted from the source grid.
void PaintLevel(cairo_t* cr, const LevelMapData& m)
{
    // The order of the layers below is the picture's depth: grass, lanes and paving, water, road,
    // bridges, standing things, the cave, and the darkened rim last. Moving a step changes what
    // hides what.
    const int cols = m.Columns();
    const int rows = m.Rows();
    const bool mini = m.miniGame;
    const Theme theme = ThemeFor(m);
    Grass(cr, m, HashName(m.name), mini, theme);
    if (!mini)
        GroundDecor(cr, m, theme);
    // The neighbour tests below ask for cells one step outside the grid, such as column -1 or row
    // number rows, so Char has to accept such coordinates.
    auto at = [&](int cx, int cy) { return m.Char(cx, cy); };

    // Ground layers: trodden lanes, monster area, stops and the monument's square.
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx) {
            const double x = cx * kCell;
            const double y = cy * kCell;
            const char ch = at(cx, cy);
            const uint32_t seed = uint32_t(cy * cols + cx);
            if (ch == ':' || ch == 'h' || ch == 'H' || ch == 's' || ch == 'k') {
                // The square is 29 pixels wide, 2 more than the cell on each side, so adjoining
                // lane cells overlap and read as one trodden area with round outer corners.
                RoundedRect(cr, x - 2, y - 2, kCell + 4, kCell + 4, 8);
                SetColor(cr, Hex(theme.lane, 0.9));
                cairo_fill(cr);
            } else if (ch == 'm') {
                RoundedRect(cr, x - 2, y - 2, kCell + 4, kCell + 4, 8);
                SetColor(cr, Hex(0xA08A5A, 0.9));
                cairo_fill(cr);
            }
            if (ch == 'g' || ch == 'K')
                Paving(cr, x, y, kCell, kCell, seed);
        }
    // Fine grain over the lanes.
    Noise grain(HashName(m.name) + 9);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx)
            if (at(cx, cy) == ':')
                for (int k = 0; k < 3; ++k) {
                    // Three grains per ':' cell. The other characters with lane ground carry a
                    // hut, a house or another object, and are left without grain.
                    cairo_arc(cr, cx * kCell + grain.Range(3, 22), cy * kCell + grain.Range(3, 22),
                              grain.Range(0.7, 1.5), 0, 2 * kPi);
                    SetColor(cr, Hex(0x9A8050, 0.6));
                    cairo_fill(cr);
                }
    // Water: every water cell in one path, so neighbouring cells merge without seams; a sandy
    // shore around it and ripples on top.
    const auto wet = [&](int cx, int cy) {
        const char c = at(cx, cy);
        // A bridge cell counts as water here, while IsRoadChar counts it as road. This double role
        // lets both the stream and the road pass through the cell.
        return c == 'W' || c == '~';
    };
    // Only builds the path; the caller sets the colour and fills it. The cell outlines and the
    // bridge rectangles run in the same direction, so under cairo's default winding rule their
    // overlaps stay filled and do not turn into holes.
    auto waterPath = [&](double grow) {
        for (int cy = 0; cy < rows; ++cy)
            for (int cx = 0; cx < cols; ++cx) {
                if (at(cx, cy) != 'W')
                    continue;
                // Where water turns a corner of its own, the shore curves round it: a lake is no
                // rectangle.
                const bool up = wet(cx, cy - 1), down = wet(cx, cy + 1), left = wet(cx - 1, cy),
                           right = wet(cx + 1, cy);
                // Growing each cell by the same amount on all sides makes neighbours overlap, by 8
                // pixels for the shore and 1 for the water itself.
                const double x0 = cx * kCell - grow, y0 = cy * kCell - grow, size = kCell + 2 * grow;
                // Adding grow to the radius keeps the centre of a round corner fixed, 11 pixels
                // into the cell. The shore's radius of 15 and the water's of 11.5 are thus
                // concentric, and the sand is 3.5 pixels wide all round the bend.
                const double round = 11 + grow, tight = grow + 2;
                // A corner is rounded widely only if both sides meeting there are dry. With water
                // on either side it stays tight, otherwise a notch would show between the two
                // cells.
                const double tl = !up && !left ? round : tight, tr = !up && !right ? round : tight;
                const double br = !down && !right ? round : tight, bl = !down && !left ? round : tight;
                // cairo_arc draws a line from the current point to its start. Starting a new
                // sub-path avoids a stray edge from the previous cell.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x0 + size - tr, y0 + tr, tr, -kPi / 2, 0);
                cairo_arc(cr, x0 + size - br, y0 + size - br, br, 0, kPi / 2);
                cairo_arc(cr, x0 + bl, y0 + size - bl, bl, kPi / 2, kPi);
                cairo_arc(cr, x0 + tl, y0 + tl, tl, kPi, 3 * kPi / 2);
                cairo_close_path(cr);
                // A stream that ends inside the map ends in a pool, not in a cut-off stub.
                const int wetNeighbours = wet(cx - 1, cy) + wet(cx + 1, cy) + wet(cx, cy - 1) + wet(cx, cy + 1);
                // Cells on the map's border are excluded, since a stream reaching the border is
                // taken to flow on out of the picture.
                const bool inside = cx > 0 && cy > 0 && cx < cols - 1 && cy < rows - 1;
                if (wetNeighbours == 1 && inside) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx * kCell + kCell / 2.0, cy * kCell + kCell / 2.0 + 2, 14 + grow, 0, 2 * kPi);
                }
            }
        // Water runs on under a bridge.
        for (int cy = 0; cy < rows; ++cy)
            for (int cx = 0; cx < cols; ++cx)
                if (at(cx, cy) == '~' && (at(cx, cy - 1) == 'W' || at(cx, cy + 1) == 'W' || at(cx - 1, cy) == 'W' ||
                                          at(cx + 1, cy) == 'W')) {
                    // Water above or below makes the flow vertical, and this wins if there is
                    // water at the sides too. The rectangle grows across the flow like the banks,
                    // and along it reaches 1 pixel into the next cells to close the seam.
                    const bool vertical = at(cx, cy - 1) == 'W' || at(cx, cy + 1) == 'W';
                    if (vertical)
                        cairo_rectangle(cr, cx * kCell - grow, cy * kCell - 1, kCell + 2 * grow, kCell + 2);
                    else
                        cairo_rectangle(cr, cx * kCell - 1, cy * kCell - grow, kCell + 2, kCell + 2 * grow);
                }
    };
    // The larger outline is filled with sand first and the smaller one with water over it, so only
    // a rim of sand remains visible. cairo_fill empties the path, which lets the second call start
    // afresh.
    waterPath(4);
    SetColor(cr, Hex(0xD8C890));
    cairo_fill(cr);
    waterPath(0.5);
    {
        // The gradient runs over the full height of the map and not per cell, so the water shades
        // evenly however its cells are arranged.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, m.height);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.24, 0.52, 0.82);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.38, 0.68);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    Noise ripple(HashName(m.name) + 3);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx) {
            if (at(cx, cy) != 'W' || ripple.Unit() < 0.4)
                continue;
            // The wave is 10 pixels long and begins at most 12 pixels in, so it ends by 22 and
            // stays within its cell.
            const double x = cx * kCell + ripple.Range(3, 12);
            const double y = cy * kCell + ripple.Range(5, 20);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 3, y - 3, x + 6, y + 3, x + 10, y);
            SetColor(cr, Hex(0xFFFFFF, 0.4));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    // The mini-game's monster area: trodden earth with stones.
    Noise earth(HashName(m.name) + 4);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx) {
            // These marks are drawn after the ground loop, so that no neighbouring 'm' square,
            // which overlaps by 2 pixels, can cover them.
            if (at(cx, cy) != 'm')
                continue;
            for (int k = 0; k < 3; ++k) {
                const double x = cx * kCell + earth.Range(2, 23);
                const double y = cy * kCell + earth.Range(2, 23);
                EllipsePath(cr, x, y, earth.Range(1, 2.5), earth.Range(0.8, 1.8));
                SetColor(cr, earth.Unit() < 0.5 ? Hex(0x6A5A38, 0.7) : Hex(0xC8B888, 0.7));
                cairo_fill(cr);
            }
        }
    if (!mini)
        RoadPath(cr, m, theme);
    // Bridges follow the road because RoadPath paints '~' cells as ordinary road and would
    // otherwise bury the planks. A road cell to the left or right makes the bridge horizontal.
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx)
            if (at(cx, cy) == '~')
                BrokenBridge(cr, cx * kCell, cy * kCell, IsRoadChar(at(cx - 1, cy)) || IsRoadChar(at(cx + 1, cy)),
                             wet(cx, cy - 1) || wet(cx, cy + 1) || wet(cx - 1, cy) || wet(cx + 1, cy));

    // Standing things, row by row so lower ones overlap upper ones; the village last, so that no
    // tree of the wood around it hides a house, a hut or the gate.
    std::vector<bool> houseDone(size_t(cols * rows), false);
    for (const bool village : {false, true})
        for (int cy = 0; cy < rows; ++cy)
            for (int cx = 0; cx < cols; ++cx) {
                const char ch = at(cx, cy);
                // Each cell belongs to exactly one of the two passes. A new building character has
                // to be added here, or the trees of a later row may be drawn over it.
                const bool inVillage = ch == 'H' || ch == 'h' || ch == 'k' || ch == 'E';
                if (inVillage != village)
                    continue;
                const double x = cx * kCell;
                const double y = cy * kCell;
                const double mx = x + kCell / 2.0;
                const double my = y + kCell / 2.0;
                // The seed depends on the map and the cell only, not on the order of drawing, so
                // adding one object leaves the look of the others alone. The unsigned product
                // wraps modulo 2^32, which is well defined and spreads neighbouring cells apart.
                const uint32_t seed = HashName(m.name) ^ uint32_t((cy * cols + cx) * 2654435761u);
                switch (ch) {
                case 'T': {
                    // In the wood a tree spreads over its neighbours; beside open ground, a road or a
                    // site it keeps to its own cell.
                    const auto wood = [&](int dx, int dy) {
                        const char c = at(cx + dx, cy + dy);
                        return c == 'T' || c == ' ';
                    };
                    // With wood below, the foot is set 4 pixels into the next row, where that
                    // row's trees overlap it. Otherwise it ends 1 pixel above the cell's lower
                    // edge.
                    const bool below = wood(0, 1);
                    // Only the cells above and at the sides decide this; open ground below affects
                    // the foot's position but not the size.
                    const bool open = !wood(0, -1) || !wood(-1, 0) || !wood(1, 0);
                    // Beside open ground the size is 21 to 24 pixels, within the 25 pixel cell;
                    // deep in the wood it is 30 to 38, so crowns close up.
                    const double size = open ? 21 + (seed % 4) : 30 + (seed % 9);
                    const double base = below ? y + kCell + 4 : y + kCell - 1;
                    // The remainder runs from 0 to 99, so a share of 0.25 accepts 0 to 24.
                    // Choosing from the seed keeps each tree's kind fixed for its cell.
                    const bool pine = (seed % 100) < theme.pines * 100;
                    // Shifts a tree in the wood by -3 to 3 pixels to hide the grid. The 3.0 makes
                    // this a double subtraction; with an integer 3 the unsigned remainder would
                    // wrap round instead of going below zero.
                    const double sway = open ? 0 : (seed % 7) - 3.0;
                    if (pine)
                        Tree(cr, mx + sway, base, size, seed, true);
                    else
                        Tree(cr, mx + sway, base, size, seed, false, Hex(theme.leafA), Hex(theme.leafB));
                    break;
                }
                case 'R':
                    Rock(cr, mx, y + kCell - 3, 18 + (seed % 6), seed);
                    break;
                case 'X':
                    Wall(cr, x, y);
                    break;
                case 'H':
                    if (!houseDone[size_t(cy * cols + cx)]) {
                        // Scanning runs from the top left, so a 2 by 2 group of 'H' is met first
                        // at its upper left cell. It becomes one large house, and marking its four
                        // cells stops the others from drawing houses of their own.
                        const bool block = at(cx + 1, cy) == 'H' && at(cx, cy + 1) == 'H' && at(cx + 1, cy + 1) == 'H';
                        const int span = block ? 2 : 1;
                        for (int dy = 0; dy < span; ++dy)
                            for (int dx = 0; dx < span; ++dx)
                                houseDone[size_t((cy + dy) * cols + cx + dx)] = true;
                        static const uint32_t roofs[] = {0xC0392B, 0x8A4A2A, 0xB05A20, 0x9A3030, 0x3A5AA0};
                        // A single cell gives a house 22.5 pixels wide and a block one of 45,
                        // centred on the cells it covers and standing 2 pixels above their lower
                        // edge.
                        House(cr, x + span * kCell / 2.0, y + span * kCell - 2, span * kCell * 0.9,
                              Hex(roofs[seed % 5]), seed);
                    }
                    break;
                case 'h':
                    Hut(cr, mx, my);
                    break;
                case 'k':
                    House(cr, mx, y + kCell - 1, 22, Hex(0x2A4AB0), seed);
                    break;
                case 's':
                    cairo_arc(cr, mx, my, 9, 0, 2 * kPi);
                    FillBall(cr, Hex(0x40C040), mx, my, 9, 1.2);
                    break;
                case 'r':
                    EllipsePath(cr, mx, my + 2, 14, 10);
                    FillShaded(cr, Hex(0x8AB060), my - 8, my + 12, 1.0);
                    break;
                case 'E': {
                    // The village gate at the road's end.
                    for (const int side : {-1, 1}) {
                        // Posts 4 pixels wide, centred 11 to each side, leave 18 pixels free
                        // between them for the road.
                        cairo_rectangle(cr, mx + side * 11 - 2, y - 4, 4, kCell + 2);
                        FillShaded(cr, Hex(0x8A5A2A), y - 4, y + kCell, 0.8);
                    }
                    break;
                }
                default:
                    break;
                }
            }
    // Comes after the standing things, so that no tree near the first road cell covers the
    // entrance.
    if (!mini)
        CaveMouth(cr, m);
    Vignette(cr, m.width, m.height, 0.25);
}

// The picture kinds DrawMisc knows. Its switch has no default, so a new value without a case there
// gives an empty cel; MiscSize falls back to a general size.
enum class MiscStyle {
    Tree,
    Pine,
    Bush,
    Rock,
    House,
    Well,
    Flowers,
    Fence,
    Bugaboo,
    Gun,
    Sun,
    Lair,
    Bridge,
    Stump,
    Windmill,
    Gate
};

// The numeric type decides first, for the four kinds handled here. For the rest, the object's name
// is searched for known words.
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
    // The first word found anywhere in the name wins, so the order of entries matters: "sunflower"
    // gives Flowers because "flower" stands before "sun". The search distinguishes capitals, and a
    // name without a known word becomes a tree.
    const struct {
        const char* word;
        MiscStyle style;
    } words[] = {{"pine", MiscStyle::Pine},       {"fir", MiscStyle::Pine},          {"tree", MiscStyle::Tree},
                 {"oak", MiscStyle::Tree},        {"bush", MiscStyle::Bush},         {"rock", MiscStyle::Rock},
                 {"stone", MiscStyle::Rock},      {"house", MiscStyle::House},       {"hut", MiscStyle::House},
                 {"well", MiscStyle::Well},       {"windmill", MiscStyle::Windmill}, {"mill", MiscStyle::Windmill},
                 {"gate", MiscStyle::Gate},       {"arch", MiscStyle::Gate},         {"flower", MiscStyle::Flowers},
                 {"fence", MiscStyle::Fence},     {"bridge", MiscStyle::Bridge},     {"stump", MiscStyle::Stump},
                 {"bugaboo", MiscStyle::Bugaboo}, {"gun", MiscStyle::Gun},           {"cannon", MiscStyle::Gun},
                 {"sun", MiscStyle::Sun},         {"lair", MiscStyle::Lair},         {"cave", MiscStyle::Lair}};
    for (const auto& w : words)
        if (o.name.find(w.word) != std::string::npos)
            return w.style;
    return MiscStyle::Tree;
}

// Paints one frame of an object into a cel of w by h pixels. The seed has to be the same for each
// frame of an object, or its random details would change shape from frame to frame.
void DrawMisc(cairo_t* cr, MiscStyle style, double w, double h, int frame, int frames, uint32_t seed)
{
    // Runs from 0 up to but not including 1: with 8 frames the last is 0.875, and the step back to
    // frame 0 is as long as the others. A single frame stays at 0, which also makes sway 0.
    const double t = frames > 1 ? double(frame) / frames : 0;
    const double sway = std::sin(t * 2 * kPi);
    switch (style) {
    case MiscStyle::Tree:
    case MiscStyle::Pine: {
        Saved s(cr);
        // Leaves sway with the frames; the trunk stays.
        cairo_translate(cr, w / 2, h - 2);
        // The shear moves a point sideways by 0.05 * sway times its height. Since the origin was
        // put at the foot, that point rests, while one 40 pixels up swings 2 pixels each way.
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
                // Three puffs run a third of a cycle apart. Each rises 8 pixels, drifts 6 and
                // swells from radius 2 to 5 while fading out, so its jump back to the chimney
                // happens when it is almost invisible. At t = 0.5 the three stand at about 0.5,
                // 0.83 and 0.17.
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
        // The six flowers spread from 15% to 85% of the width, and the remainder puts them at 0.5,
        // 0.65 and 0.8 of the height in turn. They all bob together by 1 pixel.
        for (int i = 0; i < 6; ++i)
            Flower(cr, w * (0.15 + 0.14 * i), h * (0.5 + 0.3 * ((i * 7) % 3) / 2.0) + sway, 3,
                   i % 2 ? Hex(0xF05070) : Hex(0xF8E040));
        break;
    case MiscStyle::Fence:
        for (double x = 3; x < w - 2; x += 7) {
            cairo_rectangle(cr, x, h * 0.3, 3, h * 0.65);
            FillShaded(cr, Hex(0xB08050), h * 0.3, h * 0.95, 0.7);
        }
        // The rail is drawn after the posts so that it runs unbroken across them.
        cairo_rectangle(cr, 1, h * 0.45, w - 2, 3);
        FillShaded(cr, Hex(0x9A6A3A), h * 0.45, h * 0.45 + 3, 0.7);
        break;
    case MiscStyle::Bridge:
        RoundedRect(cr, 1, h * 0.25, w - 2, h * 0.5, 4);
        FillShaded(cr, Hex(0xA87A48), h * 0.25, h * 0.75, 1.0);
        // The plank joints are collected in one path, to be stroked in a single call after the
        // loop.
        for (double x = 5; x < w - 3; x += 6) {
            cairo_move_to(cr, x, h * 0.27);
            cairo_line_to(cr, x, h * 0.73);
        }
        SetColor(cr, Hex(0x5A3A1A, 0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
    case MiscStyle::Windmill: {
        // Tower with sails that turn a quarter round over the frames (four sails look the same
        // after a quarter turn, so the loop is seamless).
        cairo_move_to(cr, w * 0.3, h - 2);
        cairo_line_to(cr, w * 0.38, h * 0.35);
        cairo_line_to(cr, w * 0.62, h * 0.35);
        cairo_line_to(cr, w * 0.7, h - 2);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0xE8D8B0), h * 0.35, h, 1.0);
        cairo_rectangle(cr, w * 0.45, h * 0.75, w * 0.1, h * 0.23);
        FillShaded(cr, Hex(0x7A4A22), h * 0.75, h, 0.8);
        cairo_move_to(cr, w * 0.34, h * 0.36);
        cairo_line_to(cr, w * 0.5, h * 0.22);
        cairo_line_to(cr, w * 0.66, h * 0.36);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0x8A4A2A), h * 0.22, h * 0.36, 1.0);
        Saved sv(cr);
        cairo_translate(cr, w * 0.5, h * 0.32);
        // With 4 frames each step is 22.5 degrees. The turn has to remain a multiple of a quarter
        // over the whole loop, or the sails would jump at its end.
        cairo_rotate(cr, t * kPi / 2);
        // The hub is at 0.5 w and 0.32 h, so these limits keep upright and level sails inside the
        // cel. At 40 by 50 the arm is min(19.2, 15) = 15 pixels.
        const double arm = std::min(w * 0.48, h * 0.3);
        for (int i = 0; i < 4; ++i) {
            // Saving inside the loop makes each sail turn from the hub's own angle; without it the
            // rotations would add up from one sail to the next.
            Saved r(cr);
            cairo_rotate(cr, i * kPi / 2);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, -arm);
            SetColor(cr, Hex(0x5A3A1A));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_rectangle(cr, 1, -arm, arm * 0.22, arm * 0.75);
            FillShaded(cr, Hex(0xF4ECD8), -arm, -arm * 0.25, 0.8);
        }
        cairo_arc(cr, 0, 0, 2.5, 0, 2 * kPi);
        FillBall(cr, Hex(0x6A4424), 0, 0, 2.5, 0.6);
        break;
    }
    case MiscStyle::Gate: {
        // The village gate: two posts and a wooden arch with a sign.
        for (const double x : {w * 0.12, w * 0.88}) {
            cairo_rectangle(cr, x - w * 0.06, h * 0.2, w * 0.12, h * 0.78);
            FillShaded(cr, Hex(0x8A5A2A), h * 0.2, h, 1.0);
        }
        cairo_move_to(cr, w * 0.04, h * 0.28);
        cairo_curve_to(cr, w * 0.3, h * 0.05, w * 0.7, h * 0.05, w * 0.96, h * 0.28);
        SetColor(cr, Hex(0x5A3A1A));
        // The same arch is stroked dark and then lighter and narrower, which leaves an edge. The
        // minimum widths of 3 and 2 keep half a pixel of it on each side in small cels.
        cairo_set_line_width(cr, std::max(3.0, h * 0.08));
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xA87040));
        cairo_set_line_width(cr, std::max(2.0, h * 0.05));
        cairo_stroke(cr);
        RoundedRect(cr, w * 0.3, h * 0.2, w * 0.4, h * 0.16, 2);
        FillShaded(cr, Hex(0xD8B070), h * 0.2, h * 0.36, 0.8);
        break;
    }
    case MiscStyle::Stump:
        EllipsePath(cr, w / 2, h * 0.6, w * 0.35, h * 0.2);
        FillShaded(cr, Hex(0x8A5A2A), h * 0.4, h * 0.8, 1.0);
        break;
    case MiscStyle::Bugaboo: {
        // A scarecrow-like spook that jumps up and waves when clicked.
        const double jump = std::sin(t * kPi) * 3;
        Saved s(cr);
        cairo_translate(cr, w / 2, h - 2 - jump);
        // The figure is designed for a cel 40 pixels high. There the head's top is 35 above the
        // foot, so with the foot at 38 and a jump of 3 it just touches the upper edge without
        // being cut off.
        const double sc = h / 40;
        cairo_scale(cr, sc, sc);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -30);
        SetColor(cr, Hex(0x6A4424));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The arms tilt like a seesaw, one hand going up 4 units as the other goes down. They
        // reuse the pole's colour and width, which cairo keeps after a stroke.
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
        // The muzzle is given in fixed pixels and the rear end in shares of the cel, so another
        // cel size moves the breech but not the muzzle. Recoil pushes both to the right by up to 4
        // pixels and back within one loop.
        cairo_move_to(cr, 4 + recoil, 9);
        cairo_line_to(cr, w * 0.75 + recoil, h * 0.5);
        SetColor(cr, Hex(0x1E2226));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // cairo_stroke emptied the path, so it is built again for the lighter, narrower barrel,
        // which leaves a dark rim of 1.5 pixels.
        cairo_move_to(cr, 4 + recoil, 9);
        cairo_line_to(cr, w * 0.75 + recoil, h * 0.5);
        SetColor(cr, Hex(0x4A525A));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // The flash shows in frames 1 and 2 only, so the resting frame 0 has none.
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
            // Twelve rays stand 30 degrees apart and the whole wheel turns 30 degrees per loop, so
            // each ray ends where the next one began and the loop has no jump. Changing the number
            // of rays means changing both angles.
            cairo_rotate(cr, i * kPi / 6 + t * kPi / 6);
            cairo_move_to(cr, -2.5, -r);
            // The tips reach 0.48 of the shorter side, just short of the edge at 0.5, so a turning
            // ray is not cut off.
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
        // With y pointing down, angles from 0.2 to 0.8 pi cover the lower part of the circle,
        // which gives a smile.
        cairo_arc(cr, cx, cy + r * 0.1, r * 0.45, 0.2 * kPi, 0.8 * kPi);
        SetColor(cr, Hex(0x5A3A10));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    }
    case MiscStyle::Lair: {
        // A rocky cave with embers glowing inside.
        Rock(cr, w * 0.3, h - 4, w * 0.6, seed);
        // The next seed gives the second rock a shape of its own instead of repeating the first.
        Rock(cr, w * 0.72, h - 4, w * 0.55, seed + 1);
        cairo_move_to(cr, w * 0.12, h - 4);
        cairo_curve_to(cr, w * 0.15, h * 0.15, w * 0.85, h * 0.15, w * 0.88, h - 4);
        cairo_close_path(cr);
        FillShaded(cr, Hex(0x7A7068), h * 0.2, h, 1.5);
        EllipsePath(cr, w * 0.5, h * 0.7, w * 0.24, h * 0.2);
        SetColor(cr, Hex(0x140808));
        cairo_fill(cr);
        // The sway makes the embers pulse, with the opacity moving between 0.25 and 0.65.
        Glow(cr, w * 0.5, h * 0.78, w * 0.2, Hex(0xFF5010, 0.45 + 0.2 * sway));
        break;
    }
    }
}

// Cel size of a map object picture: the size its author placed it with, or, for the features, the
// size their fixed hot points assume.
void MiscSize(const MapObject& o, MiscStyle style, int& w, int& h)
{
    // Both sides must be positive for the map's own size to count. If only one is set, it is
    // ignored and the fixed sizes below apply.
    if (o.width > 0 && o.height > 0) {
        w = o.width;
        h = o.height;
        return;
    }
    switch (style) {
    case MiscStyle::Bugaboo:
        w = 40, h = 40;
        break;
    case MiscStyle::Gun:
        w = 48, h = 32;
        break;
    case MiscStyle::Sun:
        w = 48, h = 48;
        break;
    case MiscStyle::Lair:
        w = 70, h = 70;
        break;
    default:
        w = 40, h = 50;
        break;
    }
}

} // namespace

// Registers one background per map name and one picture per map object, each with a drawing
// callback. The two sets make sure that each name is registered just once, with the first
// occurrence winning.
void AddMaps(Catalog& c, const GameData& data)
{
    std::set<std::string> written;
    std::set<std::string> miscDone;
    for (const LevelMapData& m : data.maps) {
        const int w = m.width;
        const int h = m.height;
        for (const std::string& name : {m.name, m.background}) {
            // The empty check comes first, so a map without a separate background adds nothing. If
            // the background has the same name as the map, the second insert fails and the picture
            // is registered once.
            if (name.empty() || !written.insert(name).second)
                continue;
            // The callback captures its own copy of the map, so it does not depend on the loop
            // variable or on data still being alive when it is called.
            c.Fixed("media/backgrounds/" + name, w, h, 1, [m](cairo_t* cr, int) { PaintLevel(cr, m); });
        }
        for (const MapObject& o : m.objects) {
            // Maps that share an object name share its picture, so the size, frame count and style
            // are taken from the first map that lists it.
            if (!miscDone.insert(o.name).second)
                continue;
            const MiscStyle style = StyleFor(o);
            int cw = 0;
            int ch = 0;
            MiscSize(o, style, cw, ch);
            const int frames = o.frameCount;
            // Seeding by name keeps an object's look the same whichever map introduces it.
            const uint32_t seed = HashName(o.name);
            const double fw = cw;
            const double fh = ch;
            // The lambda copies the plain values prepared above and not the object o, which is
            // only a reference into the map data.
            c.Fixed("media/misc/" + o.name, cw, ch, frames,
                    [=](cairo_t* cr, int f) { DrawMisc(cr, style, fw, fh, f, frames, seed); });
        }
    }
}

} // namespace imagegen
