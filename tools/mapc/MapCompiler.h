#pragma once

#include "tools/mapc/CompiledMap.h"
#include "tools/mapc/Diagnostic.h"
#include "tools/mapc/MapSource.h"

namespace mapc {

constexpr int kCellSize = 25;
constexpr int kMaxColumns = 32;
constexpr int kMaxRows = 24;

// Turns a parsed source into the game's map and checks that a level can be played on it: the road
// runs from its start at the map's edge to the village, every build site is a 2 x 2 block the
// builder heroes can reach, objects stand on cells that draw them, and so on. Every fault found is
// appended to `errors`; returns false when there was any.
bool CompileMap(const MapSource& source, CompiledMap& out, Diagnostics& errors);

} // namespace mapc
