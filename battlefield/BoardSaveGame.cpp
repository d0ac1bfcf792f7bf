// The profile's saved game: a level continued exactly where it was left, or the progress
// between two levels. The writer and the reader walk the same field lists (SavedFields.h and
// the lines below), so the two cannot drift apart.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "battlefield/SavedFields.h"
#include "framework/Clock.h"
#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "framework/UserDataFolder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Sexy {

namespace {

// This is the first value of the file, and ReadSavedGame turns down a file with any other number.
// A change to the order, number or meaning of the saved fields needs a new number here, or older
// files would be read into the wrong fields.
constexpr int32_t kSaveVersion = 1061;
// Far more than a level holds; a larger count is damage, not a list to allocate.
constexpr uint32_t kMaxRecords = 100000;
// Values per line of the level's first lines (7 to 21).
constexpr int kLevelLineLengths[] = {32, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1};
// A road villager's line has two spaces after its walk.
constexpr int kVillagerValuesBeforeDoubleSpace = 20;

// Writes values the way the standard stream insertion did: decimals, floats in the general
// form with six significant digits, one space between the values of a line.
class SaveWriter {
public:
    // The shared field walkers branch on this at compile time, so one template can hold code that
    // only one visitor supports, such as a test of the reader's ok.
    static constexpr bool kReading = false;

    // One tick serves the whole text, so all elapsed times in it are measured from the same
    // moment.
    SaveWriter(uint32_t nowTick, const GameApp& application) : app(application), now(nowTick) {}

    void Visit(const int32_t& v) { Put(std::to_string(v)); }
    void Visit(const uint32_t& v) { Put(std::to_string(v)); }
    // Any value but 0 is written as 1, because the reader takes every other digit for damage.
    void Visit(const uint8_t& v) { Put(v ? "1" : "0"); }
    void Visit(const float& v)
    {
        // Six digits keep the text short but round the value: 1234567 is written as 1.23457e+06
        // and reads back as 1234570.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6).ptr;
        Put(std::string(buffer, end));
    }
    // A running timer as the time it has run, at least 1 so that it never reads back as stopped.
    template <class Tick> void Visit(const SavedElapsed<Tick>& timer)
    {
        // With now at 10000, a tick of 4000 is written as 6000, a tick of 10000 as 1, and a
        // stopped timer as 0. The subtraction is unsigned, so it stays right when the tick counter
        // has wrapped in between.
        const auto tick = static_cast<uint32_t>(timer.tick);
        Put(std::to_string(tick != 0 ? std::max<uint32_t>(now - tick, 1) : 0));
    }
    template <class Type> void Visit(const SavedTypeName<Type>& name)
    {
        // A missing type still needs a word, as a gap would shift the values after it. The reader
        // looks this word up like any other and marks the file as damaged if no type has that
        // name.
        Word(name.type != nullptr ? name.type->name : std::string("EMPTY"));
    }
    template <class Cells> void Visit(const SavedCellList<Cells>& list)
    {
        Put(std::to_string(list.cells.size()));
        for (const int32_t cell : list.cells)
            Visit(cell);
    }
    template <class Cells> void Visit(const SavedTwoCells<Cells>& two)
    {
        // The line has room for exactly two cells: a shorter list is filled up with 0 and cells
        // after the second are not written.
        for (size_t i = 0; i < 2; ++i)
            Visit(i < two.cells.size() ? two.cells[i] : int32_t{0});
    }
    void Word(const std::string& v) { Put(v); }
    // The time since a start that counts even when it is 0.
    void Since(const uint32_t& tick) { Put(std::to_string(now - tick)); }
    void Section(const char* word)
    {
        Put(word);
        EndLine();
    }
    // The space that ends a run of values.
    void Space()
    {
        // With lineStarted cleared, the next value puts no space of its own in front, so a count,
        // Space() and a word give "3 NAME" with one space between them.
        text += ' ';
        lineStarted = false;
    }
    void EndLine()
    {
        text += '\n';
        lineStarted = false;
    }
    // Line breaks after the given numbers of values to come.
    template <size_t N> void BreakLinesAfter(const int (&lengths)[N]) { lineBreaks.assign(lengths, lengths + N); }
    // A second space after the given number of values to come.
    void DoubleSpaceAfter(int values) { doubleSpaceIn = values; }
    // Count calls this on both visitors; only the reader has a state to mark.
    void Fail() {}

