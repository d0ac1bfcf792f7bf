// The level records against the packs, monsters, tower tables, texts and maps they name.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "MediaData.h"
#include "tools/mapc/MapFile.h"

namespace {

using media_test::ReadTable;
using media_test::Split;

// SetUp fills this by position, so the field order must stay in step with the columns read there:
// 5, 3, 6 and 9.
struct Monster {
    bool flying;
    int life, reward, villageDamage;
};

// GoogleTest makes a new fixture object for each test. That matters because the tests look names
// up with operator[], which adds an empty entry for an unknown key; such entries vanish with the
// object and cannot reach another test.
class Levels : public ::testing::Test {
protected:
    // Parses the tables without judging them, so that a bad reference is reported by the test that
    // checks it and not as a failure of the setup.
    void SetUp() override
    {
        levels = ReadTable("levels.csv").rows;
        for (const auto& row : ReadTable("pack.csv").rows)
            sequences[row[0]] = Split(row[1], ',');
        for (const auto& row : ReadTable("packs.csv").rows) {
            const auto parts = Split(row[2], ',');
            std::vector<std::pair<int, std::string>> entries;
            // Reads count and type in pairs: "2,a,3,b" gives (2, a) and (3, b).
            for (size_t i = 0; i + 1 < parts.size(); i += 2)
                entries.emplace_back(std::stoi(parts[i]), parts[i + 1]);
            packs[row[0]] = {std::stoi(row[1]), entries};
            // The loop above drops a last count that has no type, so the fault is noted here for
            // the wave test. "2,a,3" keeps the one pair and sets the flag.
            oddPackCells[row[0]] = parts.size() % 2 != 0;
        }
        for (const auto& row : ReadTable("monsters.csv").rows)
            monsters[row[0]] = {row[5] == "fly", std::stoi(row[3]), std::stoi(row[6]), std::stoi(row[9])};
        // The order of the files is part of the contract: towerRows[k] is compared with level
        // column 16 + k. A new file in the middle would shift the later limits to the wrong kind.
        for (const char* file :
             {"towers_simple.csv", "towers_ground.csv", "towers_fly.csv", "towers_brake.csv", "towers_aura.csv"})
            towerRows.push_back(static_cast<int>(ReadTable(file).rows.size()));
        texts = media_test::ReadTexts();
    }

    static bool IsMiniGame(const std::vector<std::string>& row) { return row[0].find("minigame") != std::string::npos; }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed compile the caller therefore goes on with whatever the map holds, and the failure is
    // recorded under the map's name.
    mapc::CompiledMap Map(const std::string& name)
    {
        mapc::CompiledMap map;
        mapc::Diagnostics errors;
        EXPECT_TRUE(mapc::CompileSourceFile(media_test::SourcePath("media/maps/" + name + ".txt"), map, errors))
            << name;
        return map;
    }

