#pragma once

#include <optional>

namespace mapc {

enum class MapKind { Level, MiniGame };

// What a grid character stands for. The cell code is what the game reads; the role is what
// the compiler checks (and what the background painter draws).
enum class CellRole {
    Buildable, // grass where towers may stand
    Open,      // trodden ground: walkable, never buildable
    Obstacle,  // trees, rocks, water, houses, walls
    RoadStart, // road cell 0, where monsters appear
    Road,
    RoadAimed, // road cell whose object is drawn in depth order
    RoadGap,   // monsters jump over it
    RoadEnd,   // the last road cell, at the village
    HeroHome,
    Knight,      // knight monument
    GirlStop,    // girls wander between these among the houses
    ObjectCell,  // holds a map object drawn in depth order
    Raised,      // monsters rise on a cloud over it
    MonsterArea, // mini-game only
    ChainStart,  // mini-game only
    Home,        // mini-game only: where the chain hands over
};

struct CellMeaning {
    int code;
    CellRole role;
};

// The meaning of a grid character on a map of the given kind; empty when the character is not
// part of that kind's legend.
std::optional<CellMeaning> LookUpCell(char c, MapKind kind);

bool IsRoadRole(CellRole role);

// Codes the mini-game chain cannot cross.
bool BlocksChain(int code);

} // namespace mapc
