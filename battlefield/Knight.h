#pragma once

#include "battlefield/CurveWalk.h"

#include <cstdint>

namespace Sexy {

// The knight summoned from his monument, walking the road backwards from the village.
struct Knight {
    int32_t spare = 0;
    uint8_t onRaisedCell = 0;
    int32_t lift = 0; // px, 0..30
    int32_t frame = 0;
    uint32_t frameTick = 0;
    int32_t roadIndex = -1; // -1 = no knight out
    CurveWalk walk;
    int32_t spareAfterWalk = 0;
};

} // namespace Sexy
