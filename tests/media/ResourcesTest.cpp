// The resource manifest declares every id the binders ask for, with the frame columns the drawing
// code relies on; once the generated pictures and sounds are in the data folder, every group loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "MediaData.h"
#include "framework/AudioSystem.h"
#include "framework/FileUtil.h"
#include "framework/MemoryImage.h"
#include "framework/ResourceManager.h"

namespace {

// The group is that of the enclosing Resources element. An element without a cols attribute counts
// as a single picture, one column wide.
struct Declared {
    std::string group;
    int cols = 1;
};

// Scans the manifest as plain text in document order, independently of the game's own parser. The
// group and the id prefix carry over from the latest Resources and SetDefaults elements to the
// Image and Sound elements after them: under the prefix IMAGE_, the id HERO is stored as
// IMAGE_HERO. If the file cannot be opened the result is empty, and the tests that use it fail on
// their counts and lookups.
std::map<std::string, Declared> ReadManifest()
{
    std::ifstream in(media_test::SourcePath("media/properties/resources.xml"));
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, Declared> out;
    // The blank required after the name keeps closing tags and elements without attributes out.
    // The body ends at the first ">", so no attribute value may contain that character.
    const std::regex element(R"(<(Resources|SetDefaults|Image|Sound)\s([^>]*)/?>)");
    const std::regex attribute(R"re((\w+)="([^"]*)")re");
    std::string group, prefix;
    // The iterators and their matches point into this string, so it needs a name and must outlive
    // the loop; a temporary from str() would be gone already. The same holds for the body below.
    const std::string s = text.str();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), element); it != std::sregex_iterator(); ++it) {
        std::map<std::string, std::string> attrs;
        const std::string body = (*it)[2];
        for (auto a = std::sregex_iterator(body.begin(), body.end(), attribute); a != std::sregex_iterator(); ++a)
            attrs[(*a)[1]] = (*a)[2];
        const std::string kind = (*it)[1];
        if (kind == "Resources") {
            group = attrs["id"];
            // A prefix lasts no longer than its group; without this reset, ids in a group that has
            // no SetDefaults would inherit the previous group's prefix.
            prefix.clear();
        } else if (kind == "SetDefaults") {
            prefix = attrs["idprefix"];
        } else {
            Declared d{group, attrs.count("cols") ? std::stoi(attrs["cols"]) : 1};
            // The check comes before the assignment, which replaces the earlier entry. A repeated
            // id is thus reported here and also leaves the group's count one short.
            EXPECT_FALSE(out.count(prefix + attrs["id"])) << "declared twice: " << prefix + attrs["id"];
            out[prefix + attrs["id"]] = d;
        }
    }
    return out;
}

int Count(const std::map<std::string, Declared>& manifest, const std::string& group, const std::string& kind)
{
    int n = 0;
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes it a prefix test. The condition adds 1 or 0 to the sum.
    for (const auto& [id, d] : manifest)
        n += d.group == group && id.rfind(kind, 0) == 0;
    return n;
}

// Frame columns the drawing code depends on (everything not listed is a single picture).
const std::map<std::string, int> kColumns = {{"IMAGE_CUSTOM_POINTER", 4},
                                             {"IMAGE_HERO", 9},
                                             {"IMAGE_BONUS", 8},
                                             {"IMAGE_BONUS_ACTIVE", 6},
                                             {"IMAGE_BONUS_NOT_AVAILABLE", 6},
                                             {"IMAGE_BONUS_OVER", 6},
                                             {"IMAGE_BONUS_PRESSED", 6},
                                             {"IMAGE_POINTER", 6},
                                             {"IMAGE_POINTER2", 6},
                                             {"IMAGE_POINTER3", 6},
                                             {"IMAGE_STARS", 8},
                                             {"IMAGE_STARS_FLIPED", 8},
                                             {"IMAGE_HIT", 6},
                                             {"IMAGE_HIT_AIR", 6},
                                             {"IMAGE_HIT_BRAKE", 6},
                                             {"IMAGE_GIRL_JUMP", 19},
                                             {"IMAGE_GIRL_TALK1", 19},
                                             {"IMAGE_GIRL_TALK2", 19},
                                             {"IMAGE_KNIGHT_MONUMENT", 2},
                                             {"IMAGE_DIALOG_BUTTON", 3},
                                             {"IMAGE_BUTTON_PLAY_STORY", 3},
                                             {"IMAGE_BUTTON_PLAY_STORY2", 3},
                                             {"IMAGE_BUTTON_MENU", 3},
                                             {"IMAGE_BUTTON_MENU_ENG", 3},
                                             {"IMAGE_PREVIOUS_BTN", 3},
                                             {"IMAGE_NEXT_PAGE_BTN", 3},
                                             {"IMAGE_ANGEL", 10},
                                             {"IMAGE_DEATH", 8},
                                             {"IMAGE_MONEY", 8},
                                             {"IMAGE_LIGHTNING", 6},
                                             {"IMAGE_SMOKE", 6},
                                             {"IMAGE_TOWER_SELECT", 4},
                                             {"IMAGE_TOWER_SIMPLE_IMPACT_AURA", 4},
                                             {"IMAGE_GROUND_TOWER_FIRE", 4},
                                             {"IMAGE_SPLASH", 6},
                                             {"IMAGE_KNIGHT_CRUSH", 8}};

