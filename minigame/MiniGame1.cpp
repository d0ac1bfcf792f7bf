// The mini-game's set-up from its table and map, its update schedule with the clock, pauses and
// the timed points markers, its keys and its end.

#include "minigame/MiniGame1.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/Bonus.h"
#include "battlefield/Board.h"
#include "framework/Clock.h"
#include "framework/KeyCodes.h"
#include "framework/Random.h"
#include "minigame/MinigameEndDialog.h"
#include "screens/dialogs/ChildMenuDialog.h"
#include "screens/dialogs/DialogIds.h"
#include "services/LogFile.h"

#include <algorithm>
#include <numbers>

namespace Sexy {

namespace {

// The monster list sits in the last column, index 3.
constexpr int kTableColumns = 4;

// Splits at commas and keeps empty pieces: "a,,b" gives "a", "" and "b", while empty text gives no
// names. Without a further comma the length passed to substr is huge, and substr cuts it to the
// rest of the text.
std::vector<std::string> SplitMonsterNames(const std::string& text)
{
    std::vector<std::string> names;
    if (text.empty())
        return names;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        names.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return names;
        start = comma + 1;
    }
}

} // namespace

// clockStartTick is copied from bonusCycleStartTick, so the class must declare bonusCycleStartTick
// first. The first bonus cycle lasts 3000 to 9000 ticks, in steps of 1000.
MiniGame1::MiniGame1(GameApp* application)
    : halfCell(application->cellSize / 2), bonusCycleLength((CrtRand() % 7 + 3) * 1000),
      bonusCycleStartTick(GetTickCount()), clockStartTick(bonusCycleStartTick),
      degreesToRadians(std::numbers::pi_v<float> / 180.0f), pathGrid(std::make_unique<PathGrid>()), app(application)
{
    wantsFocus = true;
    nowTick = clockStartTick;
    Setup();
}

MiniGame1::~MiniGame1() = default;

bool MiniGame1::Setup()
{
    DataTable& table = app->dataTable;
    if (!table.Open("media/properties/minigame1.csv", RF_READ_AS_DOUBLE | READ_AS_STRING) || !table.lastError.empty()) {
        LogMessage(table.lastError + " File minigame1.csv.", LOG_ERROR, app->log);
        app->ShutDownApp();
        return false;
    }

    const LevelRecord* level = app->board ? app->board->GetCurrentLevel() : nullptr;
    const std::string levelName = level != nullptr ? level->name : std::string();
    std::vector<std::string> monsterNames;
    const int rowCount = table.GetRowCount(0);
    for (int row = 0; row < rowCount - 1; ++row) {
        std::string key, mapName, monsterList;
        const double minutes = table.GetData(2, row);
        if (table.GetString(key, 0, row) < 0 || table.GetString(mapName, 1, row) < 0 ||
            table.GetString(monsterList, kTableColumns - 1, row) < 0 || minutes == DATATABLE_BAD_NUMBER) {
            LogMessage("Don't correct format data in file minigame1.csv.", LOG_ERROR, app->log);
            app->ShutDownApp();
            return false;
        }
        // The row has been checked before its name is compared, so a malformed row ahead of the
        // level's own also shuts the game down. With no current level the name is empty and no row
        // matches.
        if (levelName.empty() || key != levelName)
            continue;
        app->LoadLevelMap(mapName, true);
        const LevelMap& map = app->miniGameMap;
        monsterCells = map.cellTypes;
        // Copied before the loop further down clears the chain's starting cells in the live map.
        chainCells = map.cellTypes;
        columns = map.width / app->cellSize;
        rows = map.height / app->cellSize;
        durationMs = static_cast<float>(minutes * 60000.0);
        monsterNames = SplitMonsterNames(monsterList);
        break;
    }

    const std::vector<int> area = MonsterAreaCells();
    if (!area.empty()) {
        for (const std::string& name : monsterNames) {
            const auto type = app->monsterTypes.find(name);
            if (type == app->monsterTypes.end())
                continue;
            Monster monster;
            monster.monsterType = type->second.get();
            InitMonster(monster, area[static_cast<size_t>(CrtRand()) % area.size()]);
            // Stored first, because the destination is picked for the element inside the vector,
            // not for the local that was moved from.
            monsters.push_back(std::move(monster));
            PickMonsterDestination(monsters.back());
        }
    }

    LevelMap& map = app->miniGameMap;
    for (int cell = 0; cell < static_cast<int>(map.cellTypes.size()); ++cell) {
        const int type = map.cellTypes[static_cast<size_t>(cell)];
        if (type != 5 && type != 16)
            continue;
        // Types 5 and 16 both become 5 in chainCells and 0 in the live map, and each such cell
        // gets one figure. With 10 columns and cells of 32 pixels, cell 23 puts it at (96, 64).
        chainCells[static_cast<size_t>(cell)] = 5;
        map.cellTypes[static_cast<size_t>(cell)] = 0;
        Hero figure;
        ResetSegment(figure);
        figure.currentCell = cell;
        figure.walk.posX = static_cast<float>(cell % columns * app->cellSize);
        figure.walk.posY = static_cast<float>(cell / columns * app->cellSize);
        chain.push_back(std::move(figure));
    }
    // Counted before the bonus cycle adds points markers of its own, because RunEndTest compares
    // the killers taken with this number.
    markerCountAtStart = static_cast<int32_t>(map.markers.size());
    return true;
}

