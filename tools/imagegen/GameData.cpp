#include "tools/imagegen/GameData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace imagegen {

int LevelMapData::Code(int column, int row) const
{
    if (column < 0 || row < 0 || column >= Columns() || row >= Rows())
        return -1;
    const size_t index = size_t(row) * size_t(Columns()) + size_t(column);
    return index < cells.size() ? cells[index] : -1;
}

namespace {

bool ReadText(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

std::vector<std::vector<std::string>> ReadTable(const fs::path& path)
{
    std::vector<std::vector<std::string>> rows;
    std::string text;
    if (!ReadText(path, text))
        return rows;
    std::istringstream lines(text);
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream parts(line);
        while (std::getline(parts, cell, ';'))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

std::string StripExtension(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path;
}

void ReadManifest(const fs::path& path, GameData& data, std::vector<std::string>& errors)
{
    if (!fs::exists(path))
        return;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        errors.push_back(path.string() + ": " + result.description());
        return;
    }
    for (pugi::xml_node group : doc.child("ResourceManifest").children("Resources")) {
        std::string prefix;
        std::string base;
        for (pugi::xml_node node : group.children()) {
            const std::string kind = node.name();
            if (kind == "SetDefaults") {
                prefix = node.attribute("idprefix").as_string();
                base = node.attribute("path").as_string();
            } else if (kind == "Image") {
                std::string p = node.attribute("path").as_string();
                if (!base.empty())
                    p = base + "/" + p;
                data.manifestPaths[prefix + node.attribute("id").as_string()] = StripExtension(p);
            }
        }
    }
}

int ToInt(const std::string& s)
{
    try {
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}

void ReadMonsters(const fs::path& path, GameData& data)
{
    const auto rows = ReadTable(path);
    for (const auto& row : rows) {
        if (row.size() < 6 || row[1].empty())
            continue;
        const std::string& type = row[0];
        const std::string& image = row[1];
        auto it = std::find_if(data.monsters.begin(), data.monsters.end(),
                               [&](const MonsterLook& m) { return m.image == image; });
        if (it == data.monsters.end()) {
            data.monsters.push_back({image});
            it = data.monsters.end() - 1;
        }
        it->flying = it->flying || row[5] == "fly";
        it->boss = it->boss || type.find("boss") != std::string::npos || image.find("boss") != std::string::npos;
        it->dragon = it->dragon || type == "m9f";
    }
}

void ReadRects(const fs::path& path, std::vector<AtlasRect>& rects)
{
    for (const auto& row : ReadTable(path))
        if (row.size() >= 5)
            rects.push_back({ToInt(row[1]), ToInt(row[2]), ToInt(row[3]), ToInt(row[4])});
}

}  // namespace

bool ParseCompiledMap(const std::string& text, LevelMapData& map, std::string& error)
{
    std::istringstream in(text);
    auto count = [&](const char* what, size_t limit, size_t& n) {
        long long v = -1;
        if (!(in >> v) || v < 0 || size_t(v) > limit) {
            error = std::string("bad ") + what + " count";
            return false;
        }
        n = size_t(v);
        return true;
    };
    if (!(in >> map.width >> map.height >> map.background) || map.width <= 0 || map.height <= 0 || map.width > 800 ||
        map.height > 600 || map.width % 25 || map.height % 25) {
        error = "bad size or background";
        return false;
    }
    const size_t cellCount = size_t(map.Columns() * map.Rows());
    size_t n = 0;
    if (!count("road", cellCount, n))
        return false;
    map.road.resize(n);
    for (int& c : map.road)
        if (!(in >> c) || c < 0 || size_t(c) >= cellCount) {
            error = "bad road cell";
            return false;
        }
    if (!count("cell", cellCount, n) || n != cellCount) {
        error = "cell count does not match the size";
        return false;
    }
    map.cells.resize(n);
    for (int& c : map.cells)
        if (!(in >> c)) {
            error = "bad cell code";
            return false;
        }
    if (!count("object", 10000, n))
        return false;
    map.objects.resize(n);
    for (MapObject& o : map.objects)
        if (!(in >> o.name >> o.x >> o.y >> o.cell >> o.frameCount >> o.idlePauseMax >> o.frameInterval >>
              o.repeatMax >> o.type) ||
            o.frameCount < 1 || o.frameCount > 64) {
            error = "bad object record";
            return false;
        }
    if (!count("spot", 10000, n))
        return false;
    map.spots.resize(n);
    for (MapSpot& s : map.spots)
        if (!(in >> s.x >> s.y >> s.facing >> s.cell)) {
            error = "bad spot record";
            return false;
        }
    if (!count("marker", 10000, n))
        return false;
    for (size_t i = 0; i < n; ++i) {
        int v[4];
        if (!(in >> v[0] >> v[1] >> v[2] >> v[3])) {
            error = "bad marker record";
            return false;
        }
    }
    int cell = 0, x = 0, y = 0;
    if (in >> cell >> x >> y) {
        map.dragonCell = cell;
        map.dragonX = x;
        map.dragonY = y;
    }
    return true;
}

GameData LoadGameData(const std::string& sourceDir, std::vector<std::string>& errors)
{
    GameData data;
    const fs::path media = fs::path(sourceDir) / "media";
    const fs::path props = media / "properties";
    ReadManifest(props / "resources.xml", data, errors);
    ReadMonsters(props / "monsters.csv", data);
    const auto levels = ReadTable(props / "levels.csv");
    if (!levels.empty())
        data.levelCount = int(levels.size());
    for (const auto& row : ReadTable(props / "logos.csv"))
        if (!row.empty() && !row[0].empty())
            data.logos.push_back(row[0]);
    ReadRects(props / "clouds_images.csv", data.cloudRects);
    ReadRects(props / "trees_images.csv", data.treeRects);

    const fs::path maps = media / "maps";
    if (fs::is_directory(maps)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(maps))
            if (entry.path().extension() == ".map")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string text;
            LevelMapData map;
            map.name = file.stem().string();
            std::string error;
            if (!ReadText(file, text) || !ParseCompiledMap(text, map, error))
                errors.push_back(file.string() + ": " + (error.empty() ? "cannot read" : error));
            else
                data.maps.push_back(std::move(map));
        }
    }
    return data;
}

}  // namespace imagegen
