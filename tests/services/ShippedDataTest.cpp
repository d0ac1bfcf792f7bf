// The services read the media set the game ships, as the game reads it.
#include "services/DataTable.h"
#include "services/LevelMap.h"
#include "services/OrbitDecoration.h"
#include "services/ParticleManager.h"

#include "framework/Graphics.h"
#include "framework/MemoryImage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Sexy;

namespace {

const std::filesystem::path kMedia = std::filesystem::path(QUINDARAVETH_DATA_DIR) / "media";

std::vector<std::filesystem::path> Files(const char* folder, const char* extension)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kMedia / folder, error))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(ShippedData, EveryTableReadsWithoutError)
{
    const auto tables = Files("properties", ".csv");
    if (tables.empty())
        GTEST_SKIP() << "no tables in " << kMedia;
    for (const auto& path : tables) {
        DataTable table;
        EXPECT_TRUE(table.Open(path.string(), RF_READ_AS_DOUBLE | READ_AS_STRING)) << path << ": " << table.lastError;
        EXPECT_GE(table.GetRowCount(0), 2) << path << " holds no data row";
    }
}

TEST(ShippedData, OrbitTablesHaveTheirHeaders)
{
    const std::filesystem::path properties = kMedia / "properties";
    if (!std::filesystem::exists(properties / "clouds.csv"))
        GTEST_SKIP() << "no orbit tables";
    for (const auto& [items, rectangles] :
         {std::pair{"clouds.csv", "clouds_images.csv"}, {"trees.csv", "trees_images.csv"}}) {
        DataTable itemTable;
        DataTable rectangleTable;
        ASSERT_TRUE(itemTable.Open((properties / items).string(), RF_READ_AS_DOUBLE));
        ASSERT_TRUE(rectangleTable.Open((properties / rectangles).string(), RF_READ_AS_DOUBLE));
        EXPECT_TRUE(OrbitDecoration::CheckItemTable(itemTable)) << itemTable.lastError;
        EXPECT_TRUE(OrbitDecoration::CheckRectangleTable(rectangleTable)) << rectangleTable.lastError;
        OrbitDecoration orbit;
        orbit.LoadFromTable(itemTable).LoadFromTable(rectangleTable);
        EXPECT_FALSE(orbit.items.empty()) << items;
        for (const OrbitItem& item : orbit.items)
            EXPECT_GT(item.sourceWidth * item.sourceHeight, 0)
                << items << ": picture " << item.imageIndex << " has no rectangle";
    }
}

TEST(ShippedData, EveryMapReads)
{
    const auto maps = Files("maps", ".map");
    if (maps.empty())
        GTEST_SKIP() << "no maps in " << kMedia;
    for (const auto& path : maps) {
        LevelMap map;
        std::string error;
        EXPECT_TRUE(map.ReadFile(path.string(), error)) << path << ": " << error;
    }
}

// Fire-and-forget effects end by themselves; the three that callers move and delete are endless.
TEST(ShippedData, ParticleEffectsEndAsTheirCallersNeed)
{
    const auto files = Files("particles", ".psi");
    if (files.empty())
        GTEST_SKIP() << "no particle files in " << kMedia;
    const std::vector<std::string> endless = {"particle_bubbles.psi", "road_monster.psi", "zzz.psi"};
    MemoryImage image(8, 8);
    image.Clear(gColorWhite);
    MemoryImage frame(800, 600);
    Graphics g(frame);
    for (const auto& path : files) {
        ParticleManager manager;
        const EmitterHandle handle = manager.Spawn(path.string(), &image, 400, 300);
        ParticleEmitter* emitter = manager.Resolve(handle);
        ASSERT_NE(emitter, nullptr);
        EXPECT_GT(emitter->params.emissionRate, 0) << path;
        int maxParticles = 0;
        // Ten seconds of game time, stepped as the Board steps the manager.
        for (int step = 0; step < 200 && manager.Resolve(handle); ++step) {
            manager.Update(0.05f);
            if (ParticleEmitter* live = manager.Resolve(handle))
                maxParticles = std::max(maxParticles, live->particleCount);
            manager.Draw(g);
        }
        const bool isEndless = std::find(endless.begin(), endless.end(), path.filename().string()) != endless.end();
        EXPECT_EQ(manager.Resolve(handle) != nullptr, isEndless) << path;
        EXPECT_GT(maxParticles, 0) << path << " never showed a particle";
    }
}