void MiniGame1::ResetSegment(Hero& figure)
{
    figure = Hero();
    figure.carriedBonus = -1;
    figure.segment = 0;
}

void MiniGame1::Update()
{
    Widget::Update();
    const uint32_t now = GetTickCount();
    if (app->miniGamePausedByDialog) {
        // Under a dialog the clock's start follows the tick, so the dialog's time is never
        // counted; what had elapsed comes back from elapsedAtPause. Monsters not yet released
        // begin their wait anew when the dialog closes.
        clockStartTick = now;
        if (!monstersReleased)
            monsterWaitTick = now;
        return;
    }
    if (paused) {
        clockStartTick = now;
    } else if (elapsedAtPause > 0) {
        // Puts the held time back: with 12000 elapsed at the pause and a resume at tick 50000, the
        // clock starts at 38000. The bonus cycle moves forward by the length of the pause.
        // Clearing elapsedAtPause makes this happen once per pause.
        clockStartTick = now - static_cast<uint32_t>(elapsedAtPause);
        bonusCycleStartTick += now - pauseStartTick;
        elapsedAtPause = 0;
    }

    Invalidate();
    nowTick = now;
    // Zero stands for not waiting. Until the wait is over the monsters are animated below but do
    // not walk.
    if (monsterWaitTick != 0 && now - monsterWaitTick > static_cast<uint32_t>(kMonsterReleaseDelay)) {
        monstersReleased = 1;
        monsterWaitTick = 0;
    }

    if (!paused) {
        UpdateBonusCycle();
        StrikeChain();
        AnimateMonsters();
        if (monsterWaitTick == 0)
            WalkMonsters();
        TurnChain();
        StepChainFrames();
        MoveChain();
        StepDeathEffects();
        UpdateClock();
        if (!chain.empty() && now - lastLeaderMoveTick > static_cast<uint32_t>(kLeaderRetargetInterval))
            MoveLeaderToMouse();
    }
    if (updateCount % kEndTestInterval == 0)
        RunEndTest();
}

// Runs one cycle measured from bonusCycleStartTick: the points marker stays for lifetime, blinks
// for blinkTime and is removed, and a new one appears when the cycle's length is exceeded.
void MiniGame1::UpdateBonusCycle()
{
    const int32_t lifetime = app->bonusDropLifetime;
    // At least 1, because it divides below.
    const int32_t blinkTime = std::max(1, app->bonusDropBlinkTime);
    const int64_t elapsed = static_cast<int64_t>(nowTick - bonusCycleStartTick);
    std::vector<MapMarker>& markers = app->miniGameMap.markers;

    if (elapsed > lifetime) {
        // Blinking speeds up as the end nears. With a blinkTime of 2000, n is 9 at 400 past the
        // lifetime, toggling every ninth update, and 5 at 2000 past it. Later n falls to zero and
        // below, and the check keeps it out of the modulo.
        const int n = static_cast<int>(10 - static_cast<double>(elapsed - lifetime) * 5 / blinkTime);
        if (n > 0 && updateCount % n == 0)
            bonusVisible = !bonusVisible;
    }
    if (elapsed > lifetime + blinkTime) {
        const auto points =
            std::find_if(markers.begin(), markers.end(), [](const MapMarker& m) { return m.kind == BONUS_POINTS; });
        if (points != markers.end())
            markers.erase(points);
        // A marker may vanish while blinked off, so the next one is made to start visible.
        bonusVisible = 1;
    }
    if (elapsed > bonusCycleLength) {
        bonusCycleStartTick = nowTick;
        // At least lifetime plus blinkTime, and up to 6000 more, so this marker's time runs out no
        // later than the cycle. If both end in one update, the old marker is erased before the new
        // one is added.
        bonusCycleLength = CrtRand() % 7 * 1000 + blinkTime + lifetime;
        const std::vector<int> area = MonsterAreaCells();
        if (!area.empty()) {
            const int cell = area[static_cast<size_t>(CrtRand()) % area.size()];
            markers.push_back({cell, cell % columns * app->cellSize, cell / columns * app->cellSize, BONUS_POINTS});
        }
    }
}

