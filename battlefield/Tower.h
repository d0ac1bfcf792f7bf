#pragma once

#include <cstdint>
#include <vector>

namespace Sexy {

// What one aura tower added to one tower's values, so that exactly this is taken back.
struct AuraBoost {
    int32_t auraCell = 0; // the aura tower's site
    int32_t damage = 0;
    int32_t intervalCut = 0;
    int32_t range = 0;
    int32_t splashDamage = 0;
};

// A tower on its 2 x 2 site.
struct Tower {
    int32_t target = -1; // index in Board::monsters, -1 = none
    int32_t kind = 0;    // TowerKind
    uint32_t lastShotTick = 0;
    int32_t cell = 0;         // top-left cell of the site
    int32_t fireInterval = 0; // ms
    int32_t range = 0;        // pixels
    int32_t damage = 0;
    int32_t splashDamage = 0;
    int32_t level = 0;             // upgrade level, 0 = first; the row of its kind's table
    uint8_t active = 0;            // the last construction or upgrade is complete
    uint8_t workStarted = 0;       // the designated builder reached the site
    uint8_t underConstruction = 0; // the first construction runs
    uint8_t upgradeOrdered = 0;    // waiting or running
    int32_t workStartTick = 0;     // 0 = no timer runs
    int32_t workElapsed = 0;       // ms of work done
    int32_t smokeFrame = 0;
    int32_t animFrame = 0;
    uint8_t animating = 0;
    uint8_t auraBoosted = 0;
    int32_t reservedA = 0; // kept and saved, no other use
    int32_t auraFrame = 0;
    int32_t reservedB = 0; // kept and saved, no other use
    std::vector<AuraBoost> auraBoosts;
};

} // namespace Sexy
