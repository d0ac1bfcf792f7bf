#pragma once

#include "battlefield/GameplayTables.h"

#include <cstddef>
#include <vector>

namespace Sexy {

// The rows of the tower tables looked up by kind and level; null past a table's end.

template <typename Row> const Row* RowAt(const std::vector<Row>& rows, int level)
{
    return level >= 0 && static_cast<size_t>(level) < rows.size() ? &rows[static_cast<size_t>(level)] : nullptr;
}

// The simple, ground and air kinds share one row layout.
inline const TowerLevelRow* FindShootingRow(const TowerTables& tables, int kind, int level)
{
    switch (kind) {
    case TOWER_SIMPLE:
        return RowAt(tables.simple, level);
    case TOWER_GROUND:
        return RowAt(tables.ground, level);
    case TOWER_AIR:
        return RowAt(tables.air, level);
    default:
        return nullptr;
    }
}

inline int TowerTableRows(const TowerTables& tables, int kind)
{
    switch (kind) {
    case TOWER_SIMPLE:
        return static_cast<int>(tables.simple.size());
    case TOWER_GROUND:
        return static_cast<int>(tables.ground.size());
    case TOWER_AIR:
        return static_cast<int>(tables.air.size());
    case TOWER_AURA:
        return static_cast<int>(tables.aura.size());
    case TOWER_BRAKE:
        return static_cast<int>(tables.brake.size());
    default:
        return 0;
    }
}

// How many levels of a kind a level offers (levels.csv columns 16 to 20).
inline int OfferedTowerLevels(const LevelRecord& level, int kind)
{
    switch (kind) {
    case TOWER_SIMPLE:
        return level.simpleLevels;
    case TOWER_GROUND:
        return level.groundLevels;
    case TOWER_AIR:
        return level.airLevels;
    case TOWER_AURA:
        return level.auraLevels;
    case TOWER_BRAKE:
        return level.brakeLevels;
    default:
        return 0;
    }
}

// What a row gives a tower before any aura: range, fire interval, damage and splash damage
// (a brake row has no splash damage).
struct TowerBaseValues {
    bool found = false;
    int range = 0;
    int fireInterval = 0;
    int damage = 0;
    int splashDamage = 0;
};

inline TowerBaseValues FindBaseValues(const TowerTables& tables, int kind, int level)
{
    if (const TowerLevelRow* row = FindShootingRow(tables, kind, level))
        return {true, row->range, row->fireInterval, row->damage, row->splashDamage};
    if (kind == TOWER_BRAKE)
        if (const BrakeLevelRow* row = RowAt(tables.brake, level))
            return {true, row->range, row->fireInterval, row->damage, 0};
    return {};
}

inline int FindTowerPrice(const TowerTables& tables, int kind, int level)
{
    if (const TowerLevelRow* row = FindShootingRow(tables, kind, level))
        return row->price;
    if (kind == TOWER_AURA)
        if (const AuraLevelRow* row = RowAt(tables.aura, level))
            return row->price;
    if (kind == TOWER_BRAKE)
        if (const BrakeLevelRow* row = RowAt(tables.brake, level))
            return row->price;
    return 0;
}

} // namespace Sexy
