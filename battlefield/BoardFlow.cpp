// Game flow: new game, next level and restart, the level intro, the transitions with their
// fade, the level end and the final story with its credits.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/FileUtil.h"
#include "framework/MusicInterface.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/ChildMenuDialog.h"
#include "screens/dialogs/DialogIds.h"

namespace Sexy {

namespace {

constexpr uint32_t kLevelIntroMs = 5000;

} // namespace

void Board::StartNewGame(bool newGame, bool clearInventory)
{
    LogMessage("Start new game or restart game.", LOG_INFO, app->log);
    if (newGame && !gameOver) {
        currentLevelIndex = 0;
        app->firstTimeHints.fill(1);
        presentedMonsterTypes.clear();
        app->ClearLevelScores();
    }
    scoreAtLevelStart = 0;
    sounds.Stop(BoardSound::GAMEOVER);

    resumeBetweenLevels = 0;
    levelIntro = 1;
    restartCounter = app->restartAllowance;
    miniGameResult[0] = miniGameResult[1] = 0;
    money = displayedMoney = moneyFromPrevWave = 0;
    selectedHero = 0;
    gameOver = 0;
    finalStoryShown = 0;
    score = displayedScore = scoreFromPrevWave = 0;

    towersFromPrevWave.clear();
    cellStatesFromPrevWave.clear();
    villagersFromPrevWave.clear();
    if (clearInventory) {
        inventory.clear();
        inventoryFromPrevWave.clear();
    } else {
        inventory = inventoryFromPrevWave;
    }
    introStartTick = 0;
    healthFromPrevWave = 0;

    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    app->LoadLevelMap(level->name, false);
    health = healthBase = level->startHealth;

    StartLevel();
    ResetTowerPanel();
    clickPending = 0;
    currentWaveIndex = 0;
}

void Board::StartNextLevel()
{
    const LevelRecord* level = GetCurrentLevel();
    if (level == nullptr)
        return;
    LogMessage(FormatString("Start next level %s", level->name.c_str()), LOG_INFO, app->log);
    levelIntro = 1;
    introStartTick = 0;
    app->LoadLevelMap(level->name, false);
    health = healthBase = level->startHealth;
    StartLevel();
    ResetTowerPanel();
    currentWaveIndex = 0;
    health = healthBase = level->startHealth;
    AddLevelBonuses();
    SnapshotForRestartWave();
    for (int hint = 17; hint <= 21; ++hint)
        app->firstTimeHints[static_cast<size_t>(hint)] = 1;
    scoreAtLevelStart = score;
}

void Board::AddLevelBonuses()
{
    health += miniGameResult[0];
    healthBase += miniGameResult[0];
    score += miniGameResult[1];
    miniGameResult[0] = miniGameResult[1] = 0;
}

void Board::SetMiniGameResult(int villagersSaved, int points)
{
    miniGameResult[0] = villagersSaved;
    miniGameResult[1] = points;
    // Index 0, the tutorial, has no score slot.
    const int slot = currentLevelIndex - 1;
    if (slot >= 0 && slot < static_cast<int>(app->levelScores.size()))
        app->levelScores[static_cast<size_t>(slot)] = points;
}

void Board::UpdateStartDelay()
{
    if (introStartTick == 0) {
        introStartTick = nowTick;
        return;
    }
    if (nowTick - introStartTick > kLevelIntroMs) {
        levelIntro = 0;
        SetPaused(false);
        levelRunning = 1;
    }
}

void Board::SnapshotForRestartWave()
{
    cellStatesFromPrevWave = app->levelMap.cellTypes;
    towersFromPrevWave = towers;
    inventoryFromPrevWave = inventory;
    villagersFromPrevWave = villagers;
    moneyFromPrevWave = money;
    scoreFromPrevWave = score;
    healthFromPrevWave = health;
}

void Board::SetInGame(bool flag)
{
    inGame = flag ? 1 : 0;
    if (flag)
        return;
    if (app->betweenLevelsScreen == nullptr)
        app->ShowBetweenLevelsScreen(2, -1);
    if (app->betweenLevelsScreen != nullptr)
        app->betweenLevelsScreen->parked = true;
    app->FocusBoard(true);
}

std::string Board::GetNextLevelTitleId() const
{
    const LevelRecord* next = GetLevelRecord(currentLevelIndex + 1);
    return next != nullptr ? next->titleId : std::string();
}

void Board::RequestNewGame()
{
    ResetMenuSlide();
    menuSlideOut = 1;
    pendingTransition = TRANSITION_NEW_GAME;
    app->DeleteFile(app->GetSaveFilePath());
}

void Board::RequestContinueGame()
{
    ResetMenuSlide();
    menuSlideOut = 1;
    pendingTransition = TRANSITION_CONTINUE_GAME;
    if (MusicInterface* music = app->musicInterface) {
        if (music->IsSongPlaying(2))
            music->FadeSongOut(2, true, 0.004);
        music->FadeSongIn(0, 9, 0.002, true);
    }
}

void Board::RequestContinueBetweenLevels()
{
    ResetMenuSlide();
    menuSlideOut = 1;
    pendingTransition = TRANSITION_CONTINUE_BETWEEN_LEVELS;
}

void Board::CheckSavedGame()
{
    const int before = currentLevelIndex;
    if (!CanOpenFile(app->GetSaveFilePath()) || !LoadGame(true))
        currentLevelIndex = 0;
    if (currentLevelIndex != before) {
        pendingTransition = TRANSITION_SAVED_LEVEL;
        stopped = 1;
    }
}

void Board::OpenGameMenu()
{
    if (paused)
        SetPaused(false);
    SetPaused(true);
    stopped = 0;
    resumeBetweenLevels = 0;
    SaveGame();
    StopAllSounds();
    isActive = 0;
    auto* menu = new ChildMenuDialog(app->textTable["STR_MENU"], "", DIALOG_GAME_MENU);
    menu->SetBounds(width / 2 - 150, height / 2 - 285, 300, 570);
    app->OpenDialog(DIALOG_GAME_MENU, menu);
}

void Board::CloseBetweenLevelsBackdrop()
{
    if (app->betweenLevelsScreen == nullptr)
        return;
    app->betweenLevelsScreen->Close();
    app->CloseBetweenLevelsScreen();
}

void Board::DrawLevelTitle(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
    if (app->font24 == nullptr)
        return;
    Font* font = app->font24.get();
    const LevelRecord* level = GetCurrentLevel();
    std::string title = level != nullptr ? app->textTable[level->titleId] : std::string();
    if (title.empty())
        title = FormatString("%s %d", app->textTable["STR_LEVEL"].c_str(), currentLevelIndex + 1);
    g->SetFont(font);
    g->SetColor(Color(255, 0, 0));
    g->DrawString(title, (width - font->MeasureString(title)) / 2, height / 2 - font->GetHeight() / 2);
    g->SetColor(gColorWhite);
}

void Board::DrawFade(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 100));
    g->FillRect(0, 0, width, height);
    g->SetColor(gColorWhite);
}

