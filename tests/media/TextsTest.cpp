// Every text id the game asks for exists, in both edition columns, with its placeholder.

#include <gtest/gtest.h>

#include "MediaData.h"

namespace {

// Builds the list of ids that the first test looks up: a fixed part written out in full, then
// families put together from a stem and a number or a kind. The order has no meaning, since each
// id is looked up by itself. An id added here fails the test until text.csv has a row for it with
// both texts filled.
std::vector<std::string> RequiredIds()
{
    // The fixed part holds seven HELP_FIRST_ ids, the last seven of the list. The loops below add
    // the others, and the first test counts the whole family, so a hint added here changes that
    // count too.
    std::vector<std::string> ids = {"STR_TITLE_APP",
                                    "STR_PRESS_ANY_KEY",
                                    "STR_WELCOME_USER",
                                    "STR_CLICK_ME_1",
                                    "STR_CLICK_ME_2",
                                    "STR_POST_SCORE_DLG_DESC",
                                    "STR_POST_SCORE_DLG_BTN",
                                    "STR_CANCEL",
                                    "STR_OK",
                                    "STR_GET_READY",
                                    "STR_YES",
                                    "STR_NO",
                                    "STR_ARE_YOU_SURE_EXIT",
                                    "STR_SKIP_TUTORIAL",
                                    "STR_ARE_YOU_SURE",
                                    "STR_DELETE_USER_DESC",
                                    "STR_NO_SUPPORT_TITLE",
                                    "STR_NO_SUPPORT_DESC",
                                    "STR_WARNING_TITLE",
                                    "STR_WARNING_DESC",
                                    "STR_NO_WND_MODE_TITLE",
                                    "STR_NO_WND_MODE_DESC",
                                    "STR_POSTED_DLG",
                                    "STR_POSTED_CANT_DLG",
                                    "STR_INPUT_NAME_TITLE_DLG",
                                    "STR_INPUT_NAME_BODY_DLG",
                                    "STR_INPUT_NAME",
                                    "STR_RENAME_NAME_USER",
                                    "STR_DEFAULT_NAME",
                                    "STR_INPUT_NAME_REPEATE_TITLE_DLG",
                                    "STR_INPUT_NAME_REPEATE_DESC_DLG",
                                    "STR_CONFLICT_NAME_TITLE_DLG",
                                    "STR_CONFLICT_NAME_BODY_DLG",
                                    "STR_ADD_NEW_USER",
                                    "STR_DELETE_USER",
                                    "STR_CHANGE_USER_TITLE_DLG",
                                    "STR_MENU",
                                    "STR_RESUME_GAME",
                                    "STR_EXIT_TO_MAIN_MENU",
                                    "STR_RESTART",
                                    "STR_SKIP_MINIGAME",
                                    "STR_OPTIONS",
                                    "STR_ACCEPT",
                                    "STR_MUSIC_VOLUME",
                                    "STR_SOUND_VOLUME",
                                    "STR_3D_MODE",
                                    "STR_FULL_SCREEN",
                                    "STR_SHOW_HELP",
                                    "STR_SHOW_TOOLTIPS",
                                    "STR_START_GAME_DLG_1",
                                    "STR_START_GAME_DLG_2",
                                    "STR_START_GAME_DLG_3",
                                    "STR_CONTINUE",
                                    "STR_NEW_GAME",
                                    "STR_LEVEL_END",
                                    "STR_SCORE",
                                    "STR_GAME_OVER",
                                    "STR_GAME_OVER_DLG",
                                    "STR_GAME_OVER_DLG_AGAIN",
                                    "STR_TOOLTIP",
                                    "STR_LEVEL",
                                    "STR_PAUSE",
                                    "STR_WAVE",
                                    "STR_WAVE_FAST_MONSTERS",
                                    "STR_TUTORIAL",
                                    "STR_HELP_TUTORIAL",
                                    "STR_TITLE_HIGHSCORE_WND",
                                    "STR_CLOSE",
                                    "STR_MINIGAME1",
                                    "STR_HEADER_RESULT_DLG",
                                    "STR_SAVE_PEOPLES",
                                    "STR_NOT_SAVE_PEOPLES_IN_MINIGAME",
                                    "STR_NOT_TAKE_BONUSES_IN_MINIGAME",
                                    "STR_STORY1",
                                    "STR_STORY2",
                                    "STR_STORY3",
                                    "STR_STORY4",
                                    "TOOLTIP_LEVEL_UI",
                                    "TOOLTIP_BAROMETER_BOSS_UI",
                                    "TOOLTIP_BAROMETER_AIR_UI",
                                    "TOOLTIP_BAROMETER_GROUND_UI",
                                    "TOOLTIP_CLOCK_UI",
                                    "TOOLTIP_MONEY_UI",
                                    "TOOLTIP_SCORE_UI",
                                    "TOOLTIP_MENU",
                                    "TOOLTIP_HEALTH_UI",
                                    "TOOLTIP_NOT_ENOUGH_MONEY_FOR_BUILD",
                                    "TOOLTIP_TOWER_INACCESSIBILITY",
                                    "TOOLTIP_MAX_LEVEL_UPGRADE_TOWER",
                                    "TOOLTIP_UPGRADE_TOWER",
                                    "TOOLTIP_NOT_ENOUGH_MONEY_FOR_UPGRADE",
                                    "TOOLTIP_SELL_TOWER",
                                    "TOOLTIP_SPEED_UP_TOWERS_UI",
                                    "TOOLTIP_STRENGTH_UP_TOWERS_UI",
                                    "TOOLTIP_SPEED_UP_HERO_UI",
                                    "TOOLTIP_MONSTER_KILLER_UI",
                                    "TOOLTIP_TIME_STOP_UI",
                                    "TOOLTIP_BRAKE_MONSTERS_UI",
                                    "TOOLTIP_BONUS_NOT_EXIST_UI",
                                    "TOOLTIP_BUGABOO",
                                    "TOOLTIP_GUN",
                                    "TOOLTIP_SUN",
                                    "TOOLTIP_KNIGHT",
                                    "TOOLTIP_START_DRAGON",
                                    "TOOLTIP_COMPLETE_LEVEL_1",
                                    "TOOLTIP_COMPLETE_LEVEL_2",
                                    "TOOLTIP_CURRENT_LEVEL",
                                    "TOOLTIP_NEXT_LEVEL",
                                    "HELP_FIRST_WAVE_END",
                                    "HELP_FIRST_MONSTER_ARRIVE_VILLAGE",
                                    "HELP_FIRST_FIVE_WAVE_END",
                                    "HELP_FIRST_START_MINIGAME",
                                    "HELP_FIRST_LONG_WAVE",
                                    "HELP_FIRST_HALF_PATH",
                                    "HELP_FIRST_MEETING_WITH_BOSS"};
    // The upper bound is included, so this gives STR_END_LEVEL_DLG_1 to STR_END_LEVEL_DLG_6,
    // without leading zeros.
    for (int i = 1; i <= 6; ++i)
        ids.push_back("STR_END_LEVEL_DLG_" + std::to_string(i));
    // Each kind gives three ids. SIMPLE, for example, gives TOOLTIP_SIMPLE_BUILD_ICO,
    // TOOLTIP_SIMPLE_BUILD_ICO_2 and HELP_FIRST_BUILD_SIMPLE_TOWER, so a sixth kind would also
    // raise the number of hints by one.
    for (const char* kind : {"SIMPLE", "GROUND", "AIR", "AURA", "BRAKE"}) {
        // The explicit std::string is needed because a literal and a const char* cannot be joined
        // with +.
        ids.push_back(std::string("TOOLTIP_") + kind + "_BUILD_ICO");
        ids.push_back(std::string("TOOLTIP_") + kind + "_BUILD_ICO_2");
        ids.push_back(std::string("HELP_FIRST_BUILD_") + kind + "_TOWER");
    }
    // Seven more hints, such as HELP_FIRST_TAKE_BONUS_MONEY.
    for (const char* bonus : {"MONEY", "SPEED_UP_TOWER", "STRENGTH_UP_TOWER", "SPEED_UP_HERO", "HERO_KILLER",
                              "STOP_TIME", "SPEED_DOWN_MONSTERS"})
        ids.push_back(std::string("HELP_FIRST_TAKE_BONUS_") + bonus);
    // Five more hints, with the word in the middle, such as HELP_FIRST_GUN_HELP.
    for (const char* feature : {"BUGABOO", "KNIGHT", "DRAGON", "GUN", "SUN"})
        ids.push_back(std::string("HELP_FIRST_") + feature + "_HELP");
    // Gives TUTORIAL_STR_1 to TUTORIAL_STR_11, again with the upper bound included.
    for (int i = 1; i <= 11; ++i)
        ids.push_back("TUTORIAL_STR_" + std::to_string(i));
    return ids;
}

// Reads the raw table instead of ReadTexts, because it has to see both text columns and notice an
// id that stands in two rows. It first turns the rows into a map, then checks the required ids
// against that map, and last counts the hints.
TEST(Texts, EveryRequiredIdHasATextInBothEditionColumns)
{
    const auto table = media_test::ReadTable("text.csv");
    std::map<std::string, std::pair<std::string, std::string>> texts;
    for (const auto& row : table.rows) {
        // This has to be fatal, since row[1] and row[2] are read just below and a short row has no
        // such elements. A row with a fourth column stops the test as well.
        ASSERT_EQ(row.size(), 3u) << row[0];
        // Must come before the assignment, which would itself put the id into the map. A repeated
        // id is reported but does not stop the test, and the later row then replaces the earlier
        // one.
        EXPECT_FALSE(texts.count(row[0])) << "id given twice: " << row[0];
        texts[row[0]] = {row[1], row[2]};
    }
    for (const auto& id : RequiredIds()) {
        // Fatal, because texts[id] on a missing id would insert an empty pair. The test therefore
        // stops at the first missing id and names it, while an empty text in either column is
        // reported and the loop goes on.
        ASSERT_TRUE(texts.count(id)) << id;
        EXPECT_FALSE(texts[id].first.empty()) << id;
        EXPECT_FALSE(texts[id].second.empty()) << id;
    }
    // Looks from the table's side: the loop above finds missing ids, while this count finds hint
    // rows that RequiredIds does not know.
    int hints = 0;
    // rfind with start position 0 can only match at the very beginning, so the comparison is a
    // test for a prefix. It yields true or false, which adds 1 or 0.
    for (const auto& [id, text] : texts)
        hints += id.rfind("HELP_FIRST_", 0) == 0;
    // The sum of the hints in RequiredIds: 7 from the fixed list, 5 for building, 7 for bonuses
    // and 5 for features make 24. Adding or removing a hint means changing the table, RequiredIds
    // and this number together.
    EXPECT_EQ(hints, 24);
}

// Checks one marker for each listed text. The markers are compared letter for letter with their
// brackets, so "[user]" would not pass for "[USER]".
TEST(Texts, PlaceholdersStandWhereTheyAreReplaced)
{
    auto texts = media_test::ReadTexts();
    // An id may stand here more than once if its text needs several markers, as each pair is
    // checked by itself.
    const std::pair<const char*, const char*> cases[] = {{"STR_WELCOME_USER", "[USER]"},
                                                         {"STR_DELETE_USER_DESC", "[USER]"},
                                                         {"STR_GAME_OVER_DLG", "[N]"},
                                                         {"STR_LEVEL_END", "[LEVEL]"},
                                                         {"TOOLTIP_COMPLETE_LEVEL_1", "[LEVEL]"},
                                                         {"TOOLTIP_COMPLETE_LEVEL_2", "[SCORE]"},
                                                         {"TOOLTIP_CURRENT_LEVEL", "[LEVEL]"},
                                                         {"STR_POST_SCORE_DLG_DESC", "[X]"}};
    // A missing id fails here too: the lookup yields an empty text, in which no marker is found.
    for (const auto& [id, marker] : cases)
        EXPECT_NE(texts[id].find(marker), std::string::npos) << id;
}

// Limits the length of three families by their prefix and the characters of every text. The limits
// are inclusive, so a tooltip of 60 characters passes and one of 61 fails. Ids outside the three
// families have only their characters checked, apart from the default name at the end.
TEST(Texts, FitTheirBoxesAndTheNameField)
{
    // size() counts bytes. That equals the number of characters only because the loop below admits
    // nothing beyond single-byte ASCII.
    for (const auto& [id, text] : media_test::ReadTexts()) {
        if (id.rfind("TOOLTIP_", 0) == 0) {
            EXPECT_LE(text.size(), 60u) << id;
        }
        if (id.rfind("HELP_FIRST_", 0) == 0) {
            EXPECT_LE(text.size(), 400u) << id;
        }
        if (id.rfind("TUTORIAL_STR_", 0) == 0) {
            EXPECT_LE(text.size(), 250u) << id;
        }
        // Allows the codes 32 to 126, from the space to the tilde. A tab or a line break fails,
        // and so does each byte of an accented letter in UTF-8, which gives two messages for a
        // two-byte letter.
        for (unsigned char c : text)
            EXPECT_TRUE(c >= 32 && c < 127) << id << " holds a character outside the fonts' set";
    }
    // The text is copied out of the temporary map, so it outlives this statement. A missing id
    // would give an empty name and pass here; its presence is checked by the first test.
    const auto name = media_test::ReadTexts()["STR_DEFAULT_NAME"];
    EXPECT_LE(name.size(), 10u);
}

// The credits are numbered lines without gaps. A line may be empty, as long as its id exists, but
// the three headings may not.
TEST(Texts, CreditsFillTheirLinesAndNameTheLibraries)
{
    auto texts = media_test::ReadTexts();
    std::string all;
    // Goes through CREDITS1 to CREDITS104. Presence is checked before texts[id] is read, because
    // reading a missing id would create it.
    for (int n = 1; n <= 104; ++n) {
        const std::string id = "CREDITS" + std::to_string(n);
        EXPECT_TRUE(texts.count(id)) << id;
        // The line break keeps the end of one line and the start of the next from forming a
        // library's name together.
        all += texts[id] + "\n";
    }
    // These line numbers are fixed, so inserting a credit above a heading shifts the heading and
    // means changing its number here.
    for (int heading : {1, 58, 79})
        EXPECT_FALSE(texts["CREDITS" + std::to_string(heading)].empty()) << heading;
    // The search respects case and does not care which line holds the name, so credits may be
    // moved about freely.
    for (const char* library : {"SDL2", "pixman", "FreeType", "fontconfig", "Tremor", "pugixml", "cairo", "libvorbis"})
        EXPECT_NE(all.find(library), std::string::npos) << library;
}

// Takes the ids from the monster table, so a new row there asks for its two texts without a change
// to this test.
TEST(Texts, EveryMonsterPictureHasItsNameAndDescription)
{
    auto texts = media_test::ReadTexts();
    // The loop refers to a member of the temporary table, which keeps the whole table alive until
    // the loop ends.
    for (const auto& row : media_test::ReadTable("monsters.csv").rows) {
        // A copy, because the row is const and the name is changed to capitals in place. A name
        // "abc" would ask for ABC and ABC_HEADER.
        std::string key = row[1];
        // toupper is defined only for values of unsigned char and EOF, hence the inner cast; a
        // negative char passed directly would be undefined behaviour.
        for (auto& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Missing and empty texts fail alike, since the lookup gives an empty text for an unknown
        // key.
        EXPECT_FALSE(texts[key].empty()) << key;
        EXPECT_FALSE(texts[key + "_HEADER"].empty()) << key << "_HEADER";
    }
}

} // namespace
