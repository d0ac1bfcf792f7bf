/*
 * Maps and pictures are written to a temporary folder and loaded through GameApp's LoadLevelMap,
 * to check the background, the picture cache, the decorations and the feature flags it leaves
 * behind. The fixture makes that folder the current one, because the loader looks for its files by
 * paths relative to it. A level load replaces what the previous one left, while a mini-game load,
 * with true as second argument, adds its decorations and pictures to the level's. Failures are
 * observed through loadFailed, shuttingDown, the error messages and the log.
 */
#include "app/GameApp.h"

#include "MapText.h"
#include "TempFolder.h"

#include "framework/ImageLib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace Sexy;

namespace {

// The application object with its game hooks stubbed: these tests only load maps.
class MapLoadingApp : public GameApp {
public:
    void RequestQuit() override {}
    void SetGamePaused(bool) override {}
    bool IsGamePaused() override { return false; }
    bool GetShowHelp() override { return true; }
    void SetShowHelp(bool) override {}
    bool GetShowTooltips() override { return true; }
    void SetShowTooltips(bool) override {}
};

class LoadLevelMap : public testing::Test {
protected:
    // The old folder is remembered in the initialiser, before the body moves the process into the
    // temporary one.
    LoadLevelMap() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder.path);
        app.log.Open(folder.File("log.txt"));
        // The application object read its text table before the folder was set; not under test here.
        app.loadFailed = false;
        WritePicture("media/backgrounds/level1", 100, 75);
        WritePicture("media/backgrounds/mini", 100, 75);
        // The widths suit the cel counts: 30 pixels in 3 cels make the tree's frames 10 wide, and
        // the gun's 20 pixels hold 2.
        WritePicture("media/misc/tree", 30, 10);
        WritePicture("media/misc/gun", 20, 10);
        WritePicture("media/misc/sun", 8, 8);
    }
    // A destructor's body runs before the members are destroyed, so the process has left the
    // temporary folder by the time `folder` goes.
    ~LoadLevelMap() override { std::filesystem::current_path(previousFolder); }

    void WritePicture(const std::string& name, int w, int h)
    {
        MemoryImage image(w, h);
        // The reload tests look for this colour to tell a freshly decoded picture from one that
        // was drawn into.
        image.Clear(Color(10, 200, 30));
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        ASSERT_TRUE(ImageLib::WritePNG(image, name + ".png"));
    }

    void WriteMap(const std::string& name, const MapText& text)
    {
        folder.Write("media/maps/" + name + ".map", text.Text());
    }

    std::string Log() const { return TempFolder::Read(folder.File("log.txt")); }

    // Gives null for a name that is not cached. The entry belongs to the app's cache, which loads
    // rebuild, so the tests look it up again after a load.
    const MiscImageEntry* Cached(const std::string& name) const
    {
        for (const MiscImageEntry& entry : app.miscImageCache)
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

    std::vector<int> Flags() const
    {
        // A vector lets a test compare and print the five flags together.
        return std::vector<int>(std::begin(app.mapFeatureFlags), std::end(app.mapFeatureFlags));
    }

    TempFolder folder;
    std::filesystem::path previousFolder;
    // Declared last and therefore destroyed first, while the folder that holds its log file still
    // exists.
    MapLoadingApp app;
};

} // namespace

TEST_F(LoadLevelMap, LoadsBackgroundPicturesDecorationsAndFlags)
{
    WriteMap("level1", MapText{});
    app.LoadLevelMap("level1", false);
    EXPECT_FALSE(app.loadFailed);
    EXPECT_TRUE(app.GetErrorMessages().empty());
    ASSERT_NE(app.levelMap.background, nullptr);
    EXPECT_EQ(app.levelMap.background->GetWidth(), 100);

    ASSERT_EQ(app.miscImageCache.size(), 2u);
    ASSERT_NE(Cached("tree"), nullptr);
    EXPECT_EQ(Cached("tree")->image->numCols, 3);
    EXPECT_EQ(Cached("tree")->image->GetFrameWidth(), 10);
    EXPECT_EQ(Cached("gun")->image->numCols, 2);

    ASSERT_EQ(app.mapDecorations.size(), 2u);
    const MapDecoration& tree = app.mapDecorations[0];
    EXPECT_EQ(tree.currentCel, 0);
    EXPECT_EQ(tree.frameCount, 3);
    EXPECT_EQ(tree.idlePauseMax, 500);
    EXPECT_EQ(tree.frameInterval, 100);
    EXPECT_EQ(tree.repeatMax, 2);
    EXPECT_EQ(tree.type, 0);
    EXPECT_EQ(app.mapDecorations[1].type, 20);
    // A gun object and a knight monument (cell type 18); no dragon.
    EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 0, 0, 1}));
}