    std::string text;
    const GameApp& app;

private:
    // The separator goes in front of a value, not behind it, so a plain line ends without a space.
    // A space added by doubleSpaceIn stands right after its value, and the next value's separator
    // then makes it two.
    void Put(const std::string& value)
    {
        if (lineStarted)
            text += ' ';
        text += value;
        lineStarted = true;
        if (doubleSpaceIn > 0 && --doubleSpaceIn == 0)
            text += ' ';
        // The front entry counts down to the end of the current line. When it reaches 0 it is
        // dropped, the line ends, and the next entry starts counting, so the caller adds no
        // EndLine for these lines.
        if (!lineBreaks.empty() && --lineBreaks.front() == 0) {
            lineBreaks.erase(lineBreaks.begin());
            EndLine();
        }
    }

    uint32_t now;
    bool lineStarted = false;
    int doubleSpaceIn = 0;
    std::vector<int> lineBreaks;
};

// Reads whitespace-separated values as the stream extraction did; the first value that is
// missing or malformed marks the whole file as damaged and stops the reading.
class SaveReader {
public:
    static constexpr bool kReading = true;

    // The reader keeps pointers into the text and copies nothing, so the string must outlive it
    // and stay unchanged.
    SaveReader(const std::string& contents, uint32_t nowTick, const GameApp& application)
        : app(application), at(contents.data()), end(contents.data() + contents.size()), now(nowTick)
    {
    }

    void Visit(int32_t& v) { Number(v); }
    void Visit(uint32_t& v) { Number(v); }
    void Visit(uint8_t& v)
    {
        // Anything but 0 and 1 is damage. Unlike the other overloads, which leave their target
        // alone after a failure, this one sets it to 0.
        int32_t value = 0;
        Number(value);
        if (value != 0 && value != 1)
            ok = false;
        v = ok && value == 1 ? 1 : 0;
    }
    void Visit(float& v)
    {
        const std::string_view token = Token();
        float value = 0;
        // The whole token must be used up, so "1.5x" fails. The conversion itself accepts "inf"
        // and "nan", which is why the result must also be finite.
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.empty() || result.ec != std::errc() || result.ptr != token.data() + token.size() ||
            !std::isfinite(value))
            ok = false;
        if (ok)
            v = value;
    }
    template <class Tick> void Visit(const SavedElapsed<Tick>& timer)
    {
        // With now at 50000, an elapsed time of 6000 gives tick 44000, and 0 stays a stopped
        // timer. If the clock is now lower than the elapsed time, the unsigned result wraps, yet
        // now minus tick still gives 6000.
        uint32_t elapsed = 0;
        Number(elapsed);
        if (ok)
            timer.tick = static_cast<Tick>(elapsed != 0 ? now - elapsed : 0);
    }
    template <class Type> void Visit(const SavedTypeName<Type>& name)
    {
        std::string word;
        Word(word);
        // The record gets a plain pointer to an entry that app.monsterTypes owns, so it holds only
        // as long as that entry does. An unknown name is damage here; the dragon's own type is
        // treated more mildly in LevelFields.
        const auto found = app.monsterTypes.find(word);
        if (found == app.monsterTypes.end())
            ok = false;
        else
            name.type = found->second.get();
    }
    template <class Cells> void Visit(const SavedCellList<Cells>& list)
    {
        uint32_t count = 0;
        Number(count);
        // The check stands before the loop, which also tests ok, so a huge count adds no cell at
        // all.
        if (count > kMaxRecords)
            ok = false;
        list.cells.clear();
        for (uint32_t i = 0; i < count && ok; ++i) {
            int32_t cell = 0;
            Visit(cell);
            list.cells.push_back(cell);
        }
    }
    template <class Cells> void Visit(const SavedTwoCells<Cells>& two)
    {
        // The list comes back with two entries whatever it held when saved, the zeros of the
        // padding included.
        two.cells.assign(2, 0);
        Visit(two.cells[0]);
        Visit(two.cells[1]);
    }
    void Word(std::string& v)
    {
        const std::string_view token = Token();
        if (token.empty())
            ok = false;
        if (ok)
            v.assign(token);
    }
    // There is no stopped state here: an elapsed time of 0 gives the present tick, where
    // SavedElapsed would give 0.
    void Since(uint32_t& tick)
    {
        uint32_t elapsed = 0;
        Number(elapsed);
        if (ok)
            tick = now - elapsed;
    }
    void Section(const char* word)
    {
        // The fixed words act as checkpoints: if the values before them were one too many or too
        // few, the word does not match and the reading ends there.
        std::string found;
        Word(found);
        if (found != word)
            ok = false;
    }
    // Tokens are split at any white space, so the layout calls that shape the written file have
    // nothing to do when reading.
    void Space() {}
    void EndLine() {}
    template <size_t N> void BreakLinesAfter(const int (&)[N]) {}
    void DoubleSpaceAfter(int) {}
    void Fail() { ok = false; }

