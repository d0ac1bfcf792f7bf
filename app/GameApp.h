#pragma once

#include "framework/MemoryImage.h"
#include "framework/SexyAppBase.h"
#include "services/LevelMap.h"
#include "services/LogFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

// A "media/misc/" picture of a loaded map, found by the name its objects give.
struct MiscImageEntry {
    std::string name;
    std::unique_ptr<MemoryImage> image;
};

// The application object.
class GameApp : public SexyAppBase {
public:
    // Reads "media/maps/" + name + ".map" into the level map (or the mini-game map) and loads
    // what drawing it needs. A damaged map, background or object picture is logged, shown and
    // shuts the game down.
    void LoadLevelMap(const std::string& name, bool forMiniGame);

    // Rebuilt by every map load; a mini-game load keeps the level map's pictures, so the Board
    // still finds them afterwards.
    std::vector<MiscImageEntry> miscImageCache;
    // One per object of the level map, in its order; a mini-game load appends its own.
    std::vector<MapDecoration> mapDecorations;
    LevelMap levelMap;
    LevelMap miniGameMap;
    // [0] bugaboo, [1] knight monument, [2] dragon, [3] sun, [4] gun.
    uint8_t mapFeatureFlags[5] = {};

    LogFile log;

private:
    void ReportLoadFailure(const std::string& logText, const std::string& boxText);
};

} // namespace Sexy
