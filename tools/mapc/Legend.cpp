#include "tools/mapc/Legend.h"

namespace mapc {

std::optional<CellMeaning> LookUpCell(char c, MapKind kind)
{
    switch (c) {
    case '.':
        return CellMeaning{0, CellRole::Buildable};
    case ':':
        return CellMeaning{3, CellRole::Open};
    case 'T':
    case 'R':
    case 'W':
    case 'H':
    case 'X':
        return CellMeaning{1, CellRole::Obstacle};
    case 'o':
        return CellMeaning{6, CellRole::ObjectCell};
    default:
        break;
    }
    if (kind == MapKind::Level) {
        switch (c) {
        case 'S':
            return CellMeaning{3, CellRole::RoadStart};
        case '#':
            return CellMeaning{3, CellRole::Road};
        case 'J':
            return CellMeaning{14, CellRole::RoadAimed};
        case '~':
            return CellMeaning{15, CellRole::RoadGap};
        case 'E':
            return CellMeaning{3, CellRole::RoadEnd};
        case 'h':
            return CellMeaning{16, CellRole::HeroHome};
        case 'K':
            return CellMeaning{18, CellRole::Knight};
        case 'g':
            return CellMeaning{8, CellRole::GirlStop};
        case 'r':
            return CellMeaning{13, CellRole::Raised};
        default:
            return std::nullopt;
        }
    }
    switch (c) {
    case 'm':
        return CellMeaning{8, CellRole::MonsterArea};
    case 's':
        return CellMeaning{16, CellRole::ChainStart};
    case 'k':
        return CellMeaning{18, CellRole::Home};
    default:
        return std::nullopt;
    }
}

bool IsRoadRole(CellRole role)
{
    return role == CellRole::RoadStart || role == CellRole::Road || role == CellRole::RoadAimed ||
           role == CellRole::RoadGap || role == CellRole::RoadEnd;
}

bool BlocksHeroes(int code) { return code == 1 || code == 6 || code == 13 || code == 18; }

bool BlocksChain(int code) { return code == 1 || code == 6; }

} // namespace mapc
