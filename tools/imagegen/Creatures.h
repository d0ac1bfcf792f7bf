// The monster bodies: each draws one cel of a creature centred on (0, 0) of a 40-unit box,
// facing as in the walk strips (0 up, 90 left, 180 down), at a phase of its cycle.
#pragma once

#include "tools/imagegen/Paint.h"

#include <string>

namespace imagegen {

enum class Body {
    Goblin,
    Orc,
    Skeleton,
    Troll,
    Ogre,
    Imp,
    Wolf,
    Bat,
    Crow,
    Ghost,
    Slime,
    Spider,
    Wyvern,
    Wyrm,
    Dragon
};

struct CreatureLook {
    Body body = Body::Goblin;
    Rgb main = Hex(0x5FA83A);
    Rgb accent = Hex(0x8A5A2A);
    bool flying = false;
};

// Chooses a body and colours from an image name ("mon_wolf_fast", "bat", ...); unknown names get a
// stable look of their own from a hash of the name.
CreatureLook LookForName(const std::string& image, bool flying, bool boss, bool dragon);

// idle: the resting animation (breathing, hovering) instead of the walk.
void DrawCreature(cairo_t* cr, const CreatureLook& look, double facing, double phase, bool idle);

} // namespace imagegen