    bool ok = true;
    const GameApp& app;

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    std::string_view Token()
    {
        // After the first failure every token is empty, and each caller takes an empty token for a
        // missing value. So later reads fail as well and callers need to test ok only before they
        // use what they read.
        if (!ok)
            return {};
        while (at < end && IsSpace(*at))
            ++at;
        const char* start = at;
        while (at < end && !IsSpace(*at))
            ++at;
        return {start, static_cast<size_t>(at - start)};
    }

    template <class T> void Number(T& v)
    {
        const std::string_view token = Token();
        T value{};
        // An unsigned target takes no minus sign, so "-1" as a count or a time is damage, as is a
        // number too large for its type.
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.empty() || result.ec != std::errc() || result.ptr != token.data() + token.size())
            ok = false;
        if (ok)
            v = value;
    }

    const char* at;
    const char* end;
    uint32_t now;
};

template <class A> auto Visitor(A& a)
{
    // The named parameter is an lvalue, so the reader's overloads with plain references can bind
    // to it, and a wrapper made on the spot, such as SavedElapsed, can be passed too. The lambda
    // refers to the visitor and must not outlive it.
    return [&a](auto&& value) { a.Visit(value); };
}

// A count, bounded so that damage cannot make the reader allocate or loop without end.
template <class A> uint32_t Count(A& a, size_t size)
{
    // The writer puts out the size given; the reader replaces it. When the reading fails, the old
    // size stays in count, so callers must test ok before they use the result.
    auto count = static_cast<uint32_t>(size);
    a.Visit(count);
    if (count > kMaxRecords)
        a.Fail();
    return count;
}

// A list with its count on the line before it and one record a line.
template <class A, class T, class F> void RecordList(A& a, std::vector<T>& list, F&& fields)
{
    const uint32_t count = Count(a, list.size());
    a.EndLine();
    if constexpr (A::kReading) {
        list.clear();
        for (uint32_t i = 0; i < count && a.ok; ++i) {
            // Each record starts from its default values, which fields missing from the list keep.
            // It joins the list only when all of it was read, so a damaged last record is not left
            // half filled.
            T record{};
            fields(record);
            if (a.ok)
                list.push_back(std::move(record));
        }
    } else {
        for (T& record : list) {
            fields(record);
            a.EndLine();
        }
    }
}

// A count and its values on one line.
template <class A> void IntList(A& a, std::vector<int32_t>& list)
{
    const uint32_t count = Count(a, list.size());
    // After a failure the list becomes empty instead of taking the size that Count handed back.
    if constexpr (A::kReading)
        list.assign(a.ok ? count : 0, 0);
    for (int32_t& value : list)
        a.Visit(value);
}

