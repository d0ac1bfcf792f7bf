#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

class MemoryImage;

struct MapMarker {
    int32_t cell = 0;
    int32_t x = 0; // top-left corner, pixels
    int32_t y = 0;
    int32_t kind = 0; // bonus kind
};

struct MapObjectRecord {
    int32_t cell = 0; // drawn when the Board draws this cell
    int32_t x = 0;    // top-left corner, pixels
    int32_t y = 0;
    std::string name; // image under "media/misc/"
    int32_t frameCount = 1;
    int32_t idlePauseMax = 0; // ms; 0 or less loops without pause
    int32_t frameInterval = 0;
    int32_t repeatMax = 0;
    int32_t type = 0; // a MapObjectKind, any other value a decoration
};

struct MapSpot {
    int32_t x = 0;
    int32_t y = 0;
    int32_t facing = 0; // 0 draws the person mirrored
    int32_t jitterX = 0;
    int32_t jitterY = 0;
    int32_t cell = 0;
    uint8_t empty = 1;
};

// One animation record per map object, in the order of LevelMap::objects.
struct MapDecoration {
    int32_t currentCel = 0;
    int32_t frameCount = 0;
    int32_t idlePauseMax = 0;
    int32_t idlePause = 0;
    int32_t idleStartTick = 0;
    int32_t frameInterval = 0;
    int32_t lastFrameTick = 0;
    int32_t repeatMax = 0;
    int32_t repeatsLeft = 0;
    int32_t type = 0;
};

// A level (or mini-game) map read from its text file of white-space separated tokens.
class LevelMap {
public:
    // The tile size in pixels (the tuning constant GameApp::cellSize has the same value).
    static constexpr int kCellSize = 25;
    // The path grid has a spare column and row around the largest map.
    static constexpr int kMaxColumns = 32;
    static constexpr int kMaxRows = 24;

    LevelMap();
    ~LevelMap();
    LevelMap(const LevelMap&) = delete;
    LevelMap& operator=(const LevelMap&) = delete;

    // False, with the reason in `error`, for a missing or damaged file: then every list is
    // empty, the size 0 and the background name empty, so nothing indexes past a list.
    bool ReadFile(const std::string& path, std::string& error);

    int Columns() const { return width / kCellSize; }
    int Rows() const { return height / kCellSize; }

    std::vector<MapMarker> markers;
    int32_t dragonCell = -1; // -1: no dragon
    int32_t dragonX = 0;
    int32_t dragonY = 0;
    std::vector<MapObjectRecord> objects;
    std::vector<MapSpot> spots;
    std::unique_ptr<MemoryImage> background;
    int32_t width = 0;
    int32_t height = 0;
    std::string backgroundName;
    std::vector<int32_t> roadPath;
    std::vector<int32_t> cellTypes;  // index = row x columns + column
    std::vector<int32_t> spawnCells; // indices of the cell type 8, ascending
};

} // namespace Sexy
