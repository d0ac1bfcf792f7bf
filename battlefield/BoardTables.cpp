// The gameplay tables: pack sequences, monster packs, bonuses, levels, towers and scores,
// each row checked as it is read.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "battlefield/TowerRows.h"
#include "framework/FormatString.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace Sexy {

// Matches the word anywhere in the name, in lower case only: "minigame2" counts, "MiniGame" does
// not. A null level counts as an ordinary one.
bool IsMiniGameLevel(const LevelRecord* level)
{
    return level != nullptr && level->name.find("minigame") != std::string::npos;
}

namespace {

// For the tables that mix names and numbers; the score table holds only numbers and is opened
// without READ_AS_STRING.
constexpr int kReadNumbersAndStrings = RF_READ_AS_DOUBLE | READ_AS_STRING;

// Reads the cells of one row, remembering whether any of them failed.
class RowReader {
public:
    // Keeps a reference to the table, not a copy of the row, so it is good only while that table
    // stays open in the reader. The failure mark is never cleared: a loader reads all the cells it
    // needs and asks Bad once at the end.
    RowReader(DataTable& table, int row) : table(table), row(row) {}

    int Int(int column)
    {
        // Starts at 0 so that the value is defined even if GetInt fails without writing it; the
        // mark, not the value, tells a failure.
        int value = 0;
        if (!table.GetInt(column, row, value))
            bad = true;
        return value;
    }

    float Float(int column)
    {
        // A double beyond the float range, such as 1e39, has no defined conversion to float, so it
        // is refused before the cast.
        const double value = table.GetData(column, row);
        if (value == DATATABLE_BAD_NUMBER || std::fabs(value) > std::numeric_limits<float>::max()) {
            bad = true;
            return 0;
        }
        return static_cast<float>(value);
    }

    std::string Text(int column)
    {
        std::string out;
        // Only a negative result is a failure.
        if (table.GetString(out, column, row) < 0)
            bad = true;
        return out;
    }

    // For a cell that could be read but breaks a rule of its table, so that the loader still has a
    // single check to make.
    void Reject() { bad = true; }
    bool Bad() const { return bad; }

private:
    DataTable& table;
    int row;
    bool bad = false;
};

// Pieces of a cell separated by ","; an empty cell gives none.
std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> pieces;
    // Without this the loop below would give one empty piece, which the level table would then
    // refuse as a wave number.
    if (text.empty())
        return pieces;
    size_t start = 0;
    // The text after the last comma is a piece too, even when empty: "a,b" gives two pieces,
    // "a,,b" three with an empty middle one, and "a," gives "a" and an empty one.
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// "count,type,count,type..."; a trailing count without its type is dropped. A count no int
// holds makes the cell bad.
std::vector<PackEntry> ParsePackEntries(std::string text, bool& bad)
{
    std::vector<PackEntry> entries;
    // Each round eats one pair from the front. "3,orc,2,wolf" gives count 3, leaves "orc,2,wolf",
    // takes "orc", leaves "2,wolf"; the second round takes 2 and then "wolf" as the last type.
    // Text with no comma at all gives no entries.
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',')) {
        PackEntry entry;
        // The parse stands before "|| bad" so that it runs for every pair; the other way round,
        // one bad count would leave all later counts unread.
        bad = !ParseTableInt(text.substr(0, comma), entry.count) || bad;
        text.erase(0, comma + 1);
        const size_t next = text.find(',');
        if (next != std::string::npos) {
            entry.monsterType = text.substr(0, next);
            text.erase(0, next + 1);
        } else {
            // The last type ends at a line break if there is one; otherwise find gives npos and
            // substr takes the rest.
            entry.monsterType = text.substr(0, text.find('\n'));
            text.clear();
        }
        entries.push_back(entry);
    }
    return entries;
}

// Rows 0 to count - 2: a table's final line break gives one more, empty row.
int DataRowCount(const DataTable& table)
{
    // Column 0 is asked for its rows; when the table has no such column the out_of_range is taken
    // as no rows. A count of 3 gives 2, so the loaders read rows 0 and 1; a result of 0 or less
    // makes their loops run no times.
    try {
        return table.GetRowCount(0) - 1;
    } catch (const std::out_of_range&) {
        return 0;
    }
}

} // namespace

void DestroyMonsterPackTable(MonsterPackTable& table) { table.clear(); }

void DestroyPackSequenceTable(PackSequenceTable& table) { table.clear(); }

// Marks the load as failed before asking the app to shut down. It does not throw, so the callers
// must themselves skip the row or leave the table afterwards.
void Board::ReportTableFailure(const std::string& text)
{
    app->loadFailed = true;
    // The program ends with exit code 1: whoever started it sees why, not only the log.
    std::cerr << text << std::endl;
    LogMessage(text, LOG_ERROR, app->log);
    app->ShutDownApp();
}

