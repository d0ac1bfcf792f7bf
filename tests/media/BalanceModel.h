#pragma once

// A deliberately pessimistic model of one level, to show that the tables and the map leave room
// to win: towers of the three shooting kinds are bought greedily on the sites that see most road,
// and upgraded where that buys most damage; no splash, chains, auras, slows, bonuses, features or
// arriving villagers help, and every tower fires at once at the monster furthest along.

#include <string>
#include <vector>

#include "tools/mapc/CompiledMap.h"

namespace media_test {

struct TowerLevel {
    int price, damage, range, intervalMs;
};

struct ModelMonster {
    std::string name;
    bool flying;
    int life, reward, speed, villageDamage;
};

struct ModelWave {
    int money;
    std::vector<ModelMonster> monsters; // in release order
};

struct ModelLevel {
    mapc::CompiledMap map;
    int startMoney, health, releaseMs;
    std::vector<ModelWave> waves;
    // Simple, ground (walkers only) and air (flyers only), each cut to the level's availability.
    std::vector<TowerLevel> kinds[3];
};

struct ModelResult {
    int healthLeft;
    int towersBuilt;
    int upgrades;
    int leaked;
    int wavesPlayed;
};

ModelResult PlayLevel(const ModelLevel& level);

} // namespace media_test
