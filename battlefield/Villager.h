#pragma once

#include "battlefield/CurveWalk.h"

#include <cstdint>
#include <vector>

namespace Sexy {

// A villager walking the road to the village.
struct Villager {
    int32_t spare = 0;
    uint8_t inCloud = 0;
    int32_t cloudCounter = 0;
    int32_t frame = 0;
    uint32_t lastFrameTick = 0;
    int32_t roadIndex = -1;
    CurveWalk walk;
    uint8_t helpDone = 0;
};

// Where a road villager stands this update; entry i belongs to villager i.
struct VillagerDrawRecord {
    int32_t cell = -1;
    float x = 0;
    float y = 0;
    int32_t frame = 0;
    uint8_t mirrored = 0;
};

struct GirlWaypoint {
    int32_t cell = 0;
    uint8_t stop = 0;
    int32_t waitMs = 0;
    uint32_t stopStartTick = 0;
};

// A village person walking among the houses.
struct Girl {
    int32_t state = 0;
    uint8_t wanderer = 0;
    int32_t cell = 0;
    int32_t frame = 0;
    int32_t displayFrame = 0;
    uint8_t mirrored = 0;
    int32_t waypointIndex = 0;
    CurveWalk walk = {.straightDistance = 1.0f};
    float spare = 0;
    std::vector<GirlWaypoint> path;
};

// The soul of a lost villager, rising from where it fell.
struct Angel {
    int32_t x = 0;
    int32_t y = 0;
    int32_t frame = 0;
};

} // namespace Sexy
