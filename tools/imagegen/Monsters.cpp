// Walk and idle strips of every monster picture named in the monster table, and the large
// pictures of the first-sight dialog.
#include "tools/imagegen/Creatures.h"
#include "tools/imagegen/FitInside.h"
#include "tools/imagegen/Subjects.h"

#include <cmath>

namespace imagegen {

namespace {

std::vector<MonsterLook> DefaultMonsters()
{
    return {{"mon_goblin"},
            {"mon_orc"},
            {"mon_wolf_fast"},
            {"mon_bat", true},
            {"mon_skeleton"},
            {"mon_slime"},
            {"mon_spider"},
            {"mon_ghost", true},
            {"mon_troll_boss", false, true},
            {"mon_dragon", true, false, true}};
}

int CelSize(const MonsterLook& m) { return m.dragon ? 70 : m.boss ? 56 : 40; }

} // namespace

void AddMonsters(Catalog& c, const GameData& data)
{
    const std::vector<MonsterLook> monsters = data.monsters.empty() ? DefaultMonsters() : data.monsters;
    for (const MonsterLook& m : monsters) {
        const CreatureLook look = LookForName(m.image, m.flying, m.boss, m.dragon);
        const int size = CelSize(m);
        const double scale = size / 40.0;
        // The game drops a walker's shadow about 17 px (in a 40 px cel) below the cel's centre, so
        // walkers stand lower in their cels than flyers, who hover over theirs.
        const double drop = look.flying ? 0.0 : 5.0;
        // Walk: five blocks of nine (up, up-left, left, down-left, down); the game mirrors the rest.
        // Walkers shrink towards their feet, flyers towards their middle, when a cel is too small.
        const double anchorY = size / 2.0 + (look.flying ? 0.0 : 13.0 * scale);
        c.Fixed("media/images/" + m.image, size, size, 45,
                FitInside(size, size, 45, size / 2.0, anchorY, [=](cairo_t* cr, int f) {
                    cairo_translate(cr, size / 2.0, size / 2.0);
                    cairo_scale(cr, scale, scale);
                    cairo_translate(cr, 0, drop);
                    DrawCreature(cr, look, (f / 9) * 45.0, (f % 9) / 9.0, false);
                }));
        c.Fixed("media/images/" + m.image + "_idle", size, size, 9,
                FitInside(size, size, 9, size / 2.0, anchorY, [=](cairo_t* cr, int f) {
                    cairo_translate(cr, size / 2.0, size / 2.0);
                    cairo_scale(cr, scale, scale);
                    cairo_translate(cr, 0, drop);
                    DrawCreature(cr, look, 180, f / 9.0, true);
                }));
        c.Fixed("media/images/presentation/" + m.image, 140, 140, 1, [=](cairo_t* cr, int) {
            cairo_pattern_t* p = cairo_pattern_create_radial(70, 60, 10, 70, 70, 72);
            cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.96, 0.82, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.75, 0.86, 0.74, 0.52, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.42, 0.26, 1);
            RoundedRect(cr, 2, 2, 136, 136, 14);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            StrokeOutline(cr, Hex(0x5A3A1A), 3);
            GroundShadow(cr, 70, 108, 34, 9, 0.45);
            const bool upright = look.body == Body::Goblin || look.body == Body::Orc || look.body == Body::Skeleton ||
                                 look.body == Body::Troll || look.body == Body::Ogre || look.body == Body::Imp;
            cairo_translate(cr, 70, look.flying ? 64 : upright ? 84 : 72);
            // Wide wings need a smaller scale to stay on the plate.
            const bool wide = look.body == Body::Dragon || look.body == Body::Crow || look.body == Body::Bat;
            const double big = wide ? 2.6 : upright ? 2.7 : look.body == Body::Wolf ? 2.3 : 3.0;
            cairo_scale(cr, big, big);
            DrawCreature(cr, look, 165, 0.25, false);
        });
    }
}

} // namespace imagegen
