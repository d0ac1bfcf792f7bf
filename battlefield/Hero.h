#pragma once

#include "battlefield/CurveWalk.h"

#include <cstdint>
#include <vector>

namespace Sexy {

struct HeroTrailPoint {
    float x = 0;
    float y = 0;
};

// A builder hero; one per home cell of the map.
struct Hero {
    uint8_t temporary = 0;
    uint8_t freezeX = 0;
    uint8_t freezeY = 0;
    int32_t spare[4] = {};
    int32_t currentCell = -1; // -1: inside its home
    int32_t homeCell = 0;
    int32_t carriedBonus = -1;
    int32_t walkFrame = 0;
    int32_t drawFrame = 0;
    uint8_t mirrored = 0;
    int32_t segment = 0;
    CurveWalk walk;
    std::vector<HeroTrailPoint> trail;
    float spareFloat = 0;
    std::vector<int32_t> path;

    // Clears every scalar but homeCell.
    void Init();
};

// A queued order for the builder heroes.
struct HeroJob {
    int32_t target = 0;
    int32_t kind = 0;
    int32_t argA = 0;
    int32_t argB = 0;
};

} // namespace Sexy
