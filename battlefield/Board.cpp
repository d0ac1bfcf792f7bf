#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Clock.h"
#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/SoundInstance.h"
#include "framework/SoundManager.h"
#include "framework/UserDataFolder.h"

namespace Sexy {

namespace {

int WidthOf(const Image* image) { return image != nullptr ? image->GetWidth() : 0; }

int HeightOf(const Image* image) { return image != nullptr ? image->GetHeight() : 0; }

int FrameWidthOf(const Image* image) { return image != nullptr ? image->GetFrameWidth() : 0; }

// A scale that leaves the transform usable when a picture is missing.
float Ratio(int numerator, int denominator)
{
    return denominator > 0 ? static_cast<float>(numerator) / static_cast<float>(denominator) : 1.0f;
}

} // namespace

Board::Board(GameApp* application)
{
    cellSize = application->cellSize;
    halfCell = cellSize / 2;
    siteSize = cellSize * 2;
    cellTriple = cellSize * 3;
    cellThird = static_cast<float>(cellSize) / 3.0f;
    plateOffsetX = cellSize - WidthOf(IMAGE_PLATE) / 2;
    plateOffsetY = cellSize - HeightOf(IMAGE_PLATE) / 2;
    bonusImageThird = HeightOf(IMAGE_BONUS) / 3;
    const Image* heroImage = application->heroImage.get();
    const Image* girlImage = application->girlImage.get();
    heroShadowScaleX = Ratio(FrameWidthOf(heroImage), WidthOf(IMAGE_SHADE));
    heroShadowScaleY = Ratio(HeightOf(heroImage), HeightOf(IMAGE_SHADE));
    heroIdleFrame = 161;
    animationStep = 1.0f / static_cast<float>(application->animationDivisor);
    girlHalfWidth = static_cast<float>(FrameWidthOf(girlImage)) * 0.5f;
    girlHalfHeight = static_cast<float>(HeightOf(girlImage)) * 0.5f;
    priceTextX = WidthOf(IMAGE_BACK_FOR_PRICE_BUILD_TOWERS) / 2 + 101;
    priceTextY = 557;
    waveTextX = WidthOf(IMAGE_BACK_FOR_WAVE_MONSTERS) / 2;

    nowTick = GetTickCount();
    app = application;

    heroShadowTransform.Scale(heroShadowScaleX, heroShadowScaleY);
    const float girlScaleX = Ratio(FrameWidthOf(girlImage), WidthOf(IMAGE_SHADE));
    const float girlScaleY = Ratio(HeightOf(girlImage), HeightOf(IMAGE_SHADE));
    girlShadowTransform.Scale(girlScaleX, girlScaleY);
    villagerShadowTransform.Scale(girlScaleX, girlScaleY);

    restartCounter = app->restartAllowance;
    app->firstTimeHints.fill(1);
    AcquireSounds();

    LoadPackSequences();
    LoadMonsterPacks();
    LoadBonusTable();
    LoadLevelTable();
    LoadTowerTables();
    LoadScoreTable();
    CheckTableNames();

    InitKnight();
    InitDragon();

    const auto slot = app->userSlots.find(app->currentUser);
    if (slot != app->userSlots.end()) {
        const std::string savePath = GetUserDataFolder() + FormatString("save/save%d.sav", slot->second);
        if (CanOpenFile(savePath))
            LoadGame(true);
    }
}

Board::~Board()
{
    if (app->soundManager != nullptr)
        app->soundManager->ReleaseAllSounds();
    for (Monster& monster : monsters)
        app->particles.DeleteEmitter(monster.sleepEmitter);
    for (Projectile& projectile : projectiles)
        app->particles.DeleteEmitter(projectile.emitter);
    app->particles.DeleteEmitter(roadPreviewEmitter);
    DestroyMonsterPackTable(monsterPacks);
    DestroyPackSequenceTable(packSequences);
}

void Board::PlayInstance(SoundInstance* sound, bool looping)
{
    if (sound != nullptr)
        sound->Play(looping, false);
}

void Board::StopInstance(SoundInstance* sound)
{
    if (sound != nullptr && sound->IsPlaying())
        sound->Stop();
}

void Board::AcquireSounds()
{
    SoundManager* manager = app->soundManager;
    const auto make = [manager](int id) -> SoundInstance* {
        return manager != nullptr && id != 0 ? manager->CreateInstance(id) : nullptr;
    };
    soundDeath[0] = make(SOUND_DEATH1);
    soundDeath[1] = make(SOUND_DEATH2);
    soundDeath[2] = make(SOUND_DEATH3);
    soundShootSimple[0] = make(SOUND_SHOOT_SIMPLE1);
    soundShootSimple[1] = make(SOUND_SHOOT_SIMPLE2);
    soundShootSimple[2] = make(SOUND_SHOOT_SIMPLE3);
    soundShootGround[0] = make(SOUND_SHOOT_GROUND1);
    soundShootGround[1] = make(SOUND_SHOOT_GROUND2);
    soundShootGround[2] = make(SOUND_SHOOT_GROUND3);
    soundShootAir[0] = make(SOUND_SHOOT_AIR1);
    soundShootAir[1] = make(SOUND_SHOOT_AIR2);
    soundShootAir[2] = make(SOUND_SHOOT_AIR3);
    soundShootBrake[0] = make(SOUND_SHOOT_BRAKE1);
    soundShootBrake[1] = make(SOUND_SHOOT_BRAKE2);
    soundShootBrake[2] = make(SOUND_SHOOT_BRAKE3);
    soundGameOver = make(SOUND_GAMEOVER);
    soundBeginWave = make(SOUND_BEGIN_WAVE);
    beginWaveSoundPlayed = 0;
    soundBonusEnding = make(SOUND_BONUS_ENDING);
    soundSpeedUpHero = make(SOUND_SPEED_UP_HERO);
    soundSpeedUpTowers = make(SOUND_SPEED_UP_TOWERS);
    soundSpeedUpTowersEnding = make(SOUND_SPEED_UP_TOWERS_ENDING);
    soundStrengthUpTowers = make(SOUND_STRENGTH_UP_TOWERS);
    soundStrengthUpTowersEnding = make(SOUND_STRENGTH_UP_TOWERS_ENDING);
    soundWin = make(SOUND_WIN);
    soundBuildBegin = make(SOUND_BUILD_BEGIN);
    soundBuildEnd = make(SOUND_BUILD_END);
    soundSlowdown = make(SOUND_SLOWDOWN);
    soundTimer = make(SOUND_TIMER);
    soundFeatureSun = make(SOUND_FEATURE_SUN);
    soundFeatureKnightFight = make(SOUND_FEATURE_KNIGHT_FIGHT);
}

void Board::StopAllSounds()
{
    if (app->soundManager != nullptr)
        app->soundManager->StopAllInstances();
}

void Board::SetPaused(bool pause)
{
    if (!isActive)
        return;
    paused = pause ? 1 : 0;
    const uint32_t now = GetTickCount();
    if (pause) {
        if (pauseStartTick != 0)
            return;
        pauseStartTick = now;
        StopInstance(soundSpeedUpHero);
        StopInstance(soundTimer);
        return;
    }
    if (pauseStartTick == 0)
        return;

    const uint32_t d = now - pauseStartTick;
    const auto shift = [d](uint32_t& tick) {
        if (tick != 0)
            tick += d;
    };
    for (BonusDrop& drop : bonusDrops)
        drop.startTick += d;
    for (Tower& tower : towers) {
        if (static_cast<int32_t>(tower.lastShotTick) > 0)
            tower.lastShotTick += d;
        if (tower.workStartTick != 0)
            tower.workStartTick = static_cast<int32_t>(static_cast<uint32_t>(tower.workStartTick) + d);
    }
    shift(dragonTick);
    shift(bugabooTick);
    shift(sunTick);
    shift(gunTick);
    shift(knightTick);
    for (TimedBonus& bonus : timedBonuses)
        bonus.startTick += d;
    shift(pointerClickTick);
    shift(villagerHaltTick);
    shift(introStartTick);
    shift(firstWaveTick);
    shift(nextWaveTick);
    shift(lastReleaseTick);
    shift(villagerArrivalTick);
    shift(villagerCheckTick);
    shift(villagerReleaseTick);
    shift(villagerGroupStartTick);
    pauseStartTick = 0;

    if (timedBonuses[TIMED_SPEED_UP_HERO].value > 0)
        PlayInstance(soundSpeedUpHero, true);
    if (TimeStands())
        PlayInstance(soundTimer, true);
}

void Board::DrawUnitsByDepth(Graphics* g)
{
    const int cellCount = static_cast<int>(app->levelMap.cellTypes.size());
    if (mapColumns <= 0 || static_cast<int>(monsterLayer.size()) < cellCount)
        return;
    // Each cell's monsters in list order, so that a cell's drawing need not look at them all.
    monsterCellHeads.assign(static_cast<size_t>(cellCount), -1);
    monsterCellNext.assign(monsterPositions.size(), -1);
    for (size_t i = monsterPositions.size(); i-- > 0;) {
        const int cell = monsterPositions[i].cell;
        if (cell < 0 || cell >= cellCount)
            continue;
        monsterCellNext[i] = monsterCellHeads[static_cast<size_t>(cell)];
        monsterCellHeads[static_cast<size_t>(cell)] = static_cast<int>(i);
    }
    for (int i = 0; i < cellCount; ++i) {
        const int type = app->levelMap.cellTypes[static_cast<size_t>(i)];
        DrawBonusDropInCell(g, i);
        if (heroLayer[static_cast<size_t>(i)] == 5)
            DrawHero(g, i);
        if (girlCells[static_cast<size_t>(i)] == 5)
            DrawGirl(g, i);
        if (villagerCells[static_cast<size_t>(i)] == 17)
            DrawVillager(g, i);
        if (type == 18)
            DrawKnightMonument(g, i);
        if (type == 7) {
            if (!paused || tutorialMode)
                DrawTowerHover(g, i - 1);
            DrawTower(g, i - 1);
        }
        if (monsterLayer[static_cast<size_t>(i)] == 3)
            DrawMonster(g, i);
        if (knightLayer[static_cast<size_t>(i)] == 12 && knightRoadIndex != -1)
            DrawKnight(g);
        if (projectileLayer[static_cast<size_t>(i)] == 4)
            DrawProjectile(g, i);
        if (type == 6 || type == 14 || type == 15)
            DrawMapObject(g, i);
        if (villagerCells[static_cast<size_t>(i)] == 17)
            DrawVillagerAlarm(g, i);
        if (heroLayer[static_cast<size_t>(i)] == 5)
            DrawHeroCarriedBonus(g, i);
    }
    if (draggedTowerKind > 0)
        DrawTileGrid(g);
}

} // namespace Sexy
