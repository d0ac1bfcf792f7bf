#pragma once

#include "battlefield/CurveWalk.h"
#include "services/ParticleManager.h"

#include <cstdint>
#include <vector>

namespace Sexy {

// A shot in flight from a tower (kind 6: the gun feature) to its target monster.
struct Projectile {
    uint8_t chained = 0;
    int32_t kind = 0;
    int32_t target = 0; // index in Board::monsters
    int32_t sourceCell = 0;
    int32_t layerCell = 0;
    int32_t segment = 0;
    CurveWalk walk = {.straightDistance = 1.0f};
    float reservedC = 0;
    int32_t reservedD = 0;
    std::vector<int32_t> path;
    EmitterHandle emitter; // bubbles of a brake shot
};

} // namespace Sexy
