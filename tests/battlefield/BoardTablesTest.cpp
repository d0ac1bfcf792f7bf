/*
 * Loads the Board from its CSV tables, shipped or altered, and checks what it keeps, what it drops
 * and what it reports. A case that needs other tables makes a ScratchTables below the fixture's
 * folder, edits rows or files in it, and then calls Rebuild, which replaces the Board that SetUp
 * made. The edits have to come before Rebuild, because the new Board reads the tables from the
 * working folder that Rebuild sets. The results are read from the Board's table members, from
 * app->loadFailed and from the log. The app outlives the swap, so monster types changed through it
 * still count in the second load.
 */
#include "BoardRun.h"

#include <filesystem>
#include <fstream>

using namespace Sexy;

namespace {

// A data folder that shares the shipped media but holds its own tables.
class ScratchTables {
public:
    // Copies the properties folder and links to the rest of media, so edited rows never reach the
    // shipped tables and the bulky files are not duplicated.
    explicit ScratchTables(const BoardScratchFolder& folder) : root(folder / "tables")
    {
        namespace fs = std::filesystem;
        // This has to be an absolute path: SetUp has already moved the working folder, and a
        // relative link target would be resolved from the link's own folder.
        const fs::path data(QUINDARAVETH_DATA_DIR);
        // Neither the copy nor the links create missing parents, so root and media have to exist
        // first.
        fs::create_directories(fs::path(root) / "media");
        for (const auto& entry : fs::directory_iterator(data / "media")) {
            if (entry.path().filename() == "properties")
                fs::copy(entry.path(), fs::path(root) / "media/properties", fs::copy_options::recursive);
            else
                fs::create_directory_symlink(entry.path(), fs::path(root) / "media" / entry.path().filename());
        }
    }

    // Replaces the line that starts with `key;` in a table, or appends it.
    void SetRow(const std::string& table, const std::string& key, const std::string& line) const
    {
        // The whole table is read into `text` before it is written back, since both streams use
        // the same path. A table that does not exist reads as empty and is then created with
        // `line` alone.
        const std::string path = root + "/media/properties/" + table;
        std::ifstream in(path);
        std::string text;
        std::string row;
        bool replaced = false;
        while (std::getline(in, row)) {
            // The match includes the semicolon and is tried at position 0 only, so the key `edge`
            // leaves a row such as `edge_a;...` alone. If several rows carry the key, each is
            // replaced.
            if (row.rfind(key + ";", 0) == 0) {
                row = line;
                replaced = true;
            }
            // getline strips the line end, so it is put back; an appended row therefore starts on
            // a line of its own even if the file lacked a final newline.
            text += row + "\n";
        }
        if (!replaced)
            text += line + "\n";
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before a Rebuild reads it.
        std::ofstream(path, std::ios::trunc) << text;
    }

    // Lies inside the fixture's folder and goes with it. remove_all deletes symbolic links without
    // following them, so the shipped media stay.
    std::string root;
};

} // namespace

// A Board built anew on other tables, as the one the title screen made.
class BoardOnTables : public BoardRun {
protected:
    // Pointers and references into the old Board, such as its packs or levels, dangle after this
    // call. The working folder stays changed until TearDown restores it.
    void Rebuild(const std::string& workingFolder)
    {
        // The widget tree holds a plain pointer to the Board, so the Board is taken out of its
        // parent before it is destroyed.
        if (app->board != nullptr && app->board->GetParent() != nullptr)
            app->board->GetParent()->RemoveWidget(app->board.get());
        app->board.reset();
        // The tables are found relative to the working folder, so the switch comes before the new
        // Board is made.
        std::filesystem::current_path(workingFolder);
        app->board = std::make_unique<Board>(app.get());
        app->board->SetBounds(0, 0, app->width, app->height);
        app->widgetManager->AddWidget(app->board.get());
        // The fixture's shortcut still points at the destroyed Board until this line.
        board = app->board.get();
    }
};