TEST_F(LoadLevelMap, FlagsFollowTheMapsFeatures)
{
    MapText text;
    // In an object line the fourth number is the count of cels and the last one the object's type,
    // here 19, 21 and 22.
    text.objects = {"tree 0 0 0 1 0 0 0 19", "sun 0 0 0 1 0 0 0 21", "tree 0 0 1 1 0 0 0 22"};
    // Clears the cells, so the default map's knight monument is gone and its flag, the last one,
    // stays 0.
    text.cells.assign(12, 0);
    text.dragon = "0 10 10";
    WriteMap("level1", text);
    app.LoadLevelMap("level1", false);
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 1, 1, 0}));

    text.objects.clear();
    text.dragon.reset();
    WriteMap("level1", text);
    app.LoadLevelMap("level1", false);
    // Loading a plain map after a full one shows that the flags are set anew and do not pile up.
    EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(LoadLevelMap, ObjectsOfOneNameShareTheFirstObjectsPicture)
{
    MapText text;
    text.objects = {"tree 0 0 0 3 0 0 0 0", "tree 50 0 1 5 0 0 0 0"};
    WriteMap("level1", text);
    app.LoadLevelMap("level1", false);
    ASSERT_EQ(app.miscImageCache.size(), 1u);
    // The shared picture is divided by the first object's 3 cels, while the second decoration
    // keeps its own count of 5.
    EXPECT_EQ(app.miscImageCache[0].image->numCols, 3);
    ASSERT_EQ(app.mapDecorations.size(), 2u);
    EXPECT_EQ(app.mapDecorations[1].frameCount, 5);
}

TEST_F(LoadLevelMap, MiniGameMapKeepsTheLevelsDecorationsAndPictures)
{
    WriteMap("level1", MapText{});
    MapText mini;
    mini.objects = {"sun 0 0 0 1 0 0 0 21"};
    mini.cells.assign(12, 0);
    WriteMap("mini", mini);
    app.LoadLevelMap("level1", false);
    const MemoryImage* treePicture = Cached("tree")->image.get();

    app.LoadLevelMap("mini", true);
    // Two decorations from the level and one from the mini-game, which comes last.
    ASSERT_EQ(app.mapDecorations.size(), 3u);
    EXPECT_EQ(app.mapDecorations[2].type, 21);
    // The level's gun and monument flags are gone although its decorations remain; type 21 sets
    // the fourth flag.
    EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 1, 0})) << "the flags describe the mini-game map";
    ASSERT_NE(Cached("sun"), nullptr);
    ASSERT_NE(Cached("tree"), nullptr) << "the Board's pictures survive the mini-game";
    EXPECT_EQ(Cached("tree")->image.get(), treePicture);
    EXPECT_EQ(app.levelMap.objects.size(), 2u);
    ASSERT_NE(app.miniGameMap.background, nullptr);

    app.LoadLevelMap("level1", false);
    EXPECT_EQ(app.mapDecorations.size(), 2u);
    EXPECT_EQ(Cached("sun"), nullptr) << "a level load starts the cache afresh";
}

TEST_F(LoadLevelMap, SameBackgroundIsLoadedAgain)
{
    WriteMap("level1", MapText{});
    app.LoadLevelMap("level1", false);
    // Marks the loaded picture, so that a reload which kept it would show this colour in place of
    // the file's.
    app.levelMap.background->SetPixel(0, 0, Color(1, 2, 3));
    app.LoadLevelMap("level1", false);
    ASSERT_NE(app.levelMap.background, nullptr);
    EXPECT_EQ(app.levelMap.background->GetPixel(0, 0), Color(10, 200, 30));
}

