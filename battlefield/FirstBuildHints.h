#pragma once

#include "battlefield/GameplayTables.h"

namespace Sexy {

// The first-time hint that explains a tower kind: due when the kind is first offered or placed.
struct FirstBuildHint {
    int hint;
    const char* textId;
};

inline FirstBuildHint FirstBuildHintOf(int kind)
{
    switch (kind) {
    case TOWER_SIMPLE:
        return {13, "HELP_FIRST_BUILD_SIMPLE_TOWER"};
    case TOWER_GROUND:
        return {14, "HELP_FIRST_BUILD_GROUND_TOWER"};
    case TOWER_AIR:
        return {7, "HELP_FIRST_BUILD_AIR_TOWER"};
    case TOWER_AURA:
        return {8, "HELP_FIRST_BUILD_AURA_TOWER"};
    default:
        return {9, "HELP_FIRST_BUILD_BRAKE_TOWER"};
    }
}

} // namespace Sexy
