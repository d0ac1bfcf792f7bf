/*
 * Gathers what the drawing code needs from a source tree's media folder into one GameData value.
 * LoadGameData runs the readers one after another, each adding its share to the same object; the
 * CSV readers go through ReadTable and ReadText, while the maps go through the map compiler. A
 * missing table or manifest leaves the defaults in place without an error. A manifest that fails
 * to parse or a map that fails to compile adds text to the caller's error list and loading carries
 * on, so the caller must look at that list as well as at the result.
 */
#include "tools/imagegen/GameData.h"

#include "tools/mapc/MapCompiler.h"
#include "tools/mapc/MapSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace imagegen {

char LevelMapData::Char(int column, int row) const
{
    // Rows may differ in length, so the column is checked against its own row. The row test has to
    // come first, because the last test already indexes the grid with it.
    if (row < 0 || row >= int(grid.size()) || column < 0 || column >= int(grid[size_t(row)].size()))
        return ' ';
    return grid[size_t(row)][size_t(column)];
}

int LevelMapData::Code(int column, int row) const
{
    // The bounds come from the map's size, not from the vector: the default 800 x 600 gives
    // columns 0 to 31 and rows 0 to 23.
    if (column < 0 || row < 0 || column >= Columns() || row >= Rows())
        return -1;
    // Cells lie row by row: with 32 columns, column 3 of row 2 is 2 * 32 + 3 = 67.
    const size_t index = size_t(row) * size_t(Columns()) + size_t(column);
    // A map whose cells were never filled still answers -1 here instead of reading past the end.
    return index < cells.size() ? cells[index] : -1;
}

namespace {

bool ReadText(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    // An empty file inserts nothing and leaves ss in a failed state, but str() still gives an
    // empty string and the read counts as a success.
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Splits a semicolon-separated table into rows without its header line. There is no quoting, so a
// ';' ends a cell wherever it stands. A missing file and a file with only a header both give an
// empty result.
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
        // Tested before the empty-line check, so the first line is dropped as the header even when
        // it is blank.
        if (header) {
            header = false;
            continue;
        }
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream parts(line);
        // getline yields no cell after a final ';': "a;;b" gives three cells but "a;b;" only two.
        // Rows can therefore be shorter than the header, and callers check the size before
        // indexing.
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
    // A dot counts only after the last slash: "a/c.png" becomes "a/c", while "a.b/c" stays whole.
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
        // Order matters: a SetDefaults applies to the Image nodes after it, until the next one in
        // the same group. With idprefix "P_" and path "images", an Image with id "X" and path
        // "x.png" is stored as "P_X" -> "images/x".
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

// Takes a leading number and ignores what follows, so "12px" gives 12; text without a number or
// out of int's range throws inside and gives 0.
int ToInt(const std::string& s)
{
    try {
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}

// Folds the rows that share an image into one entry, in order of first appearance. The flags are
// only ever switched on, so one flying row makes the whole look flying.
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
            // push_back may move the vector's storage, so the iterator is taken anew.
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

// The map sources are read with the map compiler's own parser and checks, so the pictures follow
// exactly the map the game gets.
bool ReadMap(const fs::path& file, LevelMapData& map, std::vector<std::string>& errors)
{
    std::ifstream in(file);
    mapc::MapSource source;
    mapc::CompiledMap compiled;
    mapc::Diagnostics diagnostics;
    // The tests run left to right and stop at the first failure, so a source that does not parse
    // is never compiled. A file that cannot be opened leaves no diagnostics, which is why a
    // message is made up below.
    if (!in || !mapc::ParseMapSource(in, file.string(), source, diagnostics) ||
        !mapc::CompileMap(source, compiled, diagnostics)) {
        if (diagnostics.empty())
            errors.push_back(file.string() + ": cannot read");
        for (const mapc::Diagnostic& d : diagnostics)
            errors.push_back(d.ToString());
        return false;
    }
    map.name = source.name;
    map.background = compiled.background;
    map.miniGame = source.kind == mapc::MapKind::MiniGame;
    map.width = compiled.width;
    map.height = compiled.height;
    map.grid = source.grid;
    map.road = compiled.road;
    map.cells = compiled.cells;
    for (size_t i = 0; i < compiled.objects.size(); ++i) {
        const auto& o = compiled.objects[i];
        MapObject object{o.name, o.x, o.y, o.cell, o.frameCount, o.type, 0, 0};
        // The cel size exists only in the source, so it is taken from the object at the same
        // index, and only if the names agree; otherwise it stays 0 x 0.
        if (i < source.objects.size() && source.objects[i].name == o.name) {
            object.width = source.objects[i].width;
            object.height = source.objects[i].height;
        }
        map.objects.push_back(object);
    }
    for (const auto& s : compiled.spots)
        map.spots.push_back({s.x, s.y, s.facing, s.cell});
    if (compiled.dragon) {
        map.dragonCell = compiled.dragon->cell;
        map.dragonX = compiled.dragon->x;
        map.dragonY = compiled.dragon->y;
    }
    return true;
}

} // namespace

GameData LoadGameData(const std::string& sourceDir, std::vector<std::string>& errors)
{
    GameData data;
    const fs::path media = fs::path(sourceDir) / "media";
    const fs::path props = media / "properties";
    ReadManifest(props / "resources.xml", data, errors);
    ReadMonsters(props / "monsters.csv", data);
    // Without any data rows the default level count stays.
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
            if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
                files.push_back(entry.path());
        // Directory iteration has no fixed order; sorting keeps the order of maps and errors the
        // same from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            LevelMapData map;
            if (ReadMap(file, map, errors))
                data.maps.push_back(std::move(map));
        }
    }
    return data;
}

} // namespace imagegen
