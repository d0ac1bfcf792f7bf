/*
 * Writes a compiled map as text in a fixed order of sections. Each list is preceded by its length,
 * so a reader knows how many entries follow.
 */
#include "tools/mapc/CompiledMap.h"

#include <sstream>

namespace mapc {

std::string WriteMapText(const CompiledMap& map, int columns)
{
    std::ostringstream out;
    out << map.width << ' ' << map.height << '\n' << map.background << '\n';
    out << map.road.size();
    for (int cell : map.road)
        out << ' ' << cell;
    out << '\n' << map.cells.size() << '\n';
    for (size_t i = 0; i < map.cells.size(); ++i) {
        // Breaks the line after each full row: with 32 columns, index 31 ends the first one. The
        // divisor columns must not be 0.
        out << map.cells[i] << ((i + 1) % columns == 0 ? '\n' : ' ');
    }
    out << map.objects.size() << '\n';
    for (const auto& o : map.objects) {
        out << o.name << ' ' << o.x << ' ' << o.y << ' ' << o.cell << ' ' << o.frameCount << ' ' << o.idlePauseMax
            << ' ' << o.frameInterval << ' ' << o.repeatMax << ' ' << o.type << '\n';
    }
    out << map.spots.size() << '\n';
    for (const auto& s : map.spots)
        out << s.x << ' ' << s.y << ' ' << s.facing << ' ' << s.cell << '\n';
    out << map.markers.size() << '\n';
    for (const auto& m : map.markers)
        out << m.cell << ' ' << m.x << ' ' << m.y << ' ' << m.kind << '\n';
    // The dragon has no count before it; without one the text simply ends after the markers.
    if (map.dragon)
        out << map.dragon->cell << ' ' << map.dragon->x << ' ' << map.dragon->y << '\n';
    return out.str();
}

} // namespace mapc
