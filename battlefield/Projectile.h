#pragma once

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
    float startX = 0, startY = 0;
    float endX = 0, endY = 0;
    float x = 0, y = 0;
    float travelled = 1.0f;
    float segmentLength = 0;
    float reservedC = 0;
    float dx = 0, dy = 0;
    int32_t reservedD = 0;
    std::vector<int32_t> path;
    EmitterHandle emitter; // bubbles of a brake shot
};

} // namespace Sexy