// The counts are exact, so declaring or dropping a picture or sound means changing the numbers
// here. The Game group's 200 pictures and 48 sounds also have to add up to the 248 resources
// expected after loading, further down.
TEST(Manifest, DeclaresEveryGroupWithItsIdCounts)
{
    const auto manifest = ReadManifest();
    const std::pair<const char*, int> images[] = {
        {"Init", 5},       {"TitleScreen", 3}, {"BetweenLevelsScreen", 5}, {"StoryLineScreen", 5}, {"Final", 2},
        {"HighScores", 9}, {"Game", 200}};
    for (const auto& [group, count] : images)
        EXPECT_EQ(Count(manifest, group, "IMAGE_"), count) << group;
    EXPECT_EQ(Count(manifest, "Game", "SOUND_"), 48);
    // Counts alone would miss an id that was renamed, so some are also looked up by name. The
    // unusual spellings are part of the ids and must match the manifest letter for letter.
    for (const char* id :
         {"IMAGE_CUSTOM_KAMERA", "IMAGE_LOADING_RUS", "IMAGE_GROUND", "IMAGE_STORY_1_ENG", "IMAGE_FINAL_ENG",
          "IMAGE_MONTLY_BTN", "IMAGE_STARS_FLIPED", "IMAGE_BACK_ICO_BUILDER_TOWER_BREAK_PRESSED",
          "SOUND_BONUS_DROP_IN_INVENTORY", "SOUND_STRENGTH_UP_TOWERS_ENDING"})
        EXPECT_TRUE(manifest.count(id)) << id;
}

TEST(Manifest, StripsDeclareTheFrameColumnsTheGameDraws)
{
    const auto manifest = ReadManifest();
    for (const auto& [id, cols] : kColumns) {
        // Asserting first names the missing id in the message. The tower lookups further down go
        // straight to at(), where a missing id throws std::out_of_range and ends the test.
        ASSERT_TRUE(manifest.count(id)) << id;
        EXPECT_EQ(manifest.at(id).cols, cols) << id;
    }
    for (int n = 1; n <= 5; ++n) {
        const std::string level = std::to_string(n);
        // The ids of one tower kind differ: its construction strip says AIR, while the tower
        // picture itself says FLY. The strips have 8 columns for each kind, whereas the towers'
        // own column counts vary.
        for (const char* kind : {"SIMPLE", "GROUND", "AIR", "AURA", "BRAKE"})
            EXPECT_EQ(manifest.at(std::string("IMAGE_") + kind + "_UPGRADE_TOWER_" + level).cols, 8);
        EXPECT_EQ(manifest.at("IMAGE_SIMPLE_TOWER_" + level).cols, 1);
        EXPECT_EQ(manifest.at("IMAGE_GROUND_TOWER_" + level).cols, 6);
        EXPECT_EQ(manifest.at("IMAGE_FLY_TOWER_" + level).cols, 6);
        EXPECT_EQ(manifest.at("IMAGE_AURA_TOWER_" + level).cols, 8);
        EXPECT_EQ(manifest.at("IMAGE_BRAKE_TOWER_" + level).cols, 6);
    }
    // One progress marker per level after the tutorial.
    EXPECT_EQ(manifest.at("IMAGE_PROGRESS").cols,
              static_cast<int>(media_test::ReadTable("levels.csv").rows.size()) - 1);
}

