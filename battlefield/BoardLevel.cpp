// Level start on the tile grid: the per-level reset, heroes from their homes, the grid path
// searches, and the background, map objects and cell grid.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Random.h"

#include <algorithm>

namespace Sexy {

// Turns the loaded level map into playing state and then answers path and drawing requests on the
// same cell grid. StartLevel counts the monsters, clears the old level, makes heroes from the home
// cells and derives mapColumns, which the path searches and cell drawing need before they can
// work. Both searches refill the shared pathGrid on entry, so nothing carries over from one search
// to the next. Build plates are drawn either as part of a combined backdrop or one by one among
// the map objects, and PlatedBackdrop decides which for both drawing steps.
void Hero::Init()
{
    // The assignment below wipes the whole hero, so the home cell is kept aside and put back.
    const int32_t home = homeCell;
    *this = Hero{};
    homeCell = home;
    carriedBonus = -1;
}

// Callers may ask about cells off the map: on a map of 300 cells both -1 and 300 read as
// CELL_OBSTACLE.
int Board::CellType(int cell) const
{
    const std::vector<int32_t>& types = app->levelMap.cellTypes;
    if (cell < 0 || cell >= static_cast<int>(types.size()))
        return CELL_OBSTACLE;
    return types[static_cast<size_t>(cell)];
}

// Every field that a level starts afresh, beside the map, the heroes and the grids that
// StartLevel builds from the map. A new per-level field is reset here.
void Board::ResetLevelState()
{
    sunTick = gunTick = knightTick = bugabooTick = 0;
    scareActive = bugabooBusy = sunRayActive = sunBusy = 0;
    // This holds a monster's serial, not its place in the list, so it stays right when other
    // monsters are removed.
    sunTarget = -1;
    knightCrushing = 0;
    // A road index of -1 means not on the road, as it does for monsters.
    knight.roadIndex = -1;
    knightFighting = 0;
    knightHitTick = 0;
    knightHits = 0;
    monumentReady = 1;
    starIdleTick = nowTick;
    starFrame = 0;
    tutorialPointerFrame = -1;
    EndTowerDrag();
    towerSelected = 0;
    selectedTowerIndex = hoveredTowerIndex = -1;
    upgradeArmed = sellArmed = 0;
    actionMode = 0;
    heroHoldTick = 0;
    menuPressed = mouseOverBuildBar = 0;
    HideAllTooltips();
    roadPreviewIndex = 0;
    roadPreview = CurveWalk{};
    firstWaveTick = nextWaveTick = villagerArrivalTick = villagerCheckTick = 0;
    lastReleaseTick = 0;
    spawnWaveRequested = villagerGroupRequested = 0;
    levelWonTick = levelLostTick = 0;
    stopped = 0;
    villageHitThisWave = villageHitThisLevel = 0;
    monsterNearVillage = monsterAtEntrance = 0;
    villagerHaltTick = girlSpawnTick = 0;
    for (TimedBonus& bonus : timedBonuses)
        bonus = TimedBonus{};
    app->ClearDisplayCursorImage(0);
    app->ClearDisplayCursorImage(1);
    sounds.Stop(BoardSound::TIMER);
    sounds.Stop(BoardSound::SPEED_UP_HERO);

    // The projectiles hold the handles of their emitters, so the emitters go before the list is
    // cleared.
    for (Projectile& projectile : projectiles)
        app->particles.DeleteEmitter(projectile.emitter);
    towers.clear();
    projectiles.clear();
    // Monsters and their position records are matched by index and must be emptied together. The
    // same goes for villagers and their draw records.
    monsters.clear();
    monsterPositions.clear();
    villagers.clear();
    villagerDrawRecords.clear();
    girls.clear();
    angels.clear();
    bonusDrops.clear();
    bouncingBonuses.clear();
    bonusesBroughtHome = 0;
    heroJobs.clear();
    currentJob = HeroJob{};
    hitEffects.clear();
    splashEffects.clear();
    groundFireEffects.clear();
    deathEffects.clear();
    moneyEffects.clear();
    effectFrameTick = deathStepTick = moneyStepTick = 0;
    floatingTexts.clear();
    // This also ends the sleep and brake particles, whose handles were lost when the monsters were
    // cleared.
    app->particles.DeleteAllEmitters();
    // Every emitter is gone, and with it the preview's.
    roadPreviewEmitter = EmitterHandle{};
}

// Without a current level it returns at once and leaves the running state untouched.
void Board::StartLevel()
{
    LevelMap& map = app->levelMap;
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;

    money = level->startMoney;
    // The displayed sum starts equal to the real one, so there is no difference to show at the
    // start.
    displayedMoney = level->startMoney;

    const int roadLength = static_cast<int>(map.roadPath.size());
    // A road of 41 cells gives 10 and 20. UpdateMonsters offers hints when a monster's road index
    // equals one of these.
    quarterRoadIndex = roadLength / 4;
    halfRoadIndex = roadLength / 2;
    CountWaveMonsters();

    ResetLevelState();

    const size_t cellCount = map.cellTypes.size();
    // Each layer gets one zeroed entry per map cell. UpdateMonsters takes the size of monsterLayer
    // as its cell limit, so the layers must match the current map.
    for (std::vector<int32_t>* layer : {&projectileLayer, &heroLayer, &girlCells, &knightLayer, &villagerCells,
                                        &monsterLayer, &cellStatesFromPrevWave})
        layer->assign(cellCount, 0);

    heroes.clear();
    for (size_t cell = 0; cell < cellCount; ++cell) {
        // The reference changes the map itself: home marks are used up here. A second start on the
        // same loaded map would find no homes and make no heroes.
        int32_t& type = map.cellTypes[cell];
        if (type != CELL_HOME_FREE && type != CELL_HOME)
            continue;
        type = type == CELL_HOME_FREE ? CELL_FREE : CELL_FORMER_HOME;
        Hero hero;
        hero.homeCell = static_cast<int32_t>(cell);
        // Init keeps only homeCell, so the cell has to be set before this call.
        hero.Init();
        heroes.push_back(std::move(hero));
    }
    for (Hero& hero : heroes)
        hero.currentCell = -1;

    // The towers were cleared above, so site marks still in the map would stand for towers that no
    // longer exist.
    for (int32_t& type : map.cellTypes) {
        if (type == CELL_SITE_TOP_LEFT || type == CELL_SITE_TOP_RIGHT || type == CELL_SITE_BOTTOM_LEFT ||
            type == CELL_SITE_BOTTOM_RIGHT)
            type = CELL_FREE;
    }

    // Cell numbers run row by row, so every conversion between cell and position rests on
    // mapColumns. With cells of 40 pixels a width of 800 gives 20 columns, while 810 leaves 10
    // pixels over and is refused below.
    mapColumns = map.width / cellSize;
    mapRows = map.height / cellSize;
    if (map.width % cellSize != 0 || map.height % cellSize != 0) {
        LogMessage("Not right parameters map, width or height not divide on sizetile without rest.", LOG_ERROR,
                   app->log);
        app->ShutDownApp();
    }

    // This replaces the 0 set by ResetLevelState, so it has to come after that call.
    roadPreviewIndex = 1;

    InitDragon();
    SyncVillageWithHealth();
}

// Adds up the entry counts of each wave's pack. A pack named by two waves counts twice, so 10
// monsters add 20, and a name without a pack adds nothing.
void Board::CountWaveMonsters()
{
    releasedMonsterCount = 0;
    levelMonsterCount = 0;
    for (const std::string& packName : GetLevelWaves()) {
        const auto pack = monsterPacks.find(packName);
        if (pack == monsterPacks.end())
            continue;
        ForEachPackEntry(pack->second,
                         [&](const PackEntry& entry, const MonsterType&) { levelMonsterCount += entry.count; });
    }
}

// Writes the route into the hero's own path, stored backwards: the target is at the front and the
// start's end at the back. A bad hero index changes nothing, while any other failure leaves that
// hero with an empty path.
bool Board::FindPath(int heroIndex, int startCell, int targetCell, bool blockTowerBase)
{
    if (heroIndex < 0 || heroIndex >= static_cast<int>(heroes.size()))
        return false;
    std::vector<int32_t>& path = heroes[static_cast<size_t>(heroIndex)].path;
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    // The limits are strict because the fill below also writes the column and row just past the
    // map. A map of 20 columns uses grid columns 0 to 20.
    if (mapColumns <= 0 || mapColumns >= kPathGridColumns || mapRows >= kPathGridRows || startCell < 0 ||
        targetCell < 0 || startCell >= cellCount || targetCell >= cellCount) {
        path.clear();
        return false;
    }

    for (int column = 0; column <= mapColumns; ++column) {
        for (int row = 0; row <= mapRows; ++row) {
            uint8_t& walk = pathGrid.walkability[PathGrid::WalkIndex(column, row)];
            // This closed edge stops a route from leaving the map on the right or at the bottom.
            if (column == mapColumns || row == mapRows) {
                walk = 1;
                continue;
            }
            const int cell = column + row * mapColumns;
            const int type = CellType(cell);
            const bool blocked = BlocksHeroes(type) || (blockTowerBase && type == CELL_SITE_TOP_LEFT);
            // 1 is blocked and 0 is open. The start and target cells stay open whatever their
            // type, or a hero could neither leave nor reach a cell that blocks heroes.
            walk = blocked && cell != startCell && cell != targetCell ? 1 : 0;
        }
    }

    // The search works in columns and rows: with 20 columns, cell 45 becomes column 5, row 2.
    std::vector<float> xs{static_cast<float>(startCell % mapColumns)};
    std::vector<float> ys{static_cast<float>(startCell / mapColumns)};
    if (!FindGridPath(static_cast<float>(targetCell % mapColumns), static_cast<float>(targetCell / mapColumns), xs[0],
                      ys[0], pathGrid, xs, ys)) {
        path.clear();
        return false;
    }
    const std::vector<int32_t> cells = PathPointCells(xs, ys, mapColumns);
    // The points begin at the start cell, so they are copied in reverse to put the start at the
    // back.
    path.assign(cells.rbegin(), cells.rend());
    path.insert(path.begin(), targetCell);

    // A hero never cuts diagonally through a site between its bottom-left and top-right cells:
    // it goes round by the bottom-right cell.
    const auto at = [&](size_t index) { return path[index]; };
    for (size_t s = 1; s < path.size(); ++s) {
        const int before = CellType(at(s - 1));
        const int here = CellType(at(s));
        // With 20 columns, take a site of cells 45, 46, 65 and 66. The step from 65 to 46 is the
        // diagonal, since 65 - 20 + 1 = 46, and the path 65, 46 becomes 65, 66, 46.
        if (before == CELL_SITE_BOTTOM_LEFT && here == CELL_SITE_TOP_RIGHT && at(s) == at(s - 1) - mapColumns + 1) {
            if (s > 1 && at(s - 2) == at(s - 1) - mapColumns) {
                path.erase(path.begin() + static_cast<std::ptrdiff_t>(s - 2));
                // Erasing an earlier entry moves the rest down by one, so s steps back to stay on
                // the same cell.
                --s;
            }
            path.insert(path.begin() + static_cast<std::ptrdiff_t>(s), at(s - 1) + 1);
            ++s;
            // If 47 follows 46 in the example, 46 is dropped and the path runs 65, 66, 47, without
            // the needless corner.
            if (s + 1 < path.size() && at(s + 1) == at(s) + 1)
                path.erase(path.begin() + static_cast<std::ptrdiff_t>(s));
        } else if (before == CELL_SITE_TOP_RIGHT && here == CELL_SITE_BOTTOM_LEFT &&
                   at(s - 1) == at(s) - mapColumns + 1) {
            // This is the same site in the other order: 46, 65 becomes 46, 66, 65. A 47 just
            // before 46 is dropped first, and below a 65 followed by 85 is dropped too.
            if (s > 1 && at(s - 2) == at(s - 1) + 1) {
                path.erase(path.begin() + static_cast<std::ptrdiff_t>(s - 2));
                --s;
            }
            path.insert(path.begin() + static_cast<std::ptrdiff_t>(s), at(s) + 1);
            ++s;
            if (s + 1 < path.size() && at(s + 1) == at(s) + mapColumns)
                path.erase(path.begin() + static_cast<std::ptrdiff_t>(s));
        }
    }
    return true;
}

// Adds one leg to a girl's route instead of replacing it as FindPath does. A failed search clears
// her whole path, including the legs planned earlier.
bool Board::FindVillagerPath(Girl& girl, int startCell, int targetCell)
{
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    if (mapColumns <= 0 || mapColumns >= kPathGridColumns || mapRows >= kPathGridRows || startCell < 0 ||
        targetCell < 0 || startCell >= cellCount || targetCell >= cellCount) {
        girl.path.clear();
        return false;
    }
    // The grid's column and row past the map are blocked, or a girl would walk off the map round
    // whatever stands in her way.
    for (int column = 0; column <= mapColumns; ++column) {
        for (int row = 0; row <= mapRows; ++row) {
            if (column == mapColumns || row == mapRows) {
                pathGrid.walkability[PathGrid::WalkIndex(column, row)] = 1;
                continue;
            }
            const int cell = column + row * mapColumns;
            const int type = CellType(cell);
            const bool blocked = BlocksGirls(type);
            pathGrid.walkability[PathGrid::WalkIndex(column, row)] =
                blocked && cell != startCell && cell != targetCell ? 1 : 0;
        }
    }
    std::vector<float> xs{static_cast<float>(startCell % mapColumns)};
    std::vector<float> ys{static_cast<float>(startCell / mapColumns)};
    if (!FindGridPath(static_cast<float>(targetCell % mapColumns), static_cast<float>(targetCell / mapColumns), xs[0],
                      ys[0], pathGrid, xs, ys)) {
        girl.path.clear();
        return false;
    }
    // The path is walked from its back, and this leg goes before the legs already on it.
    const std::vector<int32_t> cells = PathPointCells(xs, ys, mapColumns);
    // The extra entry at index 0 is for the target cell, and the reversed points fill the rest.
    std::vector<GirlWaypoint> leg(cells.size() + 1);
    leg[0].cell = targetCell;
    std::transform(cells.rbegin(), cells.rend(), leg.begin() + 1, [](int32_t cell) {
        GirlWaypoint waypoint;
        waypoint.cell = cell;
        return waypoint;
    });
    // A path 30, 31, 32 given the leg 12, 13, 29 becomes 12, 13, 29, 30, 31, 32. She still walks
    // 32, 31, 30 first and only then goes on to 29.
    girl.path.insert(girl.path.begin(), leg.begin(), leg.end());
    return true;
}

void Board::DrawBackground(Graphics* g)
{
    if (const MemoryImage* plated = PlatedBackdrop()) {
        g->DrawImage(plated, 0, 0);
        return;
    }
    DrawBackgroundPicture(*g);
}

// Besides drawing straight to the screen, this paints the picture underneath the plates when
// PlatedBackdrop has its combined image made.
void Board::DrawBackgroundPicture(Graphics& g) const
{
    const MemoryImage* background = app->levelMap.background.get();
    if (app->Is3DEnabled())
        g.DrawImageAtFloat(background, 0.0f, 0.0f);
    else
        g.DrawImage(background, 0, 0);
}

// Returns null when there are no plates or when a raised map object overlaps one. DrawBackground
// then draws the bare picture, and DrawMapObjects draws the plates in cell order.
const MemoryImage* Board::PlatedBackdrop()
{
    std::vector<PlatedBackground::Plate> plates;
    const std::vector<int32_t>& types = app->levelMap.cellTypes;
    // The mapColumns test guards the division and remainder in the body: before a level has set
    // the columns, no plates are collected.
    for (int cell = 0; mapColumns > 0 && cell < static_cast<int>(types.size()); ++cell)
        if (types[static_cast<size_t>(cell)] == CELL_SITE_TOP_LEFT)
            if (const Image* plate = BuildPlateImage(cell))
                plates.push_back({plate, (cell % mapColumns) * cellSize + plateOffsetX,
                                  (cell / mapColumns) * cellSize + plateOffsetY});
    if (plates.empty())
        return nullptr;
    // A map object drawn between two plates could lie over one and under the other.
    for (const MapObjectRecord& object : app->levelMap.objects) {
        const MemoryImage* image = app->FindMiscImage(object.name);
        // Only objects on CELL_RAISED cells matter, because DrawMapObjects draws no others.
        if (image == nullptr || object.cell < 0 || object.cell >= static_cast<int>(types.size()) ||
            types[static_cast<size_t>(object.cell)] != CELL_RAISED)
            continue;
        const Rect drawn(object.x, object.y, image->GetFrameWidth(), image->GetFrameHeight());
        for (const PlatedBackground::Plate& plate : plates)
            if (!drawn.Intersection(Rect(plate.x, plate.y, plate.image->GetWidth(), plate.image->GetHeight()))
                     .IsEmpty())
                return nullptr;
    }
    const MemoryImage* background = app->levelMap.background.get();
    // Doubling leaves the lowest bit for the drawing mode: content id 7 gives 14 without 3D and 15
    // with it. A change of picture or of mode therefore changes the key.
    const std::uint64_t backgroundKey =
        (background != nullptr ? background->GetContentId() : 0) * 2 + (app->Is3DEnabled() ? 1 : 0);
    return &platedBackground.Get(width, height, backgroundKey, plates,
                                 [this](Graphics& into) { DrawBackgroundPicture(into); });
}

void Board::DrawMapObjects(Graphics* g)
{
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    if (mapColumns <= 0)
        return;
    // The same test as in DrawBackground, so that a plate is not drawn both in the backdrop and
    // here.
    const bool platesDrawn = PlatedBackdrop() != nullptr;
    for (int cell = 0; cell < cellCount; ++cell) {
        const int type = app->levelMap.cellTypes[static_cast<size_t>(cell)];
        if (type == CELL_SITE_TOP_LEFT && !platesDrawn)
            DrawBuildPlate(g, (cell % mapColumns) * cellSize, (cell / mapColumns) * cellSize, cell);
        else if (type == CELL_RAISED)
            DrawMapObject(g, cell);
    }
}

// Finds the tower whose own cell is this one and picks the picture by whether work on it has
// started, is under way or is ordered. A cell without a tower gives null.
const Image* Board::BuildPlateImage(int cell) const
{
    const auto tower = std::find_if(towers.begin(), towers.end(), [cell](const Tower& t) { return t.cell == cell; });
    if (tower == towers.end())
        return nullptr;
    const bool worked = tower->workStarted || tower->underConstruction || tower->upgradeOrdered;
    return worked ? IMAGE_PLATE : IMAGE_PLATE2;
}

void Board::DrawBuildPlate(Graphics* g, int x, int y, int cell)
{
    g->DrawImage(BuildPlateImage(cell), x + plateOffsetX, y + plateOffsetY);
}

void Board::DrawMapObject(Graphics* g, int cell)
{
    const std::vector<MapObjectRecord>& objects = app->levelMap.objects;
    const auto object =
        std::find_if(objects.begin(), objects.end(), [cell](const MapObjectRecord& o) { return o.cell == cell; });
    if (object == objects.end())
        return;
    const MemoryImage* image = app->FindMiscImage(object->name);
    if (image == nullptr)
        return;
    // Decorations match the objects by index. An object without a decoration is drawn with cel 0.
    const size_t index = static_cast<size_t>(object - objects.begin());
    const int cel = index < app->mapDecorations.size() ? app->mapDecorations[index].currentCel : 0;
    g->DrawImageFrame(image, object->x, object->y, cel);
}

// Fills the free cells and draws a black line where a free cell meets another type, so that
// neighbouring free cells read as one outlined area.
void Board::DrawTileGrid(Graphics* g)
{
    const std::vector<int32_t>& types = app->levelMap.cellTypes;
    const int count = static_cast<int>(types.size());
    if (mapColumns <= 0)
        return;
    const std::array<int, 4>& overlay = app->gridOverlayColor;
    const Color fill(overlay[0], overlay[1], overlay[2], overlay[3]);
    const auto typeAt = [&](int i) { return types[static_cast<size_t>(i)]; };
    for (int i = 0; i < count; ++i) {
        if (typeAt(i) != CELL_FREE)
            continue;
        const int x = (i % mapColumns) * cellSize;
        const int y = (i / mapColumns) * cellSize;
        g->SetColor(fill);
        g->FillRect(x, y, cellSize, cellSize);
        g->SetColor(gColorBlack);
        if (i >= 2 && typeAt(i - 1) != CELL_FREE)
            g->DrawLine(x, y, x, y + cellSize);
        if (i + 1 < count && typeAt(i + 1) != CELL_FREE)
            g->DrawLine(x + cellSize, y, x + cellSize, y + cellSize);
        if (i - mapColumns > 0 && typeAt(i - mapColumns) != CELL_FREE)
            g->DrawLine(x, y, x + cellSize, y);
        if (i + mapColumns < count && typeAt(i + mapColumns) != CELL_FREE)
            g->DrawLine(x, y + cellSize, x + cellSize, y + cellSize);
    }
}

void Board::UpdateMapObjects()
{
    // Unsigned subtraction gives the right elapsed time even after the tick counter has wrapped
    // round.
    const auto since = [this](int32_t tick) { return nowTick - static_cast<uint32_t>(tick); };
    const auto stamp = [this]() { return static_cast<int32_t>(nowTick); };
    for (MapDecoration& decoration : app->mapDecorations) {
        if (decoration.type == OBJECT_BUGABOO || decoration.type == OBJECT_GUN) {
            // For these two types a zero lastFrameTick means at rest. Once the tick is set, the
            // frames run through a single time and the zero below puts the object to rest again.
            if (decoration.lastFrameTick == 0 ||
                since(decoration.lastFrameTick) <= static_cast<uint32_t>(decoration.frameInterval))
                continue;
            decoration.lastFrameTick = stamp();
            if (++decoration.currentCel >= decoration.frameCount) {
                decoration.currentCel = 0;
                decoration.lastFrameTick = 0;
            }
            continue;
        }
        if (since(decoration.lastFrameTick) <= static_cast<uint32_t>(decoration.frameInterval))
            continue;
        decoration.lastFrameTick = stamp();
        // Without a pause limit the frames loop without a break. Otherwise runs alternate with
        // random pauses.
        if (decoration.idlePauseMax < 1) {
            if (++decoration.currentCel >= decoration.frameCount)
                decoration.currentCel = 0;
        } else if (decoration.idleStartTick == 0) {
            decoration.currentCel = 0;
            decoration.idleStartTick = stamp();
            // The branch above has ruled out limits below 1, so the remainder is never taken by
            // zero. The repeat count has its own test for that.
            decoration.idlePause = GetNextRandom() % decoration.idlePauseMax;
            if (decoration.repeatMax > 0)
                decoration.repeatsLeft = GetNextRandom() % decoration.repeatMax;
        } else if (since(decoration.idleStartTick) > static_cast<uint32_t>(decoration.idlePause)) {
            if (++decoration.currentCel >= decoration.frameCount) {
                // With repeatsLeft at 2 the frames run three times: two ends of a run use up the
                // repeats, and the third clears idleStartTick so that the next pass picks a new
                // pause.
                if (decoration.repeatsLeft > 0)
                    --decoration.repeatsLeft;
                else
                    decoration.idleStartTick = 0;
                decoration.currentCel = 0;
            }
        }
    }
}

void Board::FlipDecorations()
{
    // Each spot gets a fresh offset of 0 or 1 on both axes.
    for (MapSpot& spot : app->levelMap.spots) {
        spot.jitterX = CrtRand() % 2;
        spot.jitterY = CrtRand() % 2;
    }
}

} // namespace Sexy
