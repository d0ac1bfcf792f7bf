#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Sexy {

enum TowerKind : int32_t {
    TOWER_SIMPLE = 1,
    TOWER_GROUND = 2,
    TOWER_AIR = 3,
    TOWER_AURA = 4,
    TOWER_BRAKE = 5,
};

// One count of one monster type in a pack ("packs.csv" column 2).
struct PackEntry {
    int32_t count = 0;
    std::string monsterType; // key of GameApp::monsterTypes
};

// One row of "packs.csv": the monsters of one wave and the money spread over their kills.
struct MonsterPack {
    int32_t money = 0;
    std::vector<PackEntry> entries;
};

// One row of "bonus.csv"; the row index is the BonusKind.
struct BonusRow {
    std::string name;
    int32_t valuePercent = 0;
    int32_t durationMs = 0;
    int32_t dropChance = 0;
};

// One row of "levels.csv", columns 0 to 22 in order.
struct LevelRecord;

// A level whose map name holds "minigame" is played as the mini-game.
bool IsMiniGameLevel(const LevelRecord* level);

struct LevelRecord {
    std::string name;                    // 0: map name
    std::string titleId;                 // 1
    std::string sequenceName;            // 2: key of Board::packSequences
    int32_t firstWaveDelay = 0;          // 3
    int32_t releaseInterval = 0;         // 4
    int32_t wavePause = 0;               // 5
    int32_t startMoney = 0;              // 6
    int32_t startHealth = 0;             // 7
    int32_t villagersPerGroup = 0;       // 8
    float villagerSpeed = 0.0f;          // 9
    int32_t groupHaltDelay = 0;          // 10
    int32_t firstGroupDelay = 0;         // 11
    int32_t villagerReleaseInterval = 0; // 12
    int32_t shortDelay = 0;              // 13
    std::vector<int32_t> villagerWaves;  // 14: 0-based wave indices
    int32_t healthPerPerson = 0;         // 15
    int32_t simpleLevels = 0;            // 16
    int32_t groundLevels = 0;            // 17
    int32_t airLevels = 0;               // 18
    int32_t brakeLevels = 0;             // 19
    int32_t auraLevels = 0;              // 20
    std::string bonusNames;              // 21
    float dropMultiplier = 0.0f;         // 22
};

// Upgrade level rows of "towers_simple.csv", "towers_ground.csv" and "towers_fly.csv".
struct TowerLevelRow {
    int32_t price = 0;
    int32_t column2 = 0;
    int32_t damage = 0;
    int32_t range = 0;
    int32_t splashDamage = 0;
    int32_t splashRadius = 0;
    int32_t projectileSpeed = 0;
    int32_t fireInterval = 0;
};

struct AuraLevelRow {
    int32_t price = 0;
    int32_t column2 = 0;
    int32_t damage = 0;
    int32_t radius = 0;
    int32_t fireInterval = 0;
    int32_t damageBoostPercent = 0;
    int32_t intervalCutPercent = 0;
    int32_t rangeBoostPercent = 0;
    int32_t splashBoostPercent = 0;
};

struct BrakeLevelRow {
    int32_t price = 0;
    int32_t column2 = 0;
    int32_t damage = 0;
    int32_t range = 0;
    int32_t projectileSpeed = 0;
    int32_t fireInterval = 0;
    int32_t slowPercent = 0;
    int32_t slowDurationMs = 0;
    int32_t areaSlowRadius = 0;
    int32_t areaSlowPercent = 0;
    int32_t areaSlowDurationMs = 0;
};

// The upgrade levels of the five tower kinds; row n is upgrade level n.
struct TowerTables {
    std::vector<TowerLevelRow> simple;
    std::vector<TowerLevelRow> ground;
    std::vector<TowerLevelRow> air;
    std::vector<AuraLevelRow> aura;
    std::vector<BrakeLevelRow> brake;
};

using PackSequenceTable = std::map<std::string, std::vector<std::string>>;
using MonsterPackTable = std::map<std::string, MonsterPack>;

void DestroyMonsterPackTable(MonsterPackTable& table);
void DestroyPackSequenceTable(PackSequenceTable& table);

} // namespace Sexy