// A run of values each followed by a space, as many as the map has cells.
template <class A> void CellLine(A& a, std::vector<int32_t>& cells, size_t count)
{
    // The file holds no count for these lines; both sides take it from the loaded map. A vector of
    // another length is cut or filled with zeros first, so that the line has exactly one value per
    // cell.
    cells.resize(count);
    for (int32_t& cell : cells)
        a.Visit(cell);
    a.Space();
    a.EndLine();
}

// Lines 7 to 49: the level's whole state.
template <class A> void LevelFields(A& a, Board& b)
{
    const auto visit = Visitor(a);

    // The lengths add up to 50 values on 15 lines. They shape only the written text, but must
    // agree with what VisitSavedLevelFields visits: entries not used up would go on breaking the
    // lines that follow.
    a.BreakLinesAfter(kLevelLineLengths);
    VisitSavedLevelFields(b, visit);

    // The map must be loaded before this runs, as its size tells the reader where the cell lines
    // end.
    const size_t cellCount = b.app->levelMap.cellTypes.size();
    CellLine(a, b.app->levelMap.cellTypes, cellCount);
    // A snapshot not taken yet stands as the map itself, so that the line keeps its length.
    if (!A::kReading && b.cellStatesFromPrevWave.size() != cellCount)
        b.cellStatesFromPrevWave = b.app->levelMap.cellTypes;
    CellLine(a, b.cellStatesFromPrevWave, cellCount);

    RecordList(a, b.heroes, [&](Hero& h) { VisitSavedFields(h, visit); });
    const uint32_t jobs = Count(a, b.heroJobs.size());
    // The jobs share one line, so they do not go through RecordList, which ends the line after
    // every record.
    if constexpr (A::kReading)
        b.heroJobs.assign(a.ok ? jobs : 0, HeroJob{});
    for (HeroJob& job : b.heroJobs)
        VisitSavedFields(job, visit);
    a.EndLine();

    a.Section("KNIGHT");
    visit(b.knightHits);
    visit(b.knight.frame);
    visit(b.knight.frameTick);
    visit(b.knight.roadIndex);
    VisitSavedFields(b.knight.walk, visit);
    visit(b.knight.onRaisedCell);
    visit(b.knight.lift);
    // The value passes through a byte so that the file holds 0 or 1. It is stored back when
    // writing too, so saving also turns any other value of the live knight into 1.
    uint8_t knightSpare = b.knight.spareAfterWalk != 0 ? 1 : 0;
    visit(knightSpare);
    b.knight.spareAfterWalk = knightSpare;
    a.EndLine();

    a.Section("DRAGON");
    visit(b.dragon.huntTarget);
    visit(b.dragon.dragonState);
    visit(b.dragon.mealDamage);
    // An empty meal is written as a word of its own, which always reads back as empty.
    std::string mealType = b.dragon.mealType.empty() ? std::string("EMPTY") : b.dragon.mealType;
    // An empty string would leave no token in the file, and the meal timer after it would be read
    // as the type.
    a.Word(mealType);
    if constexpr (A::kReading)
        b.dragon.mealType = mealType == "EMPTY" ? std::string() : mealType;
    visit(SavedElapsed{b.dragon.mealTick});
    Monster& dragon = b.dragon;
    visit(dragon.frame);
    visit(dragon.animTick);
    visit(dragon.roadIndex);
    VisitSavedFields(dragon.walk, visit);
    visit(dragon.damage);
    visit(dragon.speedFactor);
    visit(dragon.slowEndTick);
    visit(dragon.slowValue);
    // A dragon of an unknown type keeps the type its level gave it.
    std::string dragonType = dragon.monsterType != nullptr ? dragon.monsterType->name : std::string("EMPTY");
    a.Word(dragonType);
    if constexpr (A::kReading) {
        const auto found = b.app->monsterTypes.find(dragonType);
        if (found != b.app->monsterTypes.end())
            dragon.monsterType = found->second.get();
    }
    visit(dragon.serial);
    visit(dragon.onRaisedCell);
    visit(dragon.lift);
    visit(SavedCellList{dragon.cellList});
    a.EndLine();

    a.Section("MONSTERS");
    RecordList(a, b.monsters, [&](Monster& m) { VisitSavedFields(m, visit); });
    const auto villager = [&](Villager& v) {
        // The writer uses the counter up within one villager's line, so it is set again for each
        // of them.
        a.DoubleSpaceAfter(kVillagerValuesBeforeDoubleSpace);
        VisitSavedFields(v, visit);
    };
    RecordList(a, b.villagers, villager);
    RecordList(a, b.villagersFromPrevWave, villager);

    const auto tower = [&](Tower& t) { VisitSavedFields(t, visit); };
    a.Section("TOWERS");
    RecordList(a, b.towers, tower);
    a.Section("TOWERS_FROM_PREV_WAVE");
    RecordList(a, b.towersFromPrevWave, tower);
    IntList(a, b.inventoryFromPrevWave);
    a.EndLine();
    RecordList(a, b.projectiles, [&](Projectile& p) { VisitSavedFields(p, visit); });

    a.Section("BONUSES");
    RecordList(a, b.bonusDrops, [&](BonusDrop& d) {
        visit(d.cell);
        visit(d.x);
        visit(d.y);
        visit(d.kind);
        a.Since(d.startTick);
        visit(d.visible);
    });
    for (int slot = 0; slot < TIMED_BONUS_COUNT; ++slot) {
        TimedBonus& bonus = b.timedBonuses[slot];
        // These two slots are kept as on or off: a value of 2.5 is written as 1 and reads back as
        // 1.0. Because the assignment also runs when writing, the live value becomes 1.0 or 0.0 at
        // the same time.
        if (slot == TIMED_MONSTER_KILLER || slot == TIMED_TIME_STOP) {
            uint8_t on = bonus.value > 0 ? 1 : 0;
            visit(on);
            bonus.value = on ? 1.0f : 0.0f;
        } else {
            visit(bonus.value);
        }
        a.Since(bonus.startTick);
        visit(bonus.duration);
        a.EndLine();
    }
    a.EndLine();
}

