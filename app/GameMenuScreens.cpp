// The screens the menus lead to (between levels, the story) and the Board's answers they ask for.

#include "app/GameApp.h"

#include "app/ResourceIds.h"
#include "battlefield/Board.h"
#include "framework/FormatString.h"
#include "framework/UserDataFolder.h"
#include "framework/WidgetManager.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/StoryLineScreen.h"

namespace Sexy {

void GameApp::ShowBetweenLevelsScreen(int kind, int levelIndex)
{
    resourceManager->ReleaseGroupImageData("Game");
    if (betweenLevelsScreen != nullptr)
        betweenLevelsScreen->Close();
    if (kind == 1 && board != nullptr)
        board->currentWaveIndex = 0;

    betweenLevelsScreen = new BetweenLevelsScreen(this, kind, levelIndex);
    betweenLevelsScreen->SetBounds(0, 0, width, height);
    widgetManager->AddWidget(betweenLevelsScreen);
    widgetManager->SetFocus(betweenLevelsScreen);

    if (kind != 1 || board == nullptr || !board->IsInGame())
        return;
    // The saved game already stands at the next level while the screen still shows the
    // finished one; the mini-game's result and the score wait for the real start.
    const uint8_t resume = board->resumeBetweenLevels;
    const int32_t miniGameResult[2] = {board->miniGameResult[0], board->miniGameResult[1]};
    const int32_t score = board->score;
    board->AdvanceLevelIndex();
    if (!IsMiniGameLevel(board->GetCurrentLevel()))
        board->StartNextLevel();
    board->resumeBetweenLevels = 1;
    board->SaveGame();
    board->resumeBetweenLevels = resume;
    board->miniGameResult[0] = miniGameResult[0];
    board->miniGameResult[1] = miniGameResult[1];
    board->score = score;
    board->currentLevelIndex -= 1;
}

void GameApp::CloseBetweenLevelsScreen()
{
    betweenLevelsScreen = nullptr;
    resourceManager->ReleaseGroupImageData("BetweenLevelsScreen");
}

void GameApp::ShowStoryLineScreen()
{
    resourceManager->ReleaseGroupImageData("Game");
    const bool loaded = resourceManager->LoadGroup("StoryLineScreen");
    if (!loaded || !ExtractStoryLineScreenGroup(resourceManager.get())) {
        loadFailed = true;
        LogMessage(loaded ? "Can't extract StoryLineScreen." : "Can't load StoryLineScreen.", LOG_ERROR, log);
        ReportResourceFailure(true);
        ShutDownApp();
        return;
    }
    storyLineScreen = new StoryLineScreen(this);
    storyLineScreen->SetBounds(0, 0, width, height);
    widgetManager->AddWidget(storyLineScreen);
    widgetManager->SetFocus(storyLineScreen);
}

void GameApp::CloseStoryLineScreen()
{
    if (storyLineScreen != nullptr)
        storyLineScreen->Close();
    storyLineScreen = nullptr;
    resourceManager->UnloadGroup("StoryLineScreen");
}

void GameApp::StartNextLevel()
{
    CloseBetweenLevelsScreen();
    if (board == nullptr)
        return;
    FocusBoard(true);
    SetGamePaused(false);
    board->StartNextLevel();
}

void GameApp::ReturnToBoard(bool advance)
{
    if (board == nullptr)
        return;
    if (board->IsInGame()) {
        if (advance)
            board->AdvanceLevelIndex();
        if (!IsMiniGameLevel(board->GetCurrentLevel()))
            board->StartNextLevel();
        board->resumeBetweenLevels = 1;
        board->SaveGame();
    }
    SetInGame(false);
    FocusBoard(true);
}

void GameApp::AdvanceLevelIndex()
{
    if (board != nullptr)
        board->AdvanceLevelIndex();
}

bool GameApp::IsBetweenLevels() const { return board != nullptr && board->resumeBetweenLevels != 0; }

void GameApp::SetBetweenLevels(bool between)
{
    if (board != nullptr)
        board->resumeBetweenLevels = between ? 1 : 0;
}

int GameApp::GetLevelIndex() const { return board != nullptr ? board->currentLevelIndex : 0; }

const LevelRecord* GameApp::GetCurrentLevelRecord() const
{
    return board != nullptr ? board->GetCurrentLevel() : nullptr;
}

std::string GameApp::GetLevelTitleId() const { return GetLevelTitleIdAt(GetLevelIndex()); }

std::string GameApp::GetLevelTitleIdAt(int index) const
{
    const LevelRecord* level = board != nullptr ? board->GetLevelRecord(index) : nullptr;
    return level != nullptr ? level->titleId : std::string();
}

std::string GameApp::GetNextLevelTitleId() const
{
    return board != nullptr ? board->GetNextLevelTitleId() : std::string();
}

void GameApp::StartNewGame(bool newGame, bool clearInventory)
{
    if (board != nullptr)
        board->StartNewGame(newGame, clearInventory);
}

void GameApp::StartBoardMenuSlideBack()
{
    if (board != nullptr)
        board->StartMenuSlideBack();
}

void GameApp::ResetBoardMenuSlide()
{
    if (board != nullptr)
        board->ResetMenuSlide();
}

void GameApp::SetInGame(bool inGame)
{
    if (board != nullptr)
        board->SetInGame(inGame);
}

bool GameApp::IsInGame() const { return board != nullptr && board->IsInGame(); }

void GameApp::ProbeSaveGame()
{
    if (board != nullptr)
        board->CheckSavedGame();
}

void GameApp::ResumeMusic()
{
    if (musicInterface != nullptr)
        musicInterface->ResumeAllSongs();
}

std::string GameApp::GetSaveFilePath() const
{
    const auto slot = userSlots.find(currentUser);
    return GetSaveFilePathOf(slot != userSlots.end() ? slot->second : 0);
}

std::string GameApp::GetSaveFilePathOf(int slot) const
{
    return GetUserDataFolder() + FormatString("save/save%d.sav", slot);
}

} // namespace Sexy