TEST_F(BoardOnTables, ShippedTablesLoadCompletely)
{
    EXPECT_FALSE(app->loadFailed) << Log();
    EXPECT_GE(board->levels.size(), 2u);
    EXPECT_EQ(board->bonusTable.size(), 7u);
    EXPECT_FALSE(board->towerTables.simple.empty());
    EXPECT_FALSE(board->towerTables.aura.empty());
    EXPECT_FALSE(board->towerTables.brake.empty());
    // The file's 3 and 5 become 2 and 4, counted from 0 like currentWaveIndex.
    EXPECT_EQ(board->levels[1].villagerWaves, (std::vector<int32_t>{2, 4})) << "1-based in the file";
    EXPECT_EQ(app->scoreValues[0], 50);
    // Reports of an unknown pack and of an unknown monster both begin with these words, so their
    // absence means that the names in the tables were resolved.
    EXPECT_EQ(Log().find("Don't found"), std::string::npos) << Log();
}

TEST_F(BoardOnTables, PackListsAndLevelColumnsAreParsedAsTheyStand)
{
    ScratchTables tables(folder);
    // After the money comes a flat list of count and type pairs: here 3 goblins, then 2 orcs.
    tables.SetRow("packs.csv", "edge_a", "edge_a;120;3,m_goblin,2,m_orc");
    tables.SetRow("packs.csv", "edge_b", "edge_b;10;5");
    tables.SetRow("packs.csv", "edge_c", "edge_c;10;3,m_goblin,2");
    // A second edge_d row is appended straight to the file further down, because SetRow would
    // replace this one instead of adding a duplicate. The money of 11 checked below shows which
    // row won.
    tables.SetRow("packs.csv", "edge_d", "edge_d;10;1,m_goblin");
    tables.SetRow("packs.csv", "edge_e", "edge_e;99;4,m_orc");
    tables.SetRow("pack.csv", "edge_seq", "edge_seq;edge_a,edge_d");
    // An empty list must still give a sequence, one without packs; the lookup with at() below
    // would throw if the row were skipped.
    tables.SetRow("pack.csv", "edge_none", "edge_none;");
    tables.SetRow(
        "levels.csv", "edge",
        "edge;STR_LEVEL1;edge_seq;5000;1300;12000;160;20;3;0.5;4000;2500;1500;3000;1,4,7;2;3;2;0;0;0;MONEY;1.0");
    {
        // Two rows with one key: the later wins.
        std::ofstream(tables.root + "/media/properties/packs.csv", std::ios::app) << "edge_d;11;2,m_orc\n";
    }
    Rebuild(tables.root);

    const auto entries = [&](const std::string& pack) { return board->monsterPacks.at(pack).entries; };
    ASSERT_EQ(entries("edge_a").size(), 2u);
    EXPECT_EQ(entries("edge_a")[0].count, 3);
    EXPECT_EQ(entries("edge_a")[0].monsterType, "m_goblin");
    EXPECT_EQ(entries("edge_a")[1].count, 2);
    EXPECT_EQ(entries("edge_a")[1].monsterType, "m_orc");
    EXPECT_EQ(board->monsterPacks.at("edge_a").money, 120);
    EXPECT_TRUE(entries("edge_b").empty());
    ASSERT_EQ(entries("edge_c").size(), 1u) << "a count without its type is dropped";
    EXPECT_EQ(entries("edge_c")[0].monsterType, "m_goblin");
    EXPECT_EQ(board->monsterPacks.at("edge_d").money, 11);
    EXPECT_EQ(board->packSequences.at("edge_seq"), (std::vector<std::string>{"edge_a", "edge_d"}));
    EXPECT_TRUE(board->packSequences.at("edge_none").empty());
    // The row was appended at the end of the table, and levels keep the file's order.
    EXPECT_EQ(board->levels.back().name, "edge");
    EXPECT_EQ(board->levels.back().villagerWaves, (std::vector<int32_t>{0, 3, 6}));

    // Kill bonus and mix: 3 + 2 ground monsters sharing 120, then one kind only.
    board->currentLevelIndex = static_cast<int>(board->levels.size()) - 1;
    board->currentWaveIndex = 0;
    // Wave 0 is edge_a: its money of 120 over 3 + 2 = 5 monsters gives 24 for each kill, with
    // nothing left over.
    EXPECT_EQ(board->ComputeWaveMix(), 10);
    EXPECT_EQ(board->waveKillBonus, 24);
    EXPECT_EQ(board->waveKillBonusRest, 0);
    // edge_seq names two packs, so index 2 is the first one past its end.
    board->currentWaveIndex = 2;
    EXPECT_EQ(board->ComputeWaveMix(), 0) << "past the last wave";
}

