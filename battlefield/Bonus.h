#pragma once

#include <cstdint>

namespace Sexy {

enum BonusKind : int32_t {
    BONUS_SPEED_UP_TOWERS = 0,
    BONUS_STRENGTH_UP_TOWERS = 1,
    BONUS_SPEED_UP_HERO = 2,
    BONUS_MONSTER_KILLER = 3,
    BONUS_TIME_STOP = 4,
    BONUS_BRAKE_MONSTERS = 5,
    BONUS_MONEY = 6,
    BONUS_POINTS = 7,
};

// Slots of Board::timedBonuses, in their saved order.
enum TimedBonusSlot : int {
    TIMED_BRAKE_MONSTERS = 0,
    TIMED_SPEED_UP_HERO = 1,
    TIMED_SPEED_UP_TOWERS = 2,
    TIMED_STRENGTH_UP_TOWERS = 3,
    TIMED_MONSTER_KILLER = 4,
    TIMED_TIME_STOP = 5,
    TIMED_BONUS_COUNT = 6,
};

// A bonus just dropped, bouncing where its monster fell; offset 0 or negative is upwards.
struct BouncingBonus {
    int32_t cell = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;
    int32_t phase = 0;
    int32_t offset = 0;
};

// A bonus lying on the map until a hero fetches it or it fades.
struct BonusDrop {
    int32_t cell = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;
    uint32_t startTick = 0;
    uint8_t visible = 1;
};

// A running bonus effect: it runs while value is above 0 (the killer and the time stop use
// it as a flag) and ends once now - startTick exceeds duration.
struct TimedBonus {
    float value = 0;
    uint32_t startTick = 0;
    uint32_t duration = 0;
};

} // namespace Sexy
