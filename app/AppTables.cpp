/*
 * Fills the application's tables from the CSV files under "media/properties". The text, logo and
 * monster loaders reuse the one dataTable, so each copies what it needs into textTable, logos or
 * monsterTypes before the next one opens its file. They share a scheme: stop when the file cannot
 * be opened, skip a row with a bad cell, and report only the first such row. The tree and cloud
 * tables instead stay in DataTable members of their own, and one failure among them ends the
 * loading.
 */
#include "app/GameApp.h"

#include "framework/MemoryImage.h"
#include "services/OrbitDecoration.h"

#include <algorithm>

#include <stdexcept>

namespace Sexy {

namespace {

constexpr int kMonsterWalkColumns = 45;
constexpr int kMonsterIdleColumns = 9;
// Both logo times must stay below this; the fade time must also be at least 1.
constexpr int kLogoTimeLimit = 20000;

// The loaders read rows 0 to count - 2: a table's final line break yields one more, empty row.
int RowsToRead(const DataTable& table)
{
    try {
        // The lower bound keeps a count of 0 from giving -1; a table with 6 counted rows gives 5.
        return std::max(0, table.GetRowCount(0) - 1);
    } catch (const std::out_of_range&) {
        // GetRowCount can throw for column 0; such a table counts as having no rows, so the
        // loaders' loops are skipped.
        return 0;
    }
}

} // namespace

void GameApp::LoadTextTable()
{
    textTable.clear();
    dataTable.Open("media/properties/text.csv", READ_AS_STRING);
    if (!dataTable.lastError.empty()) {
        // Read before the framework is up: the log keeps the text and prints it to stderr.
        FailStartup(dataTable.lastError + " File text.csv.");
        return;
    }
    // Column 0 holds the id; the two editions take their wording from different columns of the
    // same row.
    const int textColumn = publisherEdition == EDITION_PUBLISHER ? 2 : 1;
    bool badCellReported = false;
    for (int row = 0, rows = RowsToRead(dataTable); row < rows; ++row) {
        std::string id;
        std::string text;
        if (dataTable.GetString(id, 0, row) < 0 || dataTable.GetString(text, textColumn, row) < 0) {
            if (!badCellReported)
                FailStartup("Don't correct format data in file text.csv.");
            badCellReported = true;
            continue;
        }
        // When an id appears twice, the later row replaces the earlier text.
        textTable[id] = text;
    }
}

void GameApp::LoadLogoTable()
{
    // Both flags, since a row mixes a name read as a string with times read as integers.
    dataTable.Open("media/properties/logos.csv", RF_READ_AS_DOUBLE | READ_AS_STRING);
    if (!dataTable.lastError.empty()) {
        ReportStartupFailure(dataTable.lastError + " File logos.csv.");
        return;
    }
    bool badCellReported = false;
    for (int row = 0, rows = RowsToRead(dataTable); row < rows; ++row) {
        LogoEntry entry;
        const bool readable = dataTable.GetString(entry.name, 0, row) >= 0 &&
                              dataTable.GetInt(1, row, entry.fadeTime) && dataTable.GetInt(2, row, entry.holdTime);
        // A negative holdTime passes on purpose, as it has a meaning of its own; a fadeTime of 0
        // does not.
        if (!readable || entry.fadeTime < 1 || entry.fadeTime >= kLogoTimeLimit || entry.holdTime >= kLogoTimeLimit) {
            if (!badCellReported)
                ReportStartupFailure("Don't correct format data in file logos.csv.");
            badCellReported = true;
            continue;
        }
        logos.push_back(entry);
    }
}

bool GameApp::LoadMonsterTable()
{
    dataTable.Open("media/properties/monsters.csv", RF_READ_AS_DOUBLE | READ_AS_STRING);
    if (!dataTable.lastError.empty()) {
        ReportStartupFailure(dataTable.lastError + " File monsters.csv.");
        return false;
    }
    bool badCellReported = false;
    for (int row = 0, rows = RowsToRead(dataTable); row < rows; ++row) {
        auto type = std::make_unique<MonsterType>();
        std::string flying;
        bool readable = dataTable.GetString(type->name, 0, row) >= 0 &&
                        dataTable.GetString(type->imageName, 1, row) >= 0 && dataTable.GetString(flying, 5, row) >= 0;
        // Indexed by column number, so numbers[7] is column 7; the text columns 0, 1 and 5 leave
        // their places at 0.
        int numbers[10] = {};
        for (const int column : {2, 3, 4, 6, 7, 8, 9})
            readable = readable && dataTable.GetInt(column, row, numbers[column]);
        // Life divides the damage share of every monster: a type without life cannot be played.
        if (!readable || numbers[3] <= 0) {
            if (!badCellReported)
                ReportStartupFailure("Don't correct format data in file monsters.csv.");
            badCellReported = true;
            continue;
        }
        type->startLife = numbers[2];
        type->life = numbers[3];
        type->reach = numbers[4];
        type->flying = flying == "fly";
        type->reward = numbers[6];
        type->speed = numbers[7];
        type->column8 = numbers[8];
        type->villageDamage = numbers[9];
        // Taken before the move, which leaves `type` null; the object itself stays where it is, so
        // the reference remains good.
        MonsterType& stored = *type;
        // Stored before its pictures load, so LoadMonsterImages meets this type in the map and has
        // to pass over it.
        monsterTypes[type->name] = std::move(type);
        LoadMonsterImages(stored);
    }
    // Rows that were skipped do not change the result; they show only through the failure report.
    return true;
}

void GameApp::LoadMonsterImages(MonsterType& type)
{
    // Looks for another type with the same image name and shares its pictures instead of decoding
    // them again. A type whose walk picture failed to load is no source, so the next type with
    // that name tries the file itself.
    for (const auto& [name, other] : monsterTypes) {
        if (other.get() != &type && other->imageName == type.imageName && other->walkImage != nullptr) {
            type.walkImage = other->walkImage;
            type.idleImage = other->idleImage;
            return;
        }
    }
    const std::string path = "media/images/" + type.imageName;
    type.walkImage = LoadImageFile(path, true);
    type.idleImage = LoadImageFile(path + "_idle", true);
    if (type.walkImage == nullptr) {
        // Without a walk picture the type keeps no idle picture either, so idleImage is set only
        // beside a walkImage.
        type.idleImage.reset();
        const std::string text = "There was an error loading the file: " + path;
        ReportStartupFailure(text);
        return;
    }
    type.walkImage->SetFrameGrid(kMonsterWalkColumns);
    type.walkImage->ConvertToPalette();
    // A missing idle picture is accepted without a report.
    if (type.idleImage != nullptr) {
        type.idleImage->SetFrameGrid(kMonsterIdleColumns);
        type.idleImage->ConvertToPalette();
    }
}

bool GameApp::LoadTreeAndCloudTables()
{
    struct OrbitTable {
        const char* path;
        DataTable* table;
        bool (*checkHeaders)(DataTable&); // the by-name lookups would read garbage without them
    };
    const OrbitTable tables[] = {
        {"media/properties/clouds.csv", &cloudsTable, OrbitDecoration::CheckItemTable},
        {"media/properties/clouds_images.csv", &cloudImagesTable, OrbitDecoration::CheckRectangleTable},
        {"media/properties/trees.csv", &treesTable, OrbitDecoration::CheckItemTable},
        {"media/properties/trees_images.csv", &treeImagesTable, OrbitDecoration::CheckRectangleTable},
    };
    // Errors from opening and from the header check both end up in lastError, so one test covers
    // them and the check's own result is not used. The first failure leaves the later tables
    // unopened.
    for (const OrbitTable& entry : tables) {
        entry.table->Open(entry.path, RF_READ_AS_DOUBLE);
        if (entry.table->lastError.empty())
            entry.checkHeaders(*entry.table);
        if (!entry.table->lastError.empty()) {
            LogMessage(entry.table->lastError + " File " + entry.path + ".", LOG_ERROR, log);
            return false;
        }
    }
    return true;
}

} // namespace Sexy
