#pragma once

#include "battlefield/Monster.h"

#include <cstdint>
#include <string>

namespace Sexy {

enum DragonState : int32_t { DRAGON_RESTING = 0, DRAGON_HUNTING = 1, DRAGON_ROUND_TRIP = 2, DRAGON_FLYING_HOME = 3 };

// The dragon of a map with a lair: a monster record of its own type that hunts the others.
struct Dragon : Monster {
    int32_t huntTarget = -1; // serial of the hunted monster
    int32_t dragonState = DRAGON_RESTING;
    uint32_t mealTick = 0; // 0 = no meal; the dragon rests 60 s after one
    int32_t mealDamage = 0;
    std::string mealType; // empty = nothing carried
};

} // namespace Sexy
