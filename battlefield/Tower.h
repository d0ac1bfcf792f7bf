#pragma once

#include <cstdint>

namespace Sexy {

// A tower on its 2 x 2 site.
struct Tower {
    int32_t target = -1; // index in Board::monsters, -1 = none
    int32_t kind = 0;    // TowerKind
    uint32_t lastShotTick = 0;
    int32_t cell = 0; // top-left cell of the site
    int32_t fireInterval = 0;
    int32_t range = 0;
    int32_t damage = 0;
    int32_t splashDamage = 0;
    int32_t level = 0;
    uint8_t active = 0;
    uint8_t workStarted = 0;
    uint8_t underConstruction = 0;
    uint8_t upgradeOrdered = 0;
    int32_t workStartTick = 0; // 0 = no timer runs
    int32_t workElapsed = 0;   // ms of work done
    int32_t smokeFrame = 0;
    int32_t animFrame = 0;
    uint8_t animating = 0;
    uint8_t auraBoosted = 0;
    int32_t reservedA = 0; // kept and saved, no other use
    int32_t auraFrame = 0;
    int32_t reservedB = 0; // kept and saved, no other use
};

} // namespace Sexy
