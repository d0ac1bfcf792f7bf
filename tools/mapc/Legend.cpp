/*
 * Translates grid characters into a cell code and a role, and answers simple questions about both.
 * Characters shared by both map kinds are looked up first, then those of the given kind; an
 * unknown one gives an empty result that the caller must handle.
 */
#include "tools/mapc/Legend.h"

#include "services/MapCodes.h"

namespace mapc {

std::optional<CellMeaning> LookUpCell(char c, MapKind kind)
{
    switch (c) {
    case '.':
        return CellMeaning{Sexy::CELL_FREE, CellRole::Buildable};
    case ':':
        return CellMeaning{Sexy::CELL_TRODDEN, CellRole::Open};
    // These five differ only as characters; code and role are the same for all of them.
    case 'T':
    case 'R':
    case 'W':
    case 'H':
    case 'X':
        return CellMeaning{Sexy::CELL_OBSTACLE, CellRole::Obstacle};
    case 'o':
        return CellMeaning{Sexy::CELL_OBJECT, CellRole::ObjectCell};
    default:
        break;
    }
    if (kind == MapKind::Level) {
        switch (c) {
        case 'S':
            // Start, plain road and end share their code with the trodden ground of ':', so only
            // the role tells them apart.
            return CellMeaning{Sexy::CELL_TRODDEN, CellRole::RoadStart};
        case '#':
            return CellMeaning{Sexy::CELL_TRODDEN, CellRole::Road};
        case 'J':
            return CellMeaning{Sexy::CELL_ROAD_AIMED, CellRole::RoadAimed};
        case '~':
            return CellMeaning{Sexy::CELL_ROAD_GAP, CellRole::RoadGap};
        case 'E':
            return CellMeaning{Sexy::CELL_TRODDEN, CellRole::RoadEnd};
        case 'h':
            return CellMeaning{Sexy::CELL_HOME, CellRole::HeroHome};
        case 'K':
            return CellMeaning{Sexy::CELL_KNIGHT_MONUMENT, CellRole::Knight};
        case 'g':
            return CellMeaning{Sexy::CELL_SPAWN, CellRole::GirlStop};
        case 'r':
            return CellMeaning{Sexy::CELL_RAISED, CellRole::Raised};
        default:
            return std::nullopt;
        }
    }
    switch (c) {
    case 'm':
        return CellMeaning{Sexy::CELL_SPAWN, CellRole::MonsterArea};
    case 's':
        return CellMeaning{Sexy::CELL_HOME, CellRole::ChainStart};
    // The same code as 'K' on level maps, but with another role, so checks must not infer the role
    // from the code.
    case 'k':
        return CellMeaning{Sexy::CELL_KNIGHT_MONUMENT, CellRole::Home};
    default:
        return std::nullopt;
    }
}

bool IsRoadRole(CellRole role)
{
    return role == CellRole::RoadStart || role == CellRole::Road || role == CellRole::RoadAimed ||
           role == CellRole::RoadGap || role == CellRole::RoadEnd;
}

// Takes the code, not the role, so buildable grass does not block the chain.
bool BlocksChain(int code) { return code == Sexy::CELL_OBSTACLE || code == Sexy::CELL_OBJECT; }

} // namespace mapc
