#pragma once

#include <cstdint>

namespace Sexy {

// The codes of a level map's cells (LevelMap::cellTypes), as the map files hold them and as the
// Board changes them while a level runs.
enum MapCellCode : int32_t {
    CELL_FREE = 0,          // buildable ground
    CELL_OBSTACLE = 1,      // trees, rocks, water, houses
    CELL_SITE_TOP_LEFT = 2, // the four cells of a placed tower's 2 x 2 site
    CELL_TRODDEN = 3,       // road and trodden ground: walkable, never buildable
    CELL_HOME_FREE = 5,     // a hero home on free ground (free once the level starts)
    CELL_OBJECT = 6,        // holds a map object drawn in depth order
    CELL_SITE_TOP_RIGHT = 7,
    CELL_SPAWN = 8, // girls' stops; the mini-game's monster area
    CELL_SITE_BOTTOM_LEFT = 9,
    CELL_SITE_BOTTOM_RIGHT = 10,
    CELL_FORMER_HOME = 11,     // a code-16 home once the level starts
    CELL_RAISED = 13,          // monsters rise on a cloud over it
    CELL_ROAD_AIMED = 14,      // road cell a monster faces at its centre; its object drawn in depth order
    CELL_ROAD_GAP = 15,        // road cell that monsters jump over
    CELL_HOME = 16,            // a hero home; the mini-game chain's start
    CELL_KNIGHT_MONUMENT = 18, // the knight's monument; the mini-game's home
};

// The kinds of map objects that are features; every other kind is a decoration.
enum MapObjectKind : int32_t {
    OBJECT_BUGABOO = 19,
    OBJECT_GUN = 20,
    OBJECT_SUN = 21,
    OBJECT_DRAGON_LAIR = 22,
};

// The marks of the Board's per-cell layer grids: what stands in a cell this update.
enum DrawLayerCode : int32_t {
    LAYER_MONSTER = 3,
    LAYER_PROJECTILE = 4,
    LAYER_HERO = 5, // also a girl, in the girls' own grid
    LAYER_KNIGHT = 12,
    LAYER_VILLAGER = 17,
};

// The map's features, indexing GameApp::mapFeatureFlags.
enum MapFeature : int32_t {
    FEATURE_BUGABOO = 0,
    FEATURE_KNIGHT = 1,
    FEATURE_DRAGON = 2,
    FEATURE_SUN = 3,
    FEATURE_GUN = 4,
    FEATURE_COUNT = 5,
};

// Cells the builder heroes' path search never enters (a tower site's top-left cell too, when
// the search asks for it).
constexpr bool BlocksHeroes(int32_t code)
{
    return code == CELL_OBSTACLE || code == CELL_OBJECT || code == CELL_RAISED || code == CELL_KNIGHT_MONUMENT;
}

// Cells the village girls' path search never enters.
constexpr bool BlocksGirls(int32_t code) { return code == CELL_OBSTACLE || code == CELL_KNIGHT_MONUMENT; }

} // namespace Sexy
