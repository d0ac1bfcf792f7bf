#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mapc {

// The map as the game reads it from "media/maps/<name>.map".
struct CompiledMap {
    struct Object {
        std::string name;
        int x, y, cell, frameCount, idlePauseMax, frameInterval, repeatMax, type;
    };
    struct Spot {
        int x, y, facing, cell;
    };
    struct Marker {
        int cell, x, y, kind;
    };
    struct Dragon {
        int cell, x, y;
    };

    int width = 0, height = 0;
    std::string background;
    std::vector<int> road;
    std::vector<int> cells;
    std::vector<Object> objects;
    std::vector<Spot> spots;
    std::vector<Marker> markers;
    std::optional<Dragon> dragon;
};

// The whitespace-separated token form of the map file, one section per line group.
std::string WriteMapText(const CompiledMap& map, int columns);

} // namespace mapc
