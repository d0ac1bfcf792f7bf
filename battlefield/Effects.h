#pragma once

#include <cstdint>

namespace Sexy {

// A frame-animated sprite drawn with its top-left corner at (x, y). `kind` chooses a hit's
// picture; `repeats` counts the plays left of a money flash.
struct SpriteEffect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t frame = 0;
    int32_t kind = 0;
    int32_t repeats = 1;
};

// The muzzle flash of a ground tower, turned towards its aim.
struct GroundFireEffect {
    float x = 0, y = 0;
    float aimX = 0, aimY = 0;
    int32_t frame = 0;
    float angle = 0;
};

// A rising "+ points" text.
struct FloatingText {
    int32_t points = 0;
    float x = 0;
    float y = 0;
    uint32_t startTick = 0;
};

} // namespace Sexy