// The file keeps the dragon's path and its place on it, but not the two cells of the leg it
// flies; they follow from the path, so that a flight goes on from where it was, not from the lair.
void RestoreDragonLeg(Dragon& dragon)
{
    if (dragon.cellList.empty())
        return;
    // With path {5, 6, 7}, index 1 gives the leg from 5 to 6, and index 0 gives 5 for both ends.
    // The load check allows -1 and measures the index against the road, not this path, so it is
    // clamped: -1 acts as 0 and 3 as 2.
    const auto at = static_cast<size_t>(std::clamp(dragon.roadIndex, 0, static_cast<int>(dragon.cellList.size()) - 1));
    dragon.cellB = dragon.cellList[at];
    dragon.cellA = at > 0 ? dragon.cellList[at - 1] : dragon.cellB;
}

// Lines 2 to 6: what a game keeps from level to level.
template <class A> void ProgressFields(A& a, Board& b)
{
    // Hints and level scores have no count in the file; the lengths of their containers decide how
    // many values are read. Changing either length changes the file format.
    a.Section("INVENTORY");
    IntList(a, b.inventory);
    a.EndLine();
    for (uint8_t& hint : b.app->firstTimeHints)
        a.Visit(hint);
    a.Space();
    a.EndLine();
    for (int& levelScore : b.app->levelScores)
        a.Visit(levelScore);
    a.Space();
    a.EndLine();
    const uint32_t count = Count(a, b.presentedMonsterTypes.size());
    a.Space();
    if constexpr (A::kReading)
        b.presentedMonsterTypes.assign(a.ok ? count : 0, std::string());
    for (std::string& name : b.presentedMonsterTypes)
        a.Word(name);
    // The count already ended with a space, so an empty list needs no second one: the line is "0 "
    // without names and "2 A B " with two.
    if (!b.presentedMonsterTypes.empty())
        a.Space();
    a.EndLine();
}

