// The compiled maps in the data folder read back through the game's own level-map reader as the
// compiler wrote them.

#include <gtest/gtest.h>

#include <filesystem>

#include "services/LevelMap.h"
#include "tools/mapc/MapFile.h"

namespace {

namespace fs = std::filesystem;

// Compiles each source again in memory and takes that result as the yardstick for the .map file of
// the same stem, so a compiled file that is missing or older than a changed source fails here. An
// ASSERT ends the whole test, leaving the remaining maps unchecked, while an EXPECT lets the
// comparison go on.
TEST(MapFiles, EveryCompiledMapReadsBackThroughTheLevelMapReader)
{
    const fs::path sources = fs::path(QUINDARAVETH_SOURCE_DIR) / "media" / "maps";
    const fs::path compiled = fs::path(QUINDARAVETH_DATA_DIR) / "media" / "maps";
    int maps = 0;
    for (const auto& entry : fs::directory_iterator(sources)) {
        const auto& source = entry.path();
        // CMakeLists.txt shares the .txt extension with the map sources, so it has to be left out
        // by name.
        if (source.extension() != ".txt" || source.filename() == "CMakeLists.txt")
            continue;
        ++maps;
        const std::string name = source.stem().string();
        SCOPED_TRACE(name);
        mapc::CompiledMap expected;
        mapc::Diagnostics errors;
        ASSERT_TRUE(mapc::CompileSourceFile(source.string(), expected, errors));

        Sexy::LevelMap map;
        std::string error;
        ASSERT_TRUE(map.ReadFile((compiled / (name + ".map")).string(), error)) << error;
        EXPECT_EQ(map.width, expected.width);
        EXPECT_EQ(map.height, expected.height);
        EXPECT_EQ(map.backgroundName, name);
        EXPECT_EQ(map.roadPath, std::vector<int32_t>(expected.road.begin(), expected.road.end()));
        EXPECT_EQ(map.cellTypes, std::vector<int32_t>(expected.cells.begin(), expected.cells.end()));
        // The sizes must agree before the loop, because it indexes the expected list by the size
        // of the list that was read.
        ASSERT_EQ(map.objects.size(), expected.objects.size());
        for (size_t i = 0; i < map.objects.size(); ++i) {
            EXPECT_EQ(map.objects[i].name, expected.objects[i].name);
            EXPECT_EQ(map.objects[i].cell, expected.objects[i].cell);
            EXPECT_EQ(map.objects[i].type, expected.objects[i].type);
            EXPECT_EQ(map.objects[i].frameCount, expected.objects[i].frameCount);
        }
        ASSERT_EQ(map.spots.size(), expected.spots.size());
        for (size_t i = 0; i < map.spots.size(); ++i)
            EXPECT_EQ(map.spots[i].cell, expected.spots[i].cell);
        EXPECT_EQ(map.markers.size(), expected.markers.size());
        // A map without a dragon reads back as cell -1.
        EXPECT_EQ(map.dragonCell, expected.dragon ? expected.dragon->cell : -1);
    }
    // Without this count an empty source folder would pass, since the loop body would never run.
    // Adding or removing a map source means changing the number.
    EXPECT_EQ(maps, 17);
}

} // namespace
