#pragma once

#include "battlefield/CurveWalk.h"
#include "services/ParticleManager.h"

#include <cstdint>
#include <vector>

namespace Sexy {

class Board;
struct MonsterType;

// A monster of the battlefield (also the dragon's record and the mini-game's roaming monsters).
struct Monster {
    int32_t serial = 0;
    uint32_t holdTick = 0;
    uint8_t doomed = 0;
    uint8_t struckMark = 0;
    uint8_t onRaisedCell = 0;
    int32_t lift = 0;
    int32_t frame = 0;
    uint32_t animTick = 0;
    int32_t roadIndex = -1; // -1: waiting to be released
    int32_t cellA = 0;
    int32_t cellB = 0;
    std::vector<int32_t> cellList;
    CurveWalk walk;
    int32_t damage = 0;
    int32_t startLife = 0;
    int32_t life = 0;
    float speedFactor = 1.0f;
    uint32_t slowEndTick = 0;
    int32_t slowValue = 0;
    const MonsterType* monsterType = nullptr; // an entry of GameApp::monsterTypes
    EmitterHandle sleepEmitter;
    EmitterHandle brakeEmitter; // the slowed monsters' sleep sign while brake monsters runs

    // Fills the record for monsterType; false when there is none or its life is not usable.
    // `fastCounter` is shared by the monsters of one wave.
    bool Init(Board& board, int& fastCounter);
    void CopyFrom(const Monster& other) { *this = other; }
};

// Where a monster on the road stands this update; entry i belongs to monster i.
struct MonsterPosition {
    int32_t cell = 0;
    float x = 0;
    float y = 0;
    int32_t cel = 0;
    uint8_t mirrored = 0;
};

} // namespace Sexy