// Writes the file under a temporary name and renames it over the old one, so that a save cut
// short leaves the previous one whole.
bool WriteWholeFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing flushes what is still buffered, so a full disk may show up only here. The file under
    // the real name is replaced only after both the write and the close have succeeded.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    text.clear();
    char buffer[65536];
    size_t got = 0;
    // A read error ends the loop like the end of the file does. The text is then merely too short,
    // and SaveReader reports the missing values as damage.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return true;
}

} // namespace

std::string Board::WriteSavedGame()
{
    SaveWriter writer(nowTick, *app);
    // A mini-game level is marked as a stop between levels, since no level state is written for
    // it: the file ends after the progress lines.
    const uint8_t resume = resumeBetweenLevels || IsMiniGameLevel(GetCurrentLevel()) ? 1 : 0;
    writer.Visit(kSaveVersion);
    writer.Visit(currentLevelIndex);
    writer.Visit(score);
    writer.Visit(scoreAtLevelStart);
    writer.Visit(resume);
    writer.EndLine();
    ProgressFields(writer, *this);
    if (!IsMiniGameLevel(GetCurrentLevel()))
        LevelFields(writer, *this);
    return writer.text;
}

void Board::SaveGame()
{
    // A finished, lost or losing game and the tutorial keep the save they had.
    if (finalStoryShown || gameOver || levelLostTick != 0 || tutorialMode)
        return;
    const std::string path = GetSaveFilePath();
    if (path.empty())
        return;
    const std::string folder = GetUserDataFolder() + "save";
    if (!PathExists(folder))
        CreateFolderPath(folder);
    // The elapsed times are measured from nowTick, so it must be fresh before WriteSavedGame runs.
    nowTick = GetTickCount();
    LogMessage("Save game.", LOG_INFO, app->log);
    if (!WriteWholeFile(path, WriteSavedGame()))
        LogMessage("Can't write saved game " + path, LOG_WARNING, app->log);
}

bool Board::LoadGame(bool headerOnly)
{
    if (gameOver) {
        StartNewGame(false, true);
        return false;
    }
    const std::string path = GetSaveFilePath();
    std::string text;
    if (path.empty() || !ReadWholeFile(path, text))
        return false;
    // The timers are rebuilt backwards from this tick, and the pause starts at the very same
    // moment.
    nowTick = pauseStartTick = GetTickCount();
    return ReadSavedGame(text, headerOnly);
}

