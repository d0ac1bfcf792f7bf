/*
 * Checks that the id lists of app/ResourceIds.h, the game's resource manifest and the Extract
 * functions agree. The list macros are expanded here into names, into clearing assignments and
 * into manifest text, so most checks follow the lists, while counts and a few names are written
 * out by hand. Each binding test sets the picture loader, parses a manifest, loads a group and
 * only then binds it. The bound ids are globals shared by these tests, so a test that expects
 * unbound ids has to clear them first.
 */
#include "AppTestSupport.h"

#include "app/ResourceIds.h"
#include "framework/AudioSystem.h"
#include "framework/MemoryImage.h"
#include "framework/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace Sexy;

namespace {

// Every picture decodes to one pixel, so that the binding can be tested without the artwork.
std::unique_ptr<MemoryImage> StandInPicture(const std::string&) { return std::make_unique<MemoryImage>(1, 1); }

// The list macro takes one operation for pictures and one for sounds. Giving it the same one twice
// puts both kinds into one list, pictures first.
std::vector<std::string> GameIds()
{
    std::vector<std::string> ids;
#define COLLECT_ID(id) ids.push_back(#id);
    RESOURCE_IDS_GAME(COLLECT_ID, COLLECT_ID)
#undef COLLECT_ID
    return ids;
}

// A value left by an earlier bind would hide an id that the binder under test never reached.
// Pictures are pointers and sounds numbers, hence two macros.
void ClearGameIds()
{
#define CLEAR_IMAGE_ID(id) id = nullptr;
#define CLEAR_SOUND_ID(id) id = 0;
    RESOURCE_IDS_GAME(CLEAR_IMAGE_ID, CLEAR_SOUND_ID)
#undef CLEAR_IMAGE_ID
#undef CLEAR_SOUND_ID
}

struct Group {
    const char* name;
    bool (*bind)(ResourceManager*);
    // Expected manifest entries of the group, pictures and sounds together: Game has 200 + 48 =
    // 248.
    int ids;
};

const Group kGroups[] = {
    {"Init", ExtractInitGroup, 5},
    {"TitleScreen", ExtractTitleScreenGroup, 3},
    {"BetweenLevelsScreen", ExtractBetweenLevelsScreenGroup, 5},
    {"Final", ExtractFinalGroup, 2},
    {"HighScores", ExtractHighScoresGroup, 9},
    {"StoryLineScreen", ExtractStoryLineScreenGroup, 5},
    {"Game", ExtractGameGroup, 248},
};

} // namespace

TEST(ResourceIds, ListsAreSortedAndSized)
{
    const std::vector<std::string> ids = GameIds();
    EXPECT_EQ(ids.size(), 248u);
    // Each part is sorted by itself: indexes 0 to 199 hold the pictures, 200 to 247 the sounds.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.begin() + 200)) << "pictures in ascending order";
    EXPECT_TRUE(std::is_sorted(ids.begin() + 200, ids.end())) << "sounds in ascending order";
    EXPECT_EQ(ids[199], "IMAGE_UPGRADE_SELL_ON");
    EXPECT_EQ(ids[200], "SOUND_ALARM");
}

TEST(ResourceIds, TheGamesManifestBindsEveryGroup)
{
    const std::string manifest = std::string(QUINDARAVETH_DATA_DIR) + "/media/properties/resources.xml";
    WorkingFolderScope working(QUINDARAVETH_DATA_DIR);
    AudioSystem audio;
    ASSERT_TRUE(audio.Open(true));
    ResourceManager manager(audio.GetSoundManager());
    manager.SetImageLoader(StandInPicture);
    ASSERT_TRUE(manager.ParseResourcesFile(manifest)) << manager.GetErrorText();
    for (const Group& group : kGroups) {
        EXPECT_EQ(manager.CountGroupResources(group.name), group.ids) << group.name;
        if (!manager.LoadGroup(group.name)) {
            ADD_FAILURE() << "group " << group.name << " does not load (missing media?): " << manager.GetErrorText();
            // Binding a group that did not load would only add a second failure; the other groups
            // are still tested.
            continue;
        }
        EXPECT_TRUE(group.bind(&manager)) << group.name;
    }
    EXPECT_NE(IMAGE_UPGRADE_SELL_ON, nullptr);
    EXPECT_NE(SOUND_WIN2, 0);
    for (const Group& group : kGroups)
        manager.UnloadGroup(group.name);
}

TEST(ResourceIds, MissingIdStopsTheBinderThere)
{
    // The "Game" pictures of the lists, less IMAGE_BONUS; no sounds at all.
    std::string xml = "<ResourceManifest><Resources id=\"Game\">";
    for (const std::string& id : GameIds()) {
        // With position 0, rfind can match only at the very start, so this is a prefix test.
        if (id.rfind("IMAGE_", 0) == 0 && id != "IMAGE_BONUS")
            xml += "<Image id=\"" + id + "\" path=\"p\"/>";
    }
    xml += "</Resources></ResourceManifest>";
    ScratchFolder folder;
    ResourceManager manager;
    manager.SetImageLoader(StandInPicture);
    ASSERT_TRUE(manager.ParseResourcesFile(folder.Write("resources.xml", xml))) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadGroup("Game")) << manager.GetErrorText();

    ClearGameIds();
    // IMAGE_BONUS_ACTIVE is in the manifest and loaded, yet must stay null because it comes after
    // the missing id.
    EXPECT_FALSE(ExtractGameGroup(&manager));
    EXPECT_NE(IMAGE_AIR_UPGRADE_TOWER_1, nullptr);
    EXPECT_NE(IMAGE_BAROMETER_INFO_FAST_ENG, nullptr);
    EXPECT_EQ(IMAGE_BONUS, nullptr);
    EXPECT_EQ(IMAGE_BONUS_ACTIVE, nullptr);
    EXPECT_EQ(IMAGE_UPGRADE_SELL_ON, nullptr);
    EXPECT_EQ(SOUND_ALARM, 0);
    EXPECT_EQ(SOUND_WIN2, 0);
    ClearGameIds();
}

TEST(ResourceIds, BindingAgainGivesTheSameVariables)
{
    std::string xml = "<ResourceManifest><Resources id=\"HighScores\">";
#define ADD_IMAGE(id) xml += "<Image id=\"" #id "\" path=\"p\"/>";
    RESOURCE_IDS_HIGH_SCORES(ADD_IMAGE, ADD_IMAGE)
#undef ADD_IMAGE
    xml += "</Resources></ResourceManifest>";
    ScratchFolder folder;
    ResourceManager manager;
    manager.SetImageLoader(StandInPicture);
    ASSERT_TRUE(manager.ParseResourcesFile(folder.Write("resources.xml", xml)));
    ASSERT_TRUE(manager.LoadGroup("HighScores"));
    ASSERT_TRUE(ExtractHighScoresGroup(&manager));
    const Image* first = IMAGE_WEEKLY_BTN;
    const Image* tabs = IMAGE_ALL_TIME_BTN;
    ASSERT_TRUE(ExtractHighScoresGroup(&manager));
    EXPECT_EQ(IMAGE_WEEKLY_BTN, first);
    EXPECT_EQ(IMAGE_ALL_TIME_BTN, tabs);
    // Also rules out that both ids are null, which the two equalities above would accept.
    EXPECT_NE(IMAGE_ALL_TIME_BTN, IMAGE_WEEKLY_BTN);
}
