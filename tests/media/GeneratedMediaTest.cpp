// Pictures and songs the game opens by fixed path or by a name from the tables and maps: each one
// exists in the data folder, and every strip is a whole number of frames wide.

#include <gtest/gtest.h>

#include <filesystem>

#include "MediaData.h"
#include "framework/FileUtil.h"
#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"
#include "tools/mapc/MapFile.h"

namespace {

const std::string kData = QUINDARAVETH_DATA_DIR;

// Loads <data>/<path>.png and checks that it is `frames` equal frames wide.
void ExpectStrip(const std::string& path, int frames, int width = 0, int height = 0)
{
    // Adds the path to each failure below, since the messages themselves do not name the picture.
    SCOPED_TRACE(path);
    const auto image = Sexy::ImageLib::LoadImage(kData + "/" + path);
    // The assertion returns from this helper only, so the calling test goes on to its next
    // picture.
    ASSERT_TRUE(image) << "missing";
    EXPECT_EQ(image->GetWidth() % frames, 0) << image->GetWidth() << " px is not " << frames << " frames";
    // Zero, the default, leaves that side unchecked.
    if (width) {
        EXPECT_EQ(image->GetWidth(), width);
    }
    if (height) {
        EXPECT_EQ(image->GetHeight(), height);
    }
}

// One picture stands for the whole generated set. When it is absent, each test on this fixture is
// skipped rather than failed, the songs included.
class GeneratedMedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Sexy::PathExists(kData + "/media/images/hero.png"))
            GTEST_SKIP() << "the generated pictures are not in " << kData << " yet";
    }
};

TEST_F(GeneratedMedia, CharactersBarsFramesAndTips)
{
    ExpectStrip("media/images/hero", 171);
    ExpectStrip("media/images/girl", 171);
    ExpectStrip("media/images/knight_run", 99);
    ExpectStrip("media/images/knight_fight", 108);
    ExpectStrip("media/images/particle", 1);
    ExpectStrip("media/images/blank", 1);
    for (int n = 1; n <= 10; ++n)
        ExpectStrip("media/images/b_" + std::to_string(n), 1);
    for (int n = 1; n <= 12; ++n)
        ExpectStrip("media/images/border_" + std::to_string(n), 1);
    // Number 16 is left out of the series and is not expected in the data folder.
    for (int n = 1; n <= 25; ++n)
        if (n != 16)
            ExpectStrip("media/images/tooltip_img_" + std::to_string(n), 1);
}

TEST_F(GeneratedMedia, EveryMonsterHasItsWalkStripIdleStripAndPresentation)
{
    for (const auto& row : media_test::ReadTable("monsters.csv").rows) {
        ExpectStrip("media/images/" + row[1], 45);
        // An idle strip is checked only when there is one, while the walk strip and the
        // presentation picture are required for each row.
        if (Sexy::CanOpenFile(kData + "/media/images/" + row[1] + "_idle.png"))
            ExpectStrip("media/images/" + row[1] + "_idle", 9);
        ExpectStrip("media/images/presentation/" + row[1], 1);
    }
}

TEST_F(GeneratedMedia, LogosBackgroundsAndMapObjects)
{
    for (const auto& row : media_test::ReadTable("logos.csv").rows)
        ExpectStrip("media/images/logos/" + row[0], 1, 800, 600);
    for (const auto& entry : std::filesystem::directory_iterator(media_test::SourcePath("media/maps"))) {
        // The folder also holds a build script with the same extension as the map sources, so it
        // is passed over by name.
        if (entry.path().extension() != ".txt" || entry.path().filename() == "CMakeLists.txt")
            continue;
        // Map and diagnostics are new for each source, so nothing carries over from the file
        // before.
        mapc::CompiledMap map;
        mapc::Diagnostics errors;
        ASSERT_TRUE(mapc::CompileSourceFile(entry.path().string(), map, errors));
        ExpectStrip("media/backgrounds/" + map.background, 1, 800, 600);
        // The map states how many frames an object has, and its picture must divide evenly by that
        // number.
        for (const auto& object : map.objects)
            ExpectStrip("media/misc/" + object.name, object.frameCount);
    }
}

TEST_F(GeneratedMedia, TheFourSongs)
{
    for (const char* song : {"music", "monstas_come", "main_theme", "minigame"})
        EXPECT_TRUE(Sexy::CanOpenFile(kData + "/media/music/" + song + ".ogg")) << song;
}

} // namespace