void Board::RunTransition()
{
    constexpr uint8_t kBlack = 251;
    constexpr uint8_t kDimmed = 100;
    const bool fades = pendingTransition != TRANSITION_NONE &&
                       pendingTransition != TRANSITION_CONTINUE_BETWEEN_LEVELS &&
                       pendingTransition != TRANSITION_NEW_MONSTER_TYPE;
    if (!fades) {
        if (fadeLevel < kDimmed)
            fadeLevel += 1;
        return;
    }
    if (fadeLevel < kBlack) {
        fadeLevel += 4;
        return;
    }
    switch (pendingTransition) {
    case TRANSITION_NEW_GAME:
    case TRANSITION_CONTINUE_GAME:
    case TRANSITION_SAVED_LEVEL:
        ResetMenuSlide();
        stopped = 0;
        menuSlideOut = 0;
        if (pendingTransition == TRANSITION_NEW_GAME) {
            StartNewGame(true, true);
            CloseBetweenLevelsBackdrop();
            app->ShowStoryLineScreen();
        } else if (pendingTransition == TRANSITION_CONTINUE_GAME) {
            app->FocusBoard(true);
            app->SetGamePaused(false);
            app->SetInGame(true);
            CloseBetweenLevelsBackdrop();
        } else {
            CloseBetweenLevelsBackdrop();
            app->ShowBetweenLevelsScreen(2, currentLevelIndex);
            if (app->betweenLevelsScreen != nullptr)
                app->betweenLevelsScreen->parked = true;
            app->FocusBoard(true);
        }
        break;
    default:
        stopped = 0;
        break;
    }
    pendingTransition = TRANSITION_NONE;
}
void Board::EndLevel() {}
void Board::DrawFinalStory(Graphics*) {}
void Board::RequestGameEnd() {}
void Board::OnTutorialEscape() {}

} // namespace Sexy