TEST_F(BoardOnTables, BadPackOrMonsterNamesAreReportedAtLoadAndTheLevelStillEnds)
{
    ScratchTables tables(folder);
    // The three names give three waves: an unknown pack, a known pack whose only monster type is
    // unknown, and a shipped pack that can be played.
    tables.SetRow("pack.csv", "seq_level1", "seq_level1;no_such_pack,bad_pack,level1_w1");
    tables.SetRow("packs.csv", "bad_pack", "bad_pack;30;3,m_nobody");
    Rebuild(tables.root);

    const std::string log = Log();
    EXPECT_NE(log.find("Don't found pack with name no_such_pack."), std::string::npos) << log;
    EXPECT_NE(log.find("Don't found monster with name m_nobody."), std::string::npos) << log;
    EXPECT_FALSE(app->loadFailed) << "a wave short of monsters is no reason to stop the game";

    StartLevel(1);
    EXPECT_EQ(board->GetWaveCount(), 3);
    // The two empty waves end as soon as they come; the third is a real one.
    ASSERT_TRUE(RunUntil([&] { return board->currentWaveIndex == 2 && !board->monsters.empty(); }, 60000))
        << "stuck at wave " << board->currentWaveIndex;
    // Passing two waves without monsters must not count as winning while the last wave is still on
    // the road.
    EXPECT_EQ(board->levelWonTick, 0u);
    // Each resolved death removes the monster at index 0, so the next one moves up to it. The
    // assertion leaves the test if a death is refused, where an EXPECT would repeat for ever.
    while (!board->monsters.empty()) {
        board->monsters[0].damage = board->monsters[0].life;
        ASSERT_TRUE(board->ResolveMonsterDeath(0));
    }
    EXPECT_NE(board->levelWonTick, 0u);
}

TEST_F(BoardOnTables, LevelRowsWithAZeroDivisorAreBadCells)
{
    ScratchTables tables(folder);
    // The zero stands in the column after the villager waves; in level3 below it is the tenth
    // column.
    tables.SetRow(
        "levels.csv", "level2",
        "level2;STR_LEVEL2;seq_level2;5000;1250;12000;170;20;3;0.5;4000;2500;1500;3000;3,5;0;3;3;0;0;0;MONEY;1.0");
    tables.SetRow(
        "levels.csv", "level3",
        "level3;STR_LEVEL3;seq_level3;5000;1000;12000;200;20;3;0;4000;2500;1500;3000;3,6;2;4;3;2;0;0;MONEY;1.0");
    // Counted on the old Board, which already holds level2 and level3. SetRow replaces those rows,
    // so dropping both leaves two fewer.
    const size_t shipped = board->levels.size();
    Rebuild(tables.root);

    EXPECT_EQ(board->levels.size(), shipped - 2);
    EXPECT_TRUE(std::none_of(board->levels.begin(), board->levels.end(), [](const LevelRecord& level) {
        return level.name == "level2" || level.name == "level3";
    }));
    EXPECT_TRUE(app->loadFailed);
    EXPECT_NE(Log().find("Don't correct format data in file levels.csv."), std::string::npos);
}

TEST_F(BoardOnTables, NumbersThatNoIntHoldsAreBadCells)
{
    ScratchTables tables(folder);
    // A villager wave of the lowest int has no place counted from 0; a start money past the
    // range and a pack count past it neither.
    tables.SetRow("levels.csv", "level2",
                  "level2;STR_LEVEL2;seq_level2;5000;1250;12000;170;20;3;0.5;4000;2500;1500;3000;3,-2147483648;2;3;3;"
                  "0;0;0;MONEY;1.0");
    tables.SetRow("levels.csv", "level3",
                  "level3;STR_LEVEL3;seq_level3;5000;1000;12000;1e12;20;3;0.5;4000;2500;1500;3000;3,6;2;4;3;2;0;0;"
                  "MONEY;1.0");
    // The count exceeds 2147483647, the largest 32-bit int. The whole pack is dropped instead of
    // being kept with a cut-off count.
    tables.SetRow("packs.csv", "pack_huge", "pack_huge;10;99999999999,m1,");
    const size_t shipped = board->levels.size();
    Rebuild(tables.root);

    EXPECT_EQ(board->levels.size(), shipped - 2);
    EXPECT_EQ(board->monsterPacks.count("pack_huge"), 0u);
    EXPECT_TRUE(app->loadFailed);
    EXPECT_NE(Log().find("Don't correct format data in file levels.csv."), std::string::npos);
    EXPECT_NE(Log().find("Don't correct format data in file packs.csv."), std::string::npos);
}

