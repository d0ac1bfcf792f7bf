// What the pictures depend on from the authored data: the manifest's paths, the monster and level
// tables, the orbit rectangles and the level maps. Everything has a fallback, so the generator also
// runs before the data exists.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace imagegen {

struct MapObject {
    std::string name;
    int x = 0, y = 0, cell = 0, frameCount = 1, type = 0;
    int width = 0, height = 0; // cel size the map's author placed it with
};

struct MapSpot {
    int x = 0, y = 0, facing = 0, cell = 0;
};

struct LevelMapData {
    std::string name;
    std::string background;
    bool miniGame = false;
    int width = 800, height = 600;
    std::vector<std::string> grid; // the source's characters, which tell trees from rocks and houses
    std::vector<int> road;
    std::vector<int> cells;
    std::vector<MapObject> objects;
    std::vector<MapSpot> spots;
    int dragonCell = -1, dragonX = 0, dragonY = 0;

    int Columns() const { return width / 25; }
    int Rows() const { return height / 25; }
    int Code(int column, int row) const;  // -1 outside the map
    char Char(int column, int row) const; // ' ' outside the grid
};

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct MonsterLook {
    std::string image; // image name under media/images
    bool flying = false;
    bool boss = false;
    bool dragon = false;
};

struct GameData {
    std::map<std::string, std::string> manifestPaths; // image id -> path without extension
    std::vector<MonsterLook> monsters;                // one per distinct image name
    int levelCount = 17;
    std::vector<std::string> logos;
    std::vector<AtlasRect> cloudRects;
    std::vector<AtlasRect> treeRects;
    std::vector<LevelMapData> maps;
};

// Reads what exists under the source tree's media/ folder; `errors` collects files that exist but
// cannot be read or maps the map compiler refuses, so that the build fails loudly instead of
// drawing from a half-read file.
GameData LoadGameData(const std::string& sourceDir, std::vector<std::string>& errors);

} // namespace imagegen