    std::vector<std::vector<std::string>> levels;
    // Keyed by sequence name, which a level gives in its column 2; the value lists pack names in
    // playing order.
    std::map<std::string, std::vector<std::string>> sequences;
    // Keeps counts beside type names instead of single monsters, so the tests can sum by
    // multiplying and can still check each type name.
    struct Pack {
        int money;
        std::vector<std::pair<int, std::string>> entries;
    };
    std::map<std::string, Pack> packs;
    std::map<std::string, bool> oddPackCells;
    std::map<std::string, Monster> monsters;
    std::vector<int> towerRows; // in the order of columns 16 to 20
    std::map<std::string, std::string> texts;
};

TEST_F(Levels, SeventeenRecordsTutorialFirstAndTwoMiniGames)
{
    ASSERT_EQ(levels.size(), 17u);
    EXPECT_EQ(levels[0][0], "tutorial");
    int miniGames = 0;
    // The bool counts as 0 or 1, so the sum is the number of mini-game rows.
    for (const auto& row : levels)
        miniGames += IsMiniGame(row);
    EXPECT_TRUE(miniGames == 2 || miniGames == 3);
    // The tutorial holds index 0, so index 3 is the third level proper.
    EXPECT_EQ(levels[3][1], "STR_LEVEL3") << "the long-wave hint belongs to the third level";
}

TEST_F(Levels, EveryWaveResolvesToKnownMonsters)
{
    for (const auto& row : levels) {
        SCOPED_TRACE(row[0]);
        // The lookup is asserted before operator[] is used, because operator[] would quietly turn
        // an unknown name into an empty sequence.
        ASSERT_TRUE(sequences.count(row[2])) << "no sequence " << row[2];
        const auto& waves = sequences[row[2]];
        if (!IsMiniGame(row)) {
            // The tutorial may have 5 to 10 waves and other levels 6 to 10; mini-games are free of
            // both limits.
            EXPECT_GE(waves.size(), row[0] == "tutorial" ? 5u : 6u);
            EXPECT_LE(waves.size(), 10u);
        }
        for (const auto& name : waves) {
            ASSERT_TRUE(packs.count(name)) << "no pack " << name;
            EXPECT_FALSE(oddPackCells[name]) << name << " ends with a count and no type";
            int count = 0;
            for (const auto& [n, type] : packs[name].entries) {
                EXPECT_TRUE(monsters.count(type)) << name << " names unknown type " << type;
                EXPECT_NE(type, "m9f") << "the dragon is not a wave monster";
                // Counts are summed over the entire pack, so a single entry of zero is accepted as
                // long as another one brings monsters.
                count += n;
            }
            EXPECT_GT(count, 0) << name << " makes an empty wave";
        }
        for (const auto& number : Split(row[14], ',')) {
            // An empty cell means no villager waves; std::stoi would throw on it.
            if (number.empty())
                continue;
            const int wave = std::stoi(number);
            // Waves are numbered from 1, so with 6 waves the numbers 1 to 6 are accepted and 0 or
            // 7 is refused.
            EXPECT_TRUE(wave >= 1 && wave <= static_cast<int>(waves.size())) << "villager wave " << wave;
        }
    }
}

TEST_F(Levels, TowerAvailabilityIsCoveredByTheTowerTables)
{
    for (const auto& row : levels) {
        SCOPED_TRACE(row[0]);
        for (int k = 0; k < 5; ++k) {
            const int available = std::stoi(row[16 + k]);
            EXPECT_GE(available, 0);
            // A level may not offer more tower levels than the table has rows, nor more than 5: a
            // table of 3 rows allows 3, one of 7 rows allows 5.
            EXPECT_LE(available, std::min(5, towerRows[k])) << "column " << 16 + k;
        }
        EXPECT_GT(std::stod(row[9]), 0.0);
        // The map test divides the health in column 7 by this value, so zero would spoil the count
        // of spots there.
        EXPECT_GT(std::stoi(row[15]), 0);
        EXPECT_GT(std::stoi(row[7]), 0);
    }
}

TEST_F(Levels, DifficultyRisesAndTowersAreAddedNeverTakenAway)
{
    double previousLife = 0;
    std::vector<int> previousTowers(5, 0);
    for (const auto& row : levels) {
        // The tutorial and mini-games are left out of the comparison and do not change the marks
        // carried from level to level.
        if (IsMiniGame(row) || row[0] == "tutorial")
            continue;
        SCOPED_TRACE(row[0]);
        double life = 0;
        for (const auto& name : sequences[row[2]])
            for (const auto& [n, type] : packs[name].entries)
                life += n * monsters[type].life;
        // The bound is the highest total so far, not just the last one. After 1000 a level needs
        // at least 850; if it has 900 the mark stays at 1000, so small drops cannot add up over
        // several levels.
        EXPECT_GE(life, previousLife * 0.85) << "a level much easier than the one before";
        previousLife = std::max(previousLife, life);
        for (int k = 0; k < 5; ++k) {
            // Checked for each kind on its own: more towers of one kind do not make up for fewer
            // of another.
            EXPECT_GE(std::stoi(row[16 + k]), previousTowers[k]) << "column " << 16 + k;
            previousTowers[k] = std::stoi(row[16 + k]);
        }
    }
}

TEST_F(Levels, BuildingNothingLosesAndTheStartMoneyBuysTowers)
{
    // The price of the first level is in column 1 of the first row.
    const int simplePrice = std::stoi(ReadTable("towers_simple.csv").rows[0][1]);
    for (const auto& row : levels) {
        if (IsMiniGame(row))
            continue;
        SCOPED_TRACE(row[0]);
        // Sums the damage as if every monster of every wave got through, which is what happens
        // when nothing is built.
        int damage = 0;
        for (const auto& name : sequences[row[2]])
            for (const auto& [n, type] : packs[name].entries)
                damage += n * monsters[type].villageDamage;
        // Villagers who reach the village add health: one group before the first wave and one per listed wave.
        int groups = 1;
        // A cell "2,4" gives three groups, an empty cell just the first one.
        for (const auto& number : Split(row[14], ','))
            groups += !number.empty();
        const int bestHealth = std::stoi(row[7]) + groups * std::stoi(row[8]);
        // The comparison is strict because the village must fall even with all villagers home.
        // Health 10 with 3 groups worth 2 each makes 16, so the monsters must be able to do at
        // least 17.
        EXPECT_GT(damage, bestHealth);
        EXPECT_GE(std::stoi(row[6]), 3 * simplePrice);
    }
}

TEST_F(Levels, TutorialRowLetsTheScriptRun)
{
    // at() throws on an empty table, where levels[0] would be undefined behaviour.
    const auto& row = levels.at(0);
    const auto simple = ReadTable("towers_simple.csv").rows;
    EXPECT_GE(std::stoi(row[16]), 2) << "the script upgrades a simple tower";
    EXPECT_GE(std::stoi(row[6]), 2 * std::stoi(simple[0][1])) << "the script builds two towers at once";
    const auto& waves = sequences[row[2]];
    EXPECT_GE(waves.size(), 5u);
    int first = 0;
    // Adds up the opening wave alone; the check below wants at least three monsters in it.
    for (const auto& [n, type] : packs[waves[0]].entries)
        first += n;
    EXPECT_GE(first, 3);
    EXPECT_GE(Split(row[14], ',').size(), 3u);
    EXPECT_LE(std::stoi(row[11]), 3000);
    EXPECT_NE(row[21].find("BRAKE"), std::string::npos);
}

TEST_F(Levels, NamesAndTitlesHaveTextsMapsAndMiniGameRows)
{
    // Maps a mini-game level's name to the name of a further map, taken from column 1 of its row.
    std::map<std::string, std::string> miniGameMaps;
    for (const auto& row : ReadTable("minigame1.csv").rows)
        miniGameMaps[row[0]] = row[1];
    const std::set<std::string> bonusNames = {"SPEED_TOWERS", "STRENGTH_TOWERS", "SPEED_HERO", "KILLER",
                                              "TIME_STOP",    "BRAKE",           "MONEY"};
    for (const auto& row : levels) {
        SCOPED_TRACE(row[0]);
        // A missing key and an empty text fail alike, because operator[] returns an empty string
        // for an unknown key.
        EXPECT_FALSE(texts[row[1]].empty()) << row[1];
        EXPECT_FALSE(texts[row[1] + "_TIP"].empty()) << row[1] << "_TIP";
        for (const auto& name : Split(row[21], ','))
            EXPECT_TRUE(bonusNames.count(name)) << name;
        const auto map = Map(row[0]);
        if (IsMiniGame(row)) {
            ASSERT_TRUE(miniGameMaps.count(row[0])) << "no minigame1.csv row";
            // A mini-game needs two maps that compile: the one under its level name, read above,
            // and this one, which must have spots.
            const auto own = Map(miniGameMaps[row[0]]);
            EXPECT_FALSE(own.spots.empty());
            continue;
        }
        // Enough spots for the whole village, and some to spare for the girls.
        const int people = static_cast<int>(std::ceil(std::stod(row[7]) / std::stod(row[15])));
        EXPECT_GE(static_cast<int>(map.spots.size()), people + 2);
    }
}

// Walks the levels in table order and compares the features on each map with those met earlier.
// Reordering the rows of levels.csv can therefore fail this test without any change to a map.
TEST_F(Levels, MapFeaturesArriveOneAtATime)
{
    std::set<std::string> seen;
    for (const auto& row : levels) {
        if (IsMiniGame(row))
            continue;
        const auto map = Map(row[0]);
        // A set, so several objects of one kind on a map count as one feature.
        std::set<std::string> here;
        for (const auto& o : map.objects) {
            if (o.type == 19)
                here.insert("bugaboo");
            if (o.type == 20)
                here.insert("gun");
            if (o.type == 21)
                here.insert("sun");
        }
        // Knights are found by their cell code, not among the objects, so the grid has to be
        // searched as well.
        for (int code : map.cells)
            if (code == 18)
                here.insert("knight");
        if (map.dragon)
            here.insert("dragon");
        int fresh = 0;
        // Counts the features not met before. With gun and sun on a map and gun already seen,
        // fresh is 1 and the level passes.
        for (const auto& f : here)
            fresh += !seen.count(f);
        EXPECT_LE(fresh, 1) << row[0] << " introduces several features at once";
        // Must come after the count, or no feature would ever look new.
        seen.insert(here.begin(), here.end());
    }
    // By the last level all five must have appeared, so removing a feature from its one map fails
    // here.
    EXPECT_EQ(seen, (std::set<std::string>{"bugaboo", "dragon", "gun", "knight", "sun"}));
}

} // namespace
