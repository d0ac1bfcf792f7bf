// Every level can be won by sensible building, judged by a pessimistic model of the battle, and is
// lost when nothing is built.

#include <gtest/gtest.h>

#include <map>

#include "BalanceModel.h"
#include "MediaData.h"
#include "tools/mapc/MapFile.h"

namespace {

using media_test::ReadTable;
using media_test::Split;

// Takes rows from the top of the table until `available` levels are held, so table order is
// upgrade order. Zero gives an empty vector, and a count above the table's length gives the whole
// table. std::stoi throws on a cell with no leading number, which fails the calling test.
std::vector<media_test::TowerLevel> TowerTable(const std::string& file, int rangeColumn, int intervalColumn,
                                               int available)
{
    std::vector<media_test::TowerLevel> out;
    for (const auto& row : ReadTable(file).rows) {
        if (static_cast<int>(out.size()) >= available)
            break;
        out.push_back(
            {std::stoi(row[1]), std::stoi(row[3]), std::stoi(row[rangeColumn]), std::stoi(row[intervalColumn])});
    }
    return out;
}

TEST(LevelBalance, SensibleBuildingWinsAndBuildingNothingLoses)
{
    std::map<std::string, media_test::ModelMonster> monsters;
    // Later tables refer to monsters by the name in column 0, so this map must be filled before
    // the packs are expanded.
    for (const auto& row : ReadTable("monsters.csv").rows)
        monsters[row[0]] = {row[0],           row[5] == "fly", std::stoi(row[3]), std::stoi(row[6]), std::stoi(row[7]),
                            std::stoi(row[9])};
    std::map<std::string, std::vector<std::string>> sequences;
    for (const auto& row : ReadTable("pack.csv").rows)
        sequences[row[0]] = Split(row[1], ',');
    std::map<std::string, media_test::ModelWave> packs;
    for (const auto& row : ReadTable("packs.csv").rows) {
        media_test::ModelWave wave{std::stoi(row[1]), {}};
        const auto parts = Split(row[2], ',');
        // A pack cell alternates count and type: "3,a,2,b" becomes three a and then two b, in that
        // order. A count left over without a type is skipped, and at() throws on a type that is
        // not in the monster table.
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            for (int n = 0; n < std::stoi(parts[i]); ++n)
                wave.monsters.push_back(monsters.at(parts[i + 1]));
        packs[row[0]] = wave;
    }
    for (const auto& row : ReadTable("levels.csv").rows) {
        if (row[0].find("minigame") != std::string::npos)
            continue;
        SCOPED_TRACE(row[0]);
        media_test::ModelLevel level;
        mapc::Diagnostics errors;
        // ASSERT leaves the whole test, so a map that does not compile also stops the levels after
        // it from being played.
        ASSERT_TRUE(
            mapc::CompileSourceFile(media_test::SourcePath("media/maps/" + row[0] + ".txt"), level.map, errors));
        level.startMoney = std::stoi(row[6]);
        level.health = std::stoi(row[7]);
        level.releaseMs = std::stoi(row[4]);
        // Waves are copied in the order of the level's sequence; at() throws on an unknown
        // sequence or pack instead of playing a shorter level.
        for (const auto& name : sequences.at(row[2]))
            level.waves.push_back(packs.at(name));
        // Columns 16, 17 and 18 say how many levels of each kind this level may use. The model
        // gets no brake or aura towers, although columns 19 and 20 count those too.
        level.kinds[0] = TowerTable("towers_simple.csv", 4, 8, std::stoi(row[16]));
        level.kinds[1] = TowerTable("towers_ground.csv", 4, 8, std::stoi(row[17]));
        level.kinds[2] = TowerTable("towers_fly.csv", 4, 8, std::stoi(row[18]));
        const auto result = media_test::PlayLevel(level);
        std::printf("%-10s health %3d of %3d, %2d towers, %2d upgrades, %3d monsters through, %2d of %2zu waves\n",
                    row[0].c_str(), result.healthLeft, level.health, result.towersBuilt, result.upgrades, result.leaked,
                    result.wavesPlayed, level.waves.size());
        EXPECT_GT(result.healthLeft, 0);
        // With no money nothing is built, and the village falls.
        level.startMoney = 0;
        // Between the two runs the test changes nothing but the money, so a loss here and a win
        // above come from building.
        EXPECT_LE(media_test::PlayLevel(level).healthLeft, 0);
    }
}

} // namespace
