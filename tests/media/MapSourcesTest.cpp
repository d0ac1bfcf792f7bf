// Every map source of the media set passes the map compiler, and the tutorial map keeps the fixed
// points its script clicks on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tools/mapc/MapFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMapSources = fs::path(QUINDARAVETH_SOURCE_DIR) / "media" / "maps";

std::vector<fs::path> MapSources()
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(kMapSources))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Messages(const mapc::Diagnostics& errors)
{
    std::string s;
    for (const auto& e : errors)
        s += e.ToString() + "\n";
    return s;
}

TEST(MapSources, EveryMapPassesTheCompilersChecks)
{
    const auto sources = MapSources();
    ASSERT_FALSE(sources.empty());
    for (const auto& path : sources) {
        mapc::Diagnostics errors;
        mapc::CompiledMap map;
        EXPECT_TRUE(mapc::CompileSourceFile(path.string(), map, errors)) << Messages(errors);
        EXPECT_EQ(map.width, 800) << path;
        EXPECT_EQ(map.height, 600) << path;
    }
}

TEST(MapSources, TutorialKeepsItsScriptedPoints)
{
    mapc::Diagnostics errors;
    mapc::CompiledMap map;
    ASSERT_TRUE(mapc::CompileSourceFile((kMapSources / "tutorial.txt").string(), map, errors)) << Messages(errors);
    // Villagers pass cell 329, where the script halts them and sends the heroes.
    EXPECT_NE(std::find(map.road.begin(), map.road.end(), 329), map.road.end());
    // The three sites the script clicks, at (280, 475), (250, 205) and (400, 210).
    for (int cell : {586, 587, 618, 619, 233, 234, 265, 266, 239, 240, 271, 272}) {
        EXPECT_EQ(map.cells.at(cell), 0) << "cell " << cell;
        EXPECT_EQ(std::find(map.road.begin(), map.road.end(), cell), map.road.end()) << "cell " << cell;
    }
    EXPECT_FALSE(map.dragon);
    EXPECT_TRUE(map.objects.empty());
}

} // namespace
