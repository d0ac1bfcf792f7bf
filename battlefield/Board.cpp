// The Board as a whole: construction from the tables, its sounds, the pause that moves every
// running timer on, and the drawing of all units cell by cell in depth order.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Clock.h"
#include "framework/Dialog.h"
#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/MemoryImage.h"
#include "framework/ImageFont.h"
#include "framework/UserDataFolder.h"
#include "screens/BetweenLevelsScreen.h"
#include "services/ImageSizes.h"

namespace Sexy {

namespace {

// A scale that leaves the transform usable when a picture is missing.
float Ratio(int numerator, int denominator)
{
    return denominator > 0 ? static_cast<float>(numerator) / static_cast<float>(denominator) : 1.0f;
}

} // namespace

// Sets up geometry first, then the tables and finally the saved game's header. The application's
// character pictures and the bound resource pictures are measured here, so they should be loaded
// before a Board is made.
Board::Board(GameApp* application)
{
    cellSize = application->cellSize;
    halfCell = cellSize / 2;
    siteSize = cellSize * 2;
    cellTriple = cellSize * 3;
    cellThird = static_cast<float>(cellSize) / 3.0f;
    // A site is two cells wide, so its centre lies cellSize from its corner. With cells of 25 and
    // a plate 60 wide the offset is 25 - 30 = -5.
    plateOffsetX = cellSize - WidthOf(IMAGE_PLATE) / 2;
    plateOffsetY = cellSize - HeightOf(IMAGE_PLATE) / 2;
    bonusImageThird = HeightOf(IMAGE_BONUS) / 3;
    const Image* heroImage = application->heroImage.get();
    const Image* girlImage = application->girlImage.get();
    // Stretches the one shade picture to the size of a single hero cel; the girl's scale below is
    // also used for the villagers.
    heroShadowScaleX = Ratio(FrameWidthOf(heroImage), WidthOf(IMAGE_SHADE));
    heroShadowScaleY = Ratio(HeightOf(heroImage), HeightOf(IMAGE_SHADE));
    heroIdleFrame = 161;
    // The divisor sets how coarse the steps are: 4 gives 0.25.
    animationStep = 1.0f / static_cast<float>(application->animationDivisor);
    girlHalfWidth = static_cast<float>(FrameWidthOf(girlImage)) * 0.5f;
    girlHalfHeight = static_cast<float>(HeightOf(girlImage)) * 0.5f;
    priceTextX = WidthOf(IMAGE_BACK_FOR_PRICE_BUILD_TOWERS) / 2 + 101;
    priceTextY = 557;
    waveTextX = WidthOf(IMAGE_BACK_FOR_WAVE_MONSTERS) / 2;

    nowTick = GetTickCount();
    app = application;
    tooltip.app = application;

    heroShadowTransform.Scale(heroShadowScaleX, heroShadowScaleY);
    const float girlScaleX = Ratio(FrameWidthOf(girlImage), WidthOf(IMAGE_SHADE));
    const float girlScaleY = Ratio(HeightOf(girlImage), HeightOf(IMAGE_SHADE));
    girlShadowTransform.Scale(girlScaleX, girlScaleY);
    villagerShadowTransform.Scale(girlScaleX, girlScaleY);

    restartCounter = app->restartAllowance;
    app->firstTimeHints.fill(1);
    // Needs `app`, which is assigned above, to reach the sound manager.
    AcquireSounds();

    LoadPackSequences();
    LoadMonsterPacks();
    LoadBonusTable();
    LoadLevelTable();
    LoadTowerTables();
    LoadScoreTable();
    // Runs after all the tables are read.
    CheckTableNames();

    tooltip.font = app->font12.get();
    tooltip.rightLimit = app->width;

    InitKnight();
    InitDragon();

    const auto slot = app->userSlots.find(app->currentUser);
    if (slot != app->userSlots.end()) {
        // A profile without a slot has no save path, and a missing file is simply skipped. Only
        // the header is read here.
        const std::string savePath = GetUserDataFolder() + FormatString("save/save%d.sav", slot->second);
        if (CanOpenFile(savePath))
            LoadGame(true);
    }

    // Comes after the header is read, so that the screen is given the level index as it then
    // stands.
    app->ShowBetweenLevelsScreen(2, currentLevelIndex);
    if (app->betweenLevelsScreen != nullptr)
        app->betweenLevelsScreen->parked = true;
}

Board::~Board()
{
    sounds.Release();
    // The emitters live in the application's particle manager, not in the Board, so they have to
    // be deleted there by handle.
    for (Monster& monster : monsters)
        app->particles.DeleteEmitter(monster.sleepEmitter);
    for (Projectile& projectile : projectiles)
        app->particles.DeleteEmitter(projectile.emitter);
    app->particles.DeleteEmitter(roadPreviewEmitter);
    DestroyMonsterPackTable(monsterPacks);
    DestroyPackSequenceTable(packSequences);
}

void Board::AcquireSounds()
{
    sounds.Acquire(app->soundManager);
    beginWaveSoundPlayed = 0;
}

void Board::StopAllSounds()
{
    // Stops every instance of the sound manager, not just those the Board started.
    if (app->soundManager != nullptr)
        app->soundManager->StopAllInstances();
}

namespace {

// The Board's own timers that a pause moves on, so that each keeps the time it had left; 0 (not
// running) stays 0. A new Board timer that must not run on while the game is paused is added
// here; the timers inside entity records are moved by ShiftPausedTimers.
constexpr uint32_t Board::*kPauseShiftedTicks[] = {
    &Board::dragonTick,        &Board::bugabooTick,         &Board::sunTick,
    &Board::gunTick,           &Board::knightTick,          &Board::pointerClickTick,
    &Board::villagerHaltTick,  &Board::introStartTick,      &Board::firstWaveTick,
    &Board::nextWaveTick,      &Board::lastReleaseTick,     &Board::villagerArrivalTick,
    &Board::villagerCheckTick, &Board::villagerReleaseTick, &Board::villagerGroupStartTick,
    &Board::arrowPauseTick,
};

} // namespace

// Moving a start forward by the pause's length keeps the elapsed time unchanged. A timer started
// at 1000 and paused from 5000 to 8000 moves to 4000, so at 8000 it has run 4000 ms, just as at
// 5000.
void Board::ShiftPausedTimers(uint32_t d)
{
    for (BonusDrop& drop : bonusDrops)
        drop.startTick += d;
    for (Tower& tower : towers) {
        if (static_cast<int32_t>(tower.lastShotTick) > 0)
            tower.lastShotTick += d;
        // The addition is done unsigned because this tick is stored signed, and signed overflow
        // would be undefined.
        if (tower.workStartTick != 0)
            tower.workStartTick = static_cast<int32_t>(static_cast<uint32_t>(tower.workStartTick) + d);
    }
    for (TimedBonus& bonus : timedBonuses)
        bonus.startTick += d;
    for (uint32_t Board::*tick : kPauseShiftedTicks) {
        if (this->*tick != 0)
            this->*tick += d;
    }
}

void Board::SetPaused(bool pause)
{
    // While the Board is not active, neither the flag nor the timers change.
    if (!isActive)
        return;
    paused = pause ? 1 : 0;
    const uint32_t now = GetTickCount();
    if (pause) {
        // A repeated pause keeps the first start; taking a new one would lose the time already
        // paused.
        if (pauseStartTick != 0)
            return;
        pauseStartTick = now;
        sounds.Stop(BoardSound::SPEED_UP_HERO);
        sounds.Stop(BoardSound::TIMER);
        return;
    }
    // The flag can be set without a recorded start, as it is after construction; then there is
    // nothing to shift.
    if (pauseStartTick == 0)
        return;

    // The unsigned difference stays right when the tick counter wraps during the pause.
    ShiftPausedTimers(now - pauseStartTick);
    pauseStartTick = 0;

    // Only effects still running get back the sounds that the pause stopped.
    if (timedBonuses[TIMED_SPEED_UP_HERO].value > 0)
        sounds.Play(BoardSound::SPEED_UP_HERO, true);
    if (TimeStands())
        sounds.Play(BoardSound::TIMER, true);
}

// Cells are numbered row by row, so ascending order paints lower rows over upper ones and gives
// the depth. Within a cell, the order of the tests below decides what covers what.
void Board::DrawUnitsByDepth(Graphics* g)
{
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    // Without a level's grids there is nothing to draw, and the layer lookups would run out of
    // range.
    if (mapColumns <= 0 || static_cast<int>(monsterLayer.size()) < cellCount)
        return;
    // Each cell's monsters in list order, so that a cell's drawing need not look at them all.
    monsterCellHeads.assign(static_cast<size_t>(cellCount), -1);
    monsterCellNext.assign(monsterPositions.size(), -1);
    // Going backwards while putting each record at the head leaves the chains in list order. For
    // records 0, 2 and 5 in one cell, the head becomes 5, then 2, then 0, and the links read 0, 2,
    // 5, -1.
    for (size_t i = monsterPositions.size(); i-- > 0;) {
        const int cell = monsterPositions[i].cell;
        // Records off the map join no chain.
        if (cell < 0 || cell >= cellCount)
            continue;
        monsterCellNext[i] = monsterCellHeads[static_cast<size_t>(cell)];
        monsterCellHeads[static_cast<size_t>(cell)] = static_cast<int>(i);
    }
    for (int i = 0; i < cellCount; ++i) {
        const int type = app->levelMap.cellTypes[static_cast<size_t>(i)];
        DrawBonusDropInCell(g, i);
        if (heroLayer[static_cast<size_t>(i)] == LAYER_HERO)
            DrawHero(g, i);
        if (girlCells[static_cast<size_t>(i)] == LAYER_HERO)
            DrawGirl(g, i);
        if (villagerCells[static_cast<size_t>(i)] == LAYER_VILLAGER)
            DrawVillager(g, i);
        if (type == CELL_KNIGHT_MONUMENT)
            DrawKnightMonument(g, i);
        // A tower is drawn when its site's top right cell is reached, but its functions expect the
        // site's first cell, one to the left.
        if (type == CELL_SITE_TOP_RIGHT) {
            if (!paused || tutorialMode)
                DrawTowerHover(g, i - 1);
            DrawTower(g, i - 1);
        }
        if (monsterLayer[static_cast<size_t>(i)] == LAYER_MONSTER)
            DrawMonster(g, i);
        if (knightLayer[static_cast<size_t>(i)] == LAYER_KNIGHT && knight.roadIndex != -1)
            DrawKnight(g);
        if (projectileLayer[static_cast<size_t>(i)] == LAYER_PROJECTILE)
            DrawProjectile(g, i);
        if (type == CELL_OBJECT || type == CELL_ROAD_AIMED || type == CELL_ROAD_GAP)
            DrawMapObject(g, i);
        // The alarm and the hero's carried bonus get a second pass so that the cell's map object
        // does not cover them.
        if (villagerCells[static_cast<size_t>(i)] == LAYER_VILLAGER)
            DrawVillagerAlarm(g, i);
        if (heroLayer[static_cast<size_t>(i)] == LAYER_HERO)
            DrawHeroCarriedBonus(g, i);
    }
    // Drawn after all cells, so the grid lies over every unit during a drag.
    if (draggedTowerKind > 0)
        DrawTileGrid(g);
}

// Draws nothing for a missing picture or a cel outside its range, so callers need not check.
void Board::DrawStripCel(Graphics* g, const Image* image, int cel, int x, int y, bool mirrored)
{
    if (image == nullptr || cel < 0 || cel >= image->GetFrameCount())
        return;
    const auto* memory = dynamic_cast<const MemoryImage*>(image);
    // The strip cache is used only for single-row pictures held in memory; others are drawn
    // directly.
    if (memory == nullptr || image->numRows != 1) {
        g->DrawImageFrameMirror(image, x, y, cel, mirrored);
        return;
    }
    // With one row, the picture's full height is also the cel's height.
    spriteStrips.Get(*memory, image->numCols, image->GetFrameWidth(), image->GetHeight(), mirrored, app->Is3DEnabled())
        .DrawCel(*g, cel, x, y);
}

} // namespace Sexy