void Board::LoadPackSequences()
{
    // A table counts as opened only if Open succeeds and leaves no error text. The loaders share
    // this one reader, so each must be done with its table before the next is opened.
    if (!tableReader.Open("media/properties/pack.csv", kReadNumbersAndStrings) || !tableReader.lastError.empty()) {
        ReportTableFailure(tableReader.lastError + " File pack.csv.");
        return;
    }
    const int rows = DataRowCount(tableReader);
    for (int row = 0; row < rows; ++row) {
        RowReader cells(tableReader, row);
        const std::string name = cells.Text(0);
        const std::string packs = cells.Text(1);
        if (cells.Bad()) {
            ReportTableFailure("Don't correct format data in file pack.csv.");
            continue;
        }
        // A name that appears twice keeps the later row. An empty list cell stores a sequence with
        // no waves, which is not the same as a missing name.
        packSequences[name] = SplitAtCommas(packs);
    }
}

void Board::LoadMonsterPacks()
{
    if (!tableReader.Open("media/properties/packs.csv", kReadNumbersAndStrings) || !tableReader.lastError.empty()) {
        ReportTableFailure(tableReader.lastError + " File packs.csv.");
        return;
    }
    const int rows = DataRowCount(tableReader);
    for (int row = 0; row < rows; ++row) {
        RowReader cells(tableReader, row);
        const std::string name = cells.Text(0);
        const int packMoney = cells.Int(1);
        // The counts are parsed from text already read, outside the row's reader, so their failure
        // is carried separately and joined in the check below.
        bool badCount = false;
        std::vector<PackEntry> entries = ParsePackEntries(cells.Text(2), badCount);
        if (cells.Bad() || badCount) {
            ReportTableFailure("Don't correct format data in file packs.csv.");
            continue;
        }
        // A later row with the same name replaces the whole pack; entries are not merged.
        monsterPacks[name] = MonsterPack{packMoney, std::move(entries)};
    }
}

void Board::LoadBonusTable()
{
    if (!tableReader.Open("media/properties/bonus.csv", kReadNumbersAndStrings) || !tableReader.lastError.empty()) {
        ReportTableFailure(tableReader.lastError + " File bonus.csv.");
        return;
    }
    const int rows = DataRowCount(tableReader);
    for (int row = 0; row < rows; ++row) {
        RowReader cells(tableReader, row);
        // The row number itself is the bonus kind, as the comparison with the BONUS_ constants
        // below shows, so the file's rows must stay in the order of those constants.
        BonusRow bonus;
        bonus.name = cells.Text(0);
        bonus.valuePercent = cells.Int(1);
        bonus.durationMs = cells.Int(2);
        bonus.dropChance = cells.Int(3);
        // The timed kinds' duration divides the bar's running disc and the villagers' fading pace.
        const bool timed = row <= BONUS_BRAKE_MONSTERS && row != BONUS_MONSTER_KILLER;
        if (cells.Bad() || (timed && bonus.durationMs <= 0)) {
            ReportTableFailure("Don't correct format data in file bonus.csv.");
            continue;
        }
        // Appended, so an entry's position equals its row only while no earlier row was skipped; a
        // skipped row has already been reported as a failed load.
        bonusTable.push_back(bonus);
    }
}

// Reads the levels in file order, which becomes their index for GetLevelRecord, and then sets up
// the current level: its map, its health and the village's hit counts.
void Board::LoadLevelTable()
{
    if (!tableReader.Open("media/properties/levels.csv", kReadNumbersAndStrings) || !tableReader.lastError.empty()) {
        ReportTableFailure(tableReader.lastError + " File levels.csv.");
        return;
    }
    const int rows = DataRowCount(tableReader);
    for (int row = 0; row < rows; ++row) {
        RowReader cells(tableReader, row);
        LevelRecord level;
        level.name = cells.Text(0);
        level.titleId = cells.Text(1);
        level.sequenceName = cells.Text(2);
        level.firstWaveDelay = cells.Int(3);
        level.releaseInterval = cells.Int(4);
        level.wavePause = cells.Int(5);
        level.startMoney = cells.Int(6);
        level.startHealth = cells.Int(7);
        level.villagersPerGroup = cells.Int(8);
        level.villagerSpeed = cells.Float(9);
        level.groupHaltDelay = cells.Int(10);
        level.firstGroupDelay = cells.Int(11);
        level.villagerReleaseInterval = cells.Int(12);
        level.shortDelay = cells.Int(13);
        // Wave numbers count from 1 in the file and from 0 in memory: "3,5,8" is stored as 2, 4,
        // 7. An empty cell means no villager waves and is not an error.
        for (const std::string& wave : SplitAtCommas(cells.Text(14))) {
            // Stored counted from 0, so the lowest int has no place.
            int number = 0;
            if (!ParseTableInt(wave, number) || number == std::numeric_limits<int>::min())
                cells.Reject();
            else
                level.villagerWaves.push_back(number - 1);
        }
        level.healthPerPerson = cells.Int(15);
        level.simpleLevels = cells.Int(16);
        level.groundLevels = cells.Int(17);
        level.airLevels = cells.Int(18);
        level.brakeLevels = cells.Int(19);
        level.auraLevels = cells.Int(20);
        level.bonusNames = cells.Text(21);
        level.dropMultiplier = cells.Float(22);
        // Both are divisors: the villagers' and the knight's speed, and the village's people.
        if (level.villagerSpeed <= 0 || level.healthPerPerson <= 0)
            cells.Reject();
        if (cells.Bad()) {
            ReportTableFailure("Don't correct format data in file levels.csv.");
            continue;
        }
        levels.push_back(std::move(level));
    }

    // Looked up only once the table is complete, since levels may move its records while it grows.
    const LevelRecord* current = GetCurrentLevel();
    if (current == nullptr) {
        // Without a level there is no map to load and nothing to play.
        ReportTableFailure("Don't correct format data in file levels.csv.");
        return;
    }
    app->LoadLevelMap(current->name, false);
    villageHitThisWave = 0;
    villageHitThisLevel = 0;
    // Both start from the same number, so the level begins with health equal to its base.
    health = current->startHealth;
    healthBase = current->startHealth;
}