// Minimum frame sizes the fixed layouts need (hit areas the tutorial clicks, equal sizes of pairs).
struct FrameRule {
    // The limits apply to one frame, not to the whole strip, and a frame of exactly the minimum
    // size passes.
    const char* id;
    int minWidth, minHeight;
};
const FrameRule kFrames[] = {{"IMAGE_BACK_ICO_BUILDER_TOWER_SIMPLE_ACTIVE", 21, 20},
                             {"IMAGE_ARROW_UP_OVER", 20, 28},
                             {"IMAGE_SELL_OVER", 19, 28},
                             {"IMAGE_BONUS_ACTIVE", 23, 15},
                             {"IMAGE_DIALOG_BOX", 3, 3},
                             {"IMAGE_GROUND", 1940, 1940},
                             {"IMAGE_LOADING", 800, 600},
                             {"IMAGE_STORY_1", 800, 600},
                             {"IMAGE_FINAL", 800, 600}};

// Loads the manifest and its files through the game's own resource manager, so it checks the real
// pictures where the tests above check just the declarations.
TEST(Resources, EveryGroupLoadsFromTheDataFolder)
{
    const std::string data = QUINDARAVETH_DATA_DIR;
    // Either folder missing skips the test instead of failing it, so a tree whose media has not
    // been generated yet still gives a usable run.
    if (!Sexy::PathExists(data + "/media/images/res") || !Sexy::PathExists(data + "/media/sounds"))
        GTEST_SKIP() << "the generated pictures and sounds are not in " << data << " yet";
    const std::string previous = std::filesystem::current_path().string();
    // The manifest is opened below by a path relative to the data folder, so the process has to
    // stand there first. The old directory is remembered to be put back at the end.
    std::filesystem::current_path(data);
    Sexy::AudioSystem audio;
    ASSERT_TRUE(audio.Open(true));
    // The resource manager takes its sound manager from the audio system, which is why the audio
    // system is created and opened before it.
    Sexy::ResourceManager resources(audio.GetSoundManager());
    ASSERT_TRUE(resources.ParseResourcesFile("media\\properties\\resources.xml")) << resources.GetErrorText();
    for (const char* group :
         {"Init", "TitleScreen", "BetweenLevelsScreen", "StoryLineScreen", "Final", "HighScores", "Game"})
        EXPECT_TRUE(resources.LoadGroup(group)) << resources.GetErrorText();
    EXPECT_EQ(resources.CountGroupResources("Game"), 248);
    for (const auto& [id, cols] : kColumns) {
        auto image = resources.GetImageOrThrow(id);
        ASSERT_TRUE(image) << id;
        // A strip has to divide evenly into its columns: 96 pixels over 8 columns gives frames of
        // 12, while a width of 100 leaves a remainder of 4 and fails.
        EXPECT_EQ(image.GetImage()->GetWidth() % cols, 0) << id << " is not a whole number of frames wide";
    }
    for (const auto& rule : kFrames) {
        auto image = resources.GetImageOrThrow(rule.id);
        EXPECT_GE(image.GetImage()->GetFrameWidth(), rule.minWidth) << rule.id;
        EXPECT_GE(image.GetImage()->GetFrameHeight(), rule.minHeight) << rule.id;
    }
    // Compares single frames rather than whole pictures, so two strips with different numbers of
    // columns can still count as equal.
    const auto same = [&](const char* a, const char* b) {
        auto ia = resources.GetImageOrThrow(a), ib = resources.GetImageOrThrow(b);
        EXPECT_EQ(ia.GetImage()->GetFrameWidth(), ib.GetImage()->GetFrameWidth()) << a << " / " << b;
        EXPECT_EQ(ia.GetImage()->GetFrameHeight(), ib.GetImage()->GetFrameHeight()) << a << " / " << b;
    };
    same("IMAGE_HIT", "IMAGE_HIT_AIR");
    same("IMAGE_HIT", "IMAGE_HIT_BRAKE");
    same("IMAGE_STARS", "IMAGE_STARS_FLIPED");
    same("IMAGE_BUTTON_PLAY_STORY", "IMAGE_BUTTON_PLAY_STORY2");
    // Together with the line above, this ties three buttons to one size, just as the IMAGE_HIT
    // pairs tie three strips.
    same("IMAGE_BUTTON_MENU", "IMAGE_BUTTON_PLAY_STORY");
    same("IMAGE_CLOCK", "IMAGE_ARROW");
    same("IMAGE_MONSTER_LIFE1", "IMAGE_MONSTER_LIFE2");
    same("IMAGE_PLATE", "IMAGE_PLATE2");
    audio.Close();
    // The working directory belongs to the whole process, so tests that run later in it would
    // otherwise resolve relative paths from the data folder.
    std::filesystem::current_path(previous);
}

} // namespace