// The file is taken in three stages, each with its own way back. An unusable header changes
// nothing; damaged progress or level state restarts the saved level. A false result therefore does
// not mean that the board is untouched, and a mini-game level also returns false after its
// progress has been loaded.
bool Board::ReadSavedGame(const std::string& text, bool headerOnly)
{
    SaveReader reader(text, nowTick, *app);
    int32_t version = 0, levelIndex = 0, savedScore = 0, savedLevelStartScore = 0;
    uint8_t resume = 0;
    reader.Visit(version);
    reader.Visit(levelIndex);
    reader.Visit(savedScore);
    reader.Visit(savedLevelStartScore);
    reader.Visit(resume);
    // The header went into local variables, so nothing on the board has changed yet. A file of
    // another version is turned down without a message.
    if (!reader.ok || version != kSaveVersion || GetLevelRecord(levelIndex) == nullptr) {
        if (version == kSaveVersion)
            LogMessage("Damaged saved game: its header is unusable, so there is no game to continue.", LOG_WARNING,
                       app->log);
        return false;
    }
    currentLevelIndex = levelIndex;
    score = savedScore;
    scoreAtLevelStart = savedLevelStartScore;
    resumeBetweenLevels = resume;
    // Here true speaks for the header alone; the rest of the text has not been looked at.
    if (headerOnly)
        return true;

    // ProgressFields reads straight into these three, so copies are needed to undo a failed read.
    // The inventory has no copy and is emptied instead.
    const auto hints = app->firstTimeHints;
    const auto levelScores = app->levelScores;
    const auto presented = presentedMonsterTypes;
    ProgressFields(reader, *this);
    const bool inventoryUsable = std::all_of(inventory.begin(), inventory.end(), [](int32_t kind) {
        return kind >= BONUS_SPEED_UP_TOWERS && kind <= BONUS_BRAKE_MONSTERS;
    });
    if (!reader.ok || !inventoryUsable) {
        app->firstTimeHints = hints;
        app->levelScores = levelScores;
        presentedMonsterTypes = presented;
        inventory.clear();
        RestartSavedLevel();
        return false;
    }
    const LevelRecord* level = GetCurrentLevel();
    if (IsMiniGameLevel(level))
        return false;

    // The map comes first because its size sets the length of the cell lines, and StartLevel must
    // run before the saved fields overwrite what it sets up.
    app->LoadLevelMap(level->name, false);
    StartLevel();
    LogMessage("Load game.", LOG_INFO, app->log);
    // What the level start left, to put back whole should the file turn out damaged.
    SaveWriter levelStart(nowTick, *app);
    // The save format doubles as a snapshot: the fresh level is written to a string, and reading
    // it back undoes a failed load. Only fields that LevelFields visits are restored this way.
    LevelFields(levelStart, *this);
    LevelFields(reader, *this);
    if (!reader.ok || !LoadedStateIsConsistent()) {
        SaveReader undo(levelStart.text, nowTick, *app);
        LevelFields(undo, *this);
        RestartSavedLevel();
        return false;
    }
    RecordLoadedAuraBoosts();

    // Raw ticks of an old run mean nothing now; a slow never outlasts the longest one there is.
    int32_t longestSlow = 0;
    for (const BrakeLevelRow& row : towerTables.brake)
        longestSlow = std::max({longestSlow, row.slowDurationMs, row.areaSlowDurationMs});
    const uint32_t slowLimit = nowTick + static_cast<uint32_t>(longestSlow);
    const auto clampSlow = [slowLimit](Monster& monster) {
        // The signed difference compares ticks correctly even across a wrap of the counter. With
        // now at 50000 and a longest slow of 3000, an end at 90000 is cut to 53000 and one at
        // 51000 stays. A tick of 0 is left alone.
        if (monster.slowEndTick != 0 && static_cast<int32_t>(monster.slowEndTick - slowLimit) > 0)
            monster.slowEndTick = slowLimit;
    };
    std::for_each(monsters.begin(), monsters.end(), clampSlow);
    clampSlow(dragon);
    RestoreDragonLeg(dragon);
    SyncVillageWithHealth();

    // This is the same sum as in UpdateLoopSounds, which does not run while the game is paused, so
    // the hand is set here for the frames drawn before that. With a limit of 8000 and 2000 elapsed
    // it stands at -90 degrees, kept in radians.
    const uint32_t clock = villagerArrivalTick != 0 ? villagerArrivalTick : villagerCheckTick;
    const int32_t limit = villagerArrivalTick != 0 ? level->firstGroupDelay : level->shortDelay;
    if (clock != 0) {
        const uint32_t elapsed = nowTick - clock;
        if (limit <= 0 || elapsed > static_cast<uint32_t>(limit)) {
            clockHandAngle = 0;
            sounds.Stop(BoardSound::TIMER);
        } else {
            clockHandAngle = degToRad * (static_cast<float>(elapsed) / static_cast<float>(limit) * -360.0f);
        }
    }
    return true;
}