void Board::LoadTowerTables()
{
    // Opens one table in the shared reader. A failure is reported here, so the caller only has to
    // skip that table; the remaining ones are still tried.
    const auto open = [this](const char* file) {
        if (!tableReader.Open(std::string("media/properties/") + file, kReadNumbersAndStrings) ||
            !tableReader.lastError.empty()) {
            ReportTableFailure(tableReader.lastError + " File " + file + ".");
            return false;
        }
        return true;
    };
    const auto badCell = [this](const char* file) {
        ReportTableFailure(std::string("Don't correct format data in file ") + file + ".");
    };

    // These three tables have the same columns, so one loop reads them, each into its own vector.
    const std::pair<const char*, std::vector<TowerLevelRow>*> shooting[] = {
        {"towers_simple.csv", &towerTables.simple},
        {"towers_ground.csv", &towerTables.ground},
        {"towers_fly.csv", &towerTables.air},
    };
    for (const auto& [file, rowsOut] : shooting) {
        if (!open(file))
            continue;
        const int rows = DataRowCount(tableReader);
        for (int row = 0; row < rows; ++row) {
            RowReader cells(tableReader, row);
            // A braced list is evaluated from left to right, and the cells fill the fields in that
            // order. Changing the order of the row type's fields would silently move the columns.
            // Column 0 is not read.
            TowerLevelRow level{cells.Int(1), cells.Int(2), cells.Int(3), cells.Int(4),
                                cells.Int(5), cells.Int(6), cells.Int(7), cells.Int(8)};
            if (cells.Bad()) {
                badCell(file);
                continue;
            }
            rowsOut->push_back(level);
        }
    }

    if (open("towers_aura.csv")) {
        const int rows = DataRowCount(tableReader);
        for (int row = 0; row < rows; ++row) {
            RowReader cells(tableReader, row);
            // The same scheme as above with nine numbers, columns 1 to 9, for a row type of its
            // own.
            AuraLevelRow level{cells.Int(1), cells.Int(2), cells.Int(3), cells.Int(4), cells.Int(5),
                               cells.Int(6), cells.Int(7), cells.Int(8), cells.Int(9)};
            if (cells.Bad()) {
                badCell("towers_aura.csv");
                continue;
            }
            towerTables.aura.push_back(level);
        }
    }

    if (open("towers_brake.csv")) {
        const int rows = DataRowCount(tableReader);
        for (int row = 0; row < rows; ++row) {
            RowReader cells(tableReader, row);
            // Eleven numbers here, columns 1 to 11, again in the order of the row type's fields.
            BrakeLevelRow level{cells.Int(1), cells.Int(2), cells.Int(3), cells.Int(4),  cells.Int(5), cells.Int(6),
                                cells.Int(7), cells.Int(8), cells.Int(9), cells.Int(10), cells.Int(11)};
            if (cells.Bad()) {
                badCell("towers_brake.csv");
                continue;
            }
            towerTables.brake.push_back(level);
        }
    }
}

