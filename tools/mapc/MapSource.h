#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "tools/mapc/Diagnostic.h"
#include "tools/mapc/Legend.h"

namespace mapc {

// A map as its author writes it: the grid of characters and the lines that place things on it.
// Every element remembers its source line for the messages.
struct SourceObject {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int column = 0, row = 0;
    int frameCount = 1, idlePauseMax = 0, frameInterval = 100, repeatMax = 0;
    int type = 0;
    int line = 0;
};

struct SourceSpot {
    int x = 0, y = 0, facing = 0;
    int line = 0;
};

struct SourceMarker {
    int column = 0, row = 0, kind = 0;
    int line = 0;
};

struct SourceDragon {
    int x = 0, y = 0;
    int line = 0;
};

// Fixed points a scripted level relies on, checked like the rest of the map.
struct Requirement {
    enum class Kind { RoadCell, Site };
    Kind kind = Kind::RoadCell;
    int a = 0, b = 0; // road: column and row; site: the clicked point
    int range = 0;    // site: the road must pass within this many pixels of the site's centre
    int line = 0;
};

struct MapSource {
    std::string file;
    std::string name; // the file name without folder and extension; also the background's name
    MapKind kind = MapKind::Level;
    std::vector<std::string> grid;
    int gridLine = 0; // source line of the grid's first row
    std::vector<SourceObject> objects;
    std::vector<SourceSpot> spots;
    std::vector<SourceMarker> markers;
    std::optional<SourceDragon> dragon;
    std::vector<Requirement> requirements;
};

// Object type words of the source and their codes in the map file.
std::optional<int> ObjectTypeCode(const std::string& word);

// Reads the source text; syntax errors are appended to `errors`. Returns false when any was found.
bool ParseMapSource(std::istream& in, const std::string& file, MapSource& out, Diagnostics& errors);

} // namespace mapc