TEST_F(LoadLevelMap, PicturesNothingDrewIntoServeTheNextLoadOfTheirFiles)
{
    MapText text;
    WriteMap("level1", text);
    WriteMap("level2", text);
    // Half as wide as level1's background, so the width tells which file was loaded.
    WritePicture("media/backgrounds/level2", 50, 75);
    app.LoadLevelMap("level1", false);
    // The addresses are kept for comparison: the same one after a load means that the picture was
    // handed on and not decoded again.
    const MemoryImage* background = app.levelMap.background.get();
    const MemoryImage* tree = Cached("tree")->image.get();
    const MemoryImage* gun = Cached("gun")->image.get();

    text.objects = {"tree 10 20 0 5 500 100 2 0", "gun 30 5 1 2 0 80 0 20"};
    WriteMap("level1", text);
    app.LoadLevelMap("level1", false);
    EXPECT_EQ(app.levelMap.background.get(), background);
    EXPECT_EQ(Cached("tree")->image.get(), tree);
    EXPECT_EQ(Cached("tree")->image->numCols, 5) << "the cels follow the map read now";
    EXPECT_EQ(Cached("gun")->image.get(), gun);

    // Drawing into the tree must cost just the tree its reuse; the gun, left untouched, keeps its
    // address through the next load.
    Cached("tree")->image->SetPixel(0, 0, Color(1, 2, 3));
    app.LoadLevelMap("level1", false);
    EXPECT_EQ(Cached("tree")->image->GetPixel(0, 0), Color(10, 200, 30)) << "a picture drawn into is decoded anew";
    EXPECT_EQ(Cached("gun")->image.get(), gun);

    app.LoadLevelMap("level2", false);
    ASSERT_NE(app.levelMap.background, nullptr);
    EXPECT_EQ(app.levelMap.background->GetWidth(), 50) << "another map's background is its own file";
    EXPECT_EQ(Cached("gun")->image.get(), gun) << "objects of one name are one file on every map";
    EXPECT_FALSE(app.loadFailed);
}

TEST_F(LoadLevelMap, MissingBackgroundIsReportedAndShutsDown)
{
    WriteMap("nowhere", MapText{});
    app.LoadLevelMap("nowhere", false);
    EXPECT_TRUE(app.loadFailed);
    EXPECT_TRUE(app.shuttingDown);
    EXPECT_EQ(app.GetErrorMessages(), std::vector<std::string>{"There was an error loading background"});
    EXPECT_NE(Log().find("[ERROR] Can't find background media/backgrounds/nowhere\n"), std::string::npos) << Log();
    // A missing background does not stop the objects from being prepared, whereas a missing object
    // picture ends the load where it occurs.
    EXPECT_EQ(app.mapDecorations.size(), 2u) << "the objects are still prepared";
}

TEST_F(LoadLevelMap, MissingObjectPictureStopsTheLoad)
{
    MapText text;
    // The ghost has no picture and stands between two objects that have one: the tree before it is
    // prepared, the gun after it is not. That leaves one decoration, and the gun's flag stays 0.
    text.objects = {"tree 0 0 0 1 0 0 0 0", "ghost 0 0 0 1 0 0 0 0", "gun 0 0 0 1 0 0 0 20"};
    WriteMap("level1", text);
    app.LoadLevelMap("level1", false);
    const std::string message = "There was an error loading the file: media/misc/ghost";
    EXPECT_TRUE(app.loadFailed);
    EXPECT_TRUE(app.shuttingDown);
    EXPECT_EQ(app.GetErrorMessages(), std::vector<std::string>{message});
    EXPECT_NE(Log().find("[ERROR] " + message + "\n"), std::string::npos);
    EXPECT_EQ(app.mapDecorations.size(), 1u);
    EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 0, 0})) << "the later steps did not run";

    // The same failure again is not logged twice in a row.
    app.LoadLevelMap("level1", false);
    std::istringstream lines(Log());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(message) != std::string::npos;
    EXPECT_EQ(count, 1);
}

TEST_F(LoadLevelMap, DamagedOrMissingMapIsReportedLikeAMissingBackground)
{
    // A good level is loaded first, so the empty lists expected below show that a failed load also
    // clears what was there.
    WriteMap("level1", MapText{});
    app.LoadLevelMap("level1", false);
    MapText oversized;
    oversized.width = 825;
    WriteMap("huge", oversized);
    // A folder with a map's name exists but cannot be read as a file, a different failure from the
    // absent map.
    std::filesystem::create_directories(folder.File("media/maps/folder.map"));
    for (const char* name : {"huge", "absent", "folder"}) {
        // Reset for each name, or the first failure would satisfy the check for the later ones.
        app.loadFailed = false;
        app.LoadLevelMap(name, false);
        EXPECT_TRUE(app.loadFailed) << name;
        EXPECT_TRUE(app.shuttingDown);
        EXPECT_EQ(app.GetErrorMessages().back(), "There was an error loading the map");
        // The name is part of the searched text, so a line logged for an earlier map cannot stand
        // in for this one.
        EXPECT_NE(Log().find(std::string("[ERROR] Can't load map media/maps/") + name + ".map: "), std::string::npos)
            << Log();
        EXPECT_TRUE(app.levelMap.cellTypes.empty());
        EXPECT_TRUE(app.mapDecorations.empty());
        EXPECT_TRUE(app.miscImageCache.empty());
        EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 0, 0}));
    }
    EXPECT_NE(Log().find("larger than 32 x 24"), std::string::npos);
}