void MiniGame1::UpdateClock()
{
    const float elapsed = static_cast<float>(nowTick - clockStartTick);
    // Tested before the division, so a duration of zero ends the game instead of dividing by it.
    // At half the duration the hand stands at -180 degrees, stored in radians.
    if (durationMs <= elapsed) {
        End();
        return;
    }
    clockHandAngle = elapsed / durationMs * -360.0f * degreesToRadians;
}

// An empty chain ends the game at once. Otherwise all of these must hold: no killer marker is
// left, the killers taken equal the markers counted at the start, no spots remain and no figure in
// the chain is temporary.
void MiniGame1::RunEndTest()
{
    const LevelMap& map = app->miniGameMap;
    const bool killerLeft = std::any_of(map.markers.begin(), map.markers.end(),
                                        [](const MapMarker& m) { return m.kind == BONUS_MONSTER_KILLER; });
    const auto killersTaken = std::count(bonusesTaken.begin(), bonusesTaken.end(), BONUS_MONSTER_KILLER);
    const bool villagerInChain =
        std::any_of(chain.begin(), chain.end(), [](const Hero& figure) { return figure.temporary != 0; });
    if ((!killerLeft && killersTaken == markerCountAtStart && map.spots.empty() && !villagerInChain) || chain.empty())
        End();
}

void MiniGame1::End()
{
    // UpdateClock and RunEndTest can both get here within one Update; the flag keeps a second
    // dialog from opening.
    if (ended)
        return;
    ended = true;
    app->miniGamePausedByDialog = true;
    auto* dialog = new MinigameEndDialog(app->textTable["STR_HEADER_RESULT_DLG"], "", peopleSaved, bonusesTaken);
    const int w = IMAGE_RESULT != nullptr ? IMAGE_RESULT->GetWidth() : 400;
    const int h = IMAGE_RESULT != nullptr ? IMAGE_RESULT->GetHeight() : 360;
    // Centred on the widget: one 800 wide with a dialog of 400 puts it 200 to the right of x.
    dialog->SetBounds(x + (width - w) / 2, y + (height - h) / 2, w, h);
    app->OpenDialog(DIALOG_MINIGAME_END, dialog);
}

void MiniGame1::OnKeyDown(int key)
{
    if (app->miniGamePausedByDialog)
        return;
    const uint32_t now = GetTickCount();
    if (key == KEYCODE_ESCAPE) {
        // The elapsed time must be taken before an Update sees the dialog flag, because from then
        // on clockStartTick follows the tick.
        HoldClock(now);
        app->miniGamePausedByDialog = true;
        auto* menu = new ChildMenuDialog(app->textTable["STR_MENU"], "", DIALOG_MINIGAME_MENU);
        menu->SetBounds(width / 2 - 150, height / 2 - 285, 300, 570);
        app->OpenDialog(DIALOG_MINIGAME_MENU, menu);
    } else if (key == KEYCODE_SPACE || key == 'P') {
        // paused flips only after HoldClock, which returns early once it is set. On resuming,
        // Update restores the clock.
        if (!paused)
            HoldClock(now);
        paused = !paused;
    }
}

void MiniGame1::HoldClock(uint32_t now)
{
    // While paused the clock's start follows the tick, so a second pause would count from 0.
    if (paused || elapsedAtPause > 0)
        return;
    elapsedAtPause = static_cast<int32_t>(now - clockStartTick);
    pauseStartTick = now;
}

void MiniGame1::OnMouseMove(int mx, int my)
{
    mouseX = mx;
    mouseY = my;
}

void MiniGame1::MoveCursorToLeader()
{
    if (chain.empty())
        return;
    const Point origin = GetScreenPosition();
    app->WarpMouse(origin.x + static_cast<int>(chain.front().walk.posX),
                   origin.y + static_cast<int>(chain.front().walk.posY));
}

// With cells of 32 pixels and 10 columns, (100, 70) gives 3 + 2 * 10 = 23. Nothing is
// range-checked: an x past the right edge counts into the next row, and OnMap tells whether the
// index exists.
int MiniGame1::CellAt(float px, float py) const
{
    return static_cast<int>(px) / app->cellSize + static_cast<int>(py) / app->cellSize * columns;
}

bool MiniGame1::OnMap(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(app->miniGameMap.cellTypes.size());
}

// The index is used unchecked, so the cell must already have passed OnMap.
bool MiniGame1::IsChainBlocked(int cell) const
{
    const int type = app->miniGameMap.cellTypes[static_cast<size_t>(cell)];
    return type == 1 || type == 6;
}

// Collects the cells of type 8 from the live map. The list may be empty, so callers must test it
// before taking a random index modulo its size.
std::vector<int> MiniGame1::MonsterAreaCells() const
{
    std::vector<int> cells;
    const std::vector<int32_t>& types = app->miniGameMap.cellTypes;
    for (int cell = 0; cell < static_cast<int>(types.size()); ++cell)
        if (types[static_cast<size_t>(cell)] == 8)
            cells.push_back(cell);
    return cells;
}

} // namespace Sexy