void Board::LoadScoreTable()
{
    if (!tableReader.Open("media/properties/score.csv", RF_READ_AS_DOUBLE) || !tableReader.lastError.empty()) {
        ReportTableFailure(tableReader.lastError + " File score.csv.");
        return;
    }
    // The table is a single row of seven numbers, so row 0 is read directly, without DataRowCount.
    RowReader cells(tableReader, 0);
    std::array<int, 7> values{};
    for (int column = 0; column < 7; ++column)
        values[static_cast<size_t>(column)] = cells.Int(column);
    if (cells.Bad()) {
        ReportTableFailure("Don't correct format data in file score.csv.");
        return;
    }
    // Handed over only after all seven cells were read, so a bad row leaves the app's earlier
    // values whole.
    app->scoreValues = values;
}

// A wave naming a pack or a monster type that no table holds would be empty or short; say so
// while loading rather than in the middle of a level.
void Board::CheckTableNames()
{
    // A level may offer no more levels of a tower than its table has rows.
    for (const LevelRecord& level : levels) {
        // Runs through the tower kinds by number, so the kinds from TOWER_SIMPLE to TOWER_BRAKE
        // must stay contiguous. A level offering 5 levels of a tower whose table has 4 rows fails
        // the load; 4 of 4 passes. The towers and levels must therefore be loaded before this
        // check.
        for (int kind = TOWER_SIMPLE; kind <= TOWER_BRAKE; ++kind) {
            if (OfferedTowerLevels(level, kind) > TowerTableRows(towerTables, kind)) {
                ReportTableFailure("Don't correct format data in file levels.csv.");
                return;
            }
        }
    }
    // Missing names are only logged, and the search goes on so that the log lists them all; a
    // monster that cannot be killed ends the load. A pack used by several levels is checked, and
    // logged, once for each use.
    for (const LevelRecord& level : levels) {
        const auto sequence = packSequences.find(level.sequenceName);
        if (sequence == packSequences.end()) {
            LogMessage(FormatString("Don't found pack sequence with name %s.", level.sequenceName.c_str()), LOG_ERROR,
                       app->log);
            continue;
        }
        for (const std::string& packName : sequence->second) {
            const auto pack = monsterPacks.find(packName);
            if (pack == monsterPacks.end()) {
                LogMessage(FormatString("Don't found pack with name %s.", packName.c_str()), LOG_ERROR, app->log);
                continue;
            }
            bool unusable = false;
            // This visit also checks the type names: ForEachPackEntry logs a type it cannot find
            // and does not call the function for it, so only known types reach the life test.
            ForEachPackEntry(pack->second, [&](const PackEntry&, const MonsterType& type) {
                unusable = unusable || type.life <= 0 || type.startLife <= 0;
            });
            // A life that no hit can take would leave the wave unable to end.
            if (unusable) {
                ReportTableFailure("Don't correct format data in file monsters.csv.");
                return;
            }
        }
    }
}

// Null for an index outside the table. The pointer leads into the levels vector, so it does not
// survive a change to that vector.
const LevelRecord* Board::GetLevelRecord(int index) const
{
    if (index < 0 || index >= static_cast<int>(levels.size()))
        return nullptr;
    return &levels[static_cast<size_t>(index)];
}

const std::vector<std::string>& Board::GetLevelWaves() const
{
    // Static so that the reference returned for a missing level or sequence outlives the call.
    static const std::vector<std::string> kNoWaves;
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return kNoWaves;
    const auto sequence = packSequences.find(level->sequenceName);
    return sequence != packSequences.end() ? sequence->second : kNoWaves;
}

// Null when the wave index is outside the level's waves, which for 5 waves means outside 0 to 4,
// and also when the wave names a pack that does not exist. Callers must handle null but cannot
// tell the two cases apart.
const MonsterPack* Board::GetCurrentPack() const
{
    const std::vector<std::string>& waves = GetLevelWaves();
    if (currentWaveIndex < 0 || currentWaveIndex >= static_cast<int>(waves.size()))
        return nullptr;
    const auto pack = monsterPacks.find(waves[static_cast<size_t>(currentWaveIndex)]);
    return pack != monsterPacks.end() ? &pack->second : nullptr;
}

void Board::ForEachPackEntry(const MonsterPack& pack,
                             const std::function<void(const PackEntry&, const MonsterType&)>& visit) const
{
    // Entries are visited in the order of their cell, and a type listed twice is visited twice. An
    // unknown type is logged on every call and skipped, so the visitor may see fewer entries than
    // the pack holds.
    for (const PackEntry& entry : pack.entries) {
        const MonsterType* type = FindMonsterType(entry.monsterType);
        if (type == nullptr) {
            LogMessage(FormatString("Don't found monster with name %s.", entry.monsterType.c_str()), LOG_ERROR,
                       app->log);
            continue;
        }
        visit(entry, *type);
    }
}

// The name must match exactly. The monster type stays owned by the app's table; callers only
// borrow it.
const MonsterType* Board::FindMonsterType(const std::string& name) const
{
    const auto type = app->monsterTypes.find(name);
    return type != app->monsterTypes.end() ? type->second.get() : nullptr;
}

} // namespace Sexy