// The reader only proves that the values are well formed. This checks that indexes and kinds lie
// within their ranges before other code uses them. A new saved index or kind needs its check here
// as well.
bool Board::LoadedStateIsConsistent() const
{
    const auto cells = static_cast<int32_t>(app->levelMap.cellTypes.size());
    const auto road = static_cast<int32_t>(app->levelMap.roadPath.size());
    const auto monsterCount = static_cast<int32_t>(monsters.size());
    const auto isCell = [cells](int32_t cell) { return cell >= 0 && cell < cells; };
    // On a road of 40 cells the indexes -1 to 40 pass, so one place before and one past the road
    // count as valid, and neither may be used to index roadPath.
    const auto onRoad = [road](int32_t index) { return index >= -1 && index <= road; };
    const auto allCells = [&](const std::vector<int32_t>& list) {
        return std::all_of(list.begin(), list.end(), isCell);
    };
    const auto isKind = [](int32_t kind, int32_t low, int32_t high) { return kind >= low && kind <= high; };

    if (currentWaveIndex < 0 || currentWaveIndex > GetWaveCount() || !onRoad(knight.roadIndex) || sunTarget < -1 ||
        sunTarget >= monsterCount || selectedHero < 0 ||
        (!heroes.empty() && selectedHero >= static_cast<int>(heroes.size())))
        return false;
    for (const auto& list : {app->levelMap.cellTypes, cellStatesFromPrevWave})
        if (std::any_of(list.begin(), list.end(), [](int32_t type) { return type < 0 || type > 255; }))
            return false;
    for (const Hero& hero : heroes)
        if (!isCell(hero.homeCell) || (hero.currentCell != -1 && !isCell(hero.currentCell)) ||
            !isKind(hero.carriedBonus, -1, BONUS_POINTS) || !allCells(hero.path))
            return false;
    for (const Monster& monster : monsters)
        if (!onRoad(monster.roadIndex) || monster.monsterType == nullptr)
            return false;
    if (!onRoad(dragon.roadIndex) || !allCells(dragon.cellList))
        return false;
    for (const auto* list : {&villagers, &villagersFromPrevWave})
        for (const Villager& villager : *list)
            if (!onRoad(villager.roadIndex))
                return false;
    for (const auto* list : {&towers, &towersFromPrevWave})
        for (const Tower& tower : *list)
            if (!isCell(tower.cell) || !isKind(tower.kind, TOWER_SIMPLE, TOWER_BRAKE) || !isKind(tower.level, 0, 5) ||
                tower.target < -1 || (list == &towers && tower.target >= monsterCount))
                return false;
    if (!std::all_of(inventoryFromPrevWave.begin(), inventoryFromPrevWave.end(),
                     [&](int32_t kind) { return isKind(kind, BONUS_SPEED_UP_TOWERS, BONUS_BRAKE_MONSTERS); }))
        return false;
    for (const Projectile& projectile : projectiles)
        if (projectile.target < -1 || projectile.target >= monsterCount || !isCell(projectile.sourceCell) ||
            !isCell(projectile.layerCell) || !allCells(projectile.path))
            return false;
    for (const BonusDrop& drop : bonusDrops)
        if (!isCell(drop.cell) || !isKind(drop.kind, BONUS_SPEED_UP_TOWERS, BONUS_MONEY))
            return false;
    return true;
}

void Board::RestartSavedLevel()
{
    LogMessage("Damaged saved game: the saved level starts again.", LOG_WARNING, app->log);
    // Score, inventory and the resume flag are copied out before StartNewGame and put back after
    // it, so the restart keeps them whatever it resets. After damaged progress the inventory
    // arrives here already empty.
    const int32_t savedScore = score;
    const std::vector<int32_t> keptInventory = inventory;
    const uint8_t resume = resumeBetweenLevels;
    StartNewGame(false, false);
    inventory = inventoryFromPrevWave = keptInventory;
    score = displayedScore = scoreFromPrevWave = savedScore;
    scoreAtLevelStart = savedScore;
    resumeBetweenLevels = resume;
    // The snapshot comes last so that it is taken with the restored score and inventory, not with
    // those of a new game.
    if (GetCurrentLevel() != nullptr && !IsMiniGameLevel(GetCurrentLevel()))
        SnapshotForRestartWave();
}

} // namespace Sexy