TEST_F(BoardOnTables, ATableThatIsAFolderFailsAndSaysSoOnStderr)
{
    ScratchTables tables(folder);
    const std::string bonus = tables.root + "/media/properties/bonus.csv";
    // A folder cannot be created over a file of the same name, so the copied table goes first.
    // Opening a folder for reading can succeed on Linux, with the failure showing only at the
    // first read.
    std::filesystem::remove(bonus);
    std::filesystem::create_directory(bonus);
    testing::internal::CaptureStderr();
    Rebuild(tables.root);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(app->loadFailed);
    EXPECT_TRUE(board->bonusTable.empty());
    EXPECT_NE(Log().find("ERROR 0007: File not found!"), std::string::npos) << Log();
    EXPECT_NE(errors.find("ERROR 0007: File not found!"), std::string::npos) << errors;
    EXPECT_NE(errors.find("File bonus.csv."), std::string::npos) << errors;
}

TEST_F(BoardOnTables, ATimedBonusWithoutAPositiveDurationIsABadCell)
{
    ScratchTables tables(folder);
    tables.SetRow("bonus.csv", "TIME_STOP", "TIME_STOP;0;0;13");
    Rebuild(tables.root);

    EXPECT_TRUE(app->loadFailed);
    EXPECT_NE(Log().find("Don't correct format data in file bonus.csv."), std::string::npos) << Log();
    // KILLER and MONEY are the two bonuses that may stand in the table without a positive
    // duration.
    EXPECT_TRUE(std::none_of(board->bonusTable.begin(), board->bonusTable.end(), [](const BonusRow& row) {
        return row.durationMs <= 0 && row.name != "KILLER" && row.name != "MONEY";
    }));
}

TEST_F(BoardOnTables, AMissingTowerTableIsReportedAndTheOthersStillLoad)
{
    ScratchTables tables(folder);
    std::filesystem::remove(tables.root + "/media/properties/towers_aura.csv");
    Rebuild(tables.root);

    EXPECT_TRUE(app->loadFailed);
    EXPECT_NE(Log().find(" File towers_aura.csv."), std::string::npos) << Log();
    EXPECT_TRUE(board->towerTables.aura.empty());
    EXPECT_FALSE(board->towerTables.brake.empty());
    EXPECT_EQ(app->scoreValues[0], 50) << "score.csv still read";
}

TEST_F(BoardOnTables, AWaveMonsterWithoutAStartLifeFailsTheLoad)
{
    // The pack belongs to the Board from SetUp, so it is used before Rebuild destroys that Board.
    const MonsterPack* pack = board->GetCurrentPack();
    ASSERT_NE(pack, nullptr);
    ASSERT_FALSE(pack->entries.empty());
    // The monster types live in the app and Rebuild does not read them again, so the zero is still
    // there when the Board loads the otherwise unchanged shipped tables.
    app->monsterTypes.at(pack->entries[0].monsterType)->startLife = 0;
    Rebuild(QUINDARAVETH_DATA_DIR);

    EXPECT_TRUE(app->loadFailed) << "such a monster could never be killed, so its wave would never end";
    EXPECT_NE(Log().find("Don't correct format data in file monsters.csv."), std::string::npos) << Log();
}

TEST_F(BoardOnTables, ALevelOfferingMoreTowerLevelsThanItsTableHoldsFailsTheLoad)
{
    ScratchTables tables(folder);
    const std::string path = tables.root + "/media/properties/towers_simple.csv";
    std::ifstream in(path);
    std::string header;
    std::string first;
    std::getline(in, header);
    std::getline(in, first);
    // Closed before the same path is opened again and truncated; the header and the first level
    // are already in memory.
    in.close();
    std::ofstream(path, std::ios::trunc) << header << "\n" << first << "\n";
    Rebuild(tables.root);

    // The shortened table is valid in itself, which is why the complaint names levels.csv, whose
    // rows ask for more levels than it holds.
    ASSERT_EQ(board->towerTables.simple.size(), 1u);
    EXPECT_TRUE(app->loadFailed) << "the shipped levels offer more than one level of the simple tower";
    EXPECT_NE(Log().find("Don't correct format data in file levels.csv."), std::string::npos) << Log();
}
