// Which screen comes next, the pause switch, the orderly quit, and the calls the screens and
// dialogs pass on to the Board.

#include "app/GameApp.h"

#include "app/ResourceIds.h"
#include "battlefield/Board.h"
#include "framework/Clock.h"
#include "framework/Dialog.h"
#include "framework/MusicInterface.h"
#include "framework/ResourceManager.h"
#include "minigame/MiniGame1.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/StoryLineScreen.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/online/OnlineScores.h"

namespace Sexy {

namespace {

// Quitting waits for a running score download, but not for ever.
constexpr int kQuitWaitForDownloadMs = 5000;
// With the limit above this gives at most 5000 / 10 = 500 sleeps before quitting goes on
// regardless.
constexpr int kQuitPollMs = 10;

} // namespace

// Replaces any between-levels screen with a new one and gives it the focus. Only kind 1 touches
// the board: its wave index goes back to 0 and, if a game is running, that game is saved at the
// next level.
void GameApp::ShowBetweenLevelsScreen(int kind, int levelIndex)
{
    resourceManager->ReleaseGroupImageData("Game");
    // One between-levels screen at a time: a backdrop still standing gives way.
    if (betweenLevelsScreen != nullptr)
        betweenLevelsScreen->Close();
    // Comes before the save at the end, so SaveGameAtNextLevel runs with the wave index already at
    // 0.
    if (kind == 1 && board != nullptr)
        board->currentWaveIndex = 0;
    auto* screen = new BetweenLevelsScreen(this, kind, levelIndex);
    // A plain pointer, not an owning one: the destructor deletes the screen only if this member
    // still points to it.
    betweenLevelsScreen = screen;
    screen->SetBounds(0, 0, width, height);
    widgetManager->AddWidget(screen);
    widgetManager->SetFocus(screen);
    if (kind == 1 && board != nullptr && board->IsInGame())
        board->SaveGameAtNextLevel();
}

// Only forgets the screen and frees its pictures. It neither calls Close() nor deletes the widget,
// and afterwards QuitInOrder and the destructor no longer reach that widget through this member.
void GameApp::CloseBetweenLevelsScreen()
{
    betweenLevelsScreen = nullptr;
    resourceManager->ReleaseGroupImageData("BetweenLevelsScreen");
}

bool GameApp::IsBetweenLevelsScreenParked() const
{
    return betweenLevelsScreen != nullptr && betweenLevelsScreen->parked;
}

// The between-levels screen is dropped even when there is no board. With a board, focus and pause
// are settled first, so the level starts on a board that is in front and running.
void GameApp::StartNextLevel()
{
    CloseBetweenLevelsScreen();
    if (board == nullptr)
        return;
    FocusBoard(true);
    SetGamePaused(false);
    board->StartNextLevel();
}

// Leaves the running game in a state to be resumed between levels, then puts the board in front.
// Without a running game nothing is advanced or saved, and only the last two calls take effect.
void GameApp::ReturnToBoard(bool advance)
{
    if (board == nullptr)
        return;
    if (board->IsInGame()) {
        // The index moves first, because the mini-game test below must look at the level being
        // entered, not the one just finished.
        if (advance)
            board->AdvanceLevelIndex();
        if (!IsMiniGameLevel(board->GetCurrentLevel()))
            board->StartNextLevel();
        // Raised before SaveGame, so the save is made with the flag set. SetInGame(false) has to
        // wait until after this block, which depends on IsInGame.
        board->resumeBetweenLevels = 1;
        board->SaveGame();
    }
    SetInGame(false);
    FocusBoard(true);
}

// If the pictures can't be loaded or extracted, no screen is created and storyLineScreen keeps its
// old value.
void GameApp::ShowStoryLineScreen()
{
    resourceManager->ReleaseGroupImageData("Game");
    if (!LoadStartupGroup("StoryLineScreen", ExtractStoryLineScreenGroup, "Can't load StoryLineScreen.",
                          "Can't extract StoryLineScreen."))
        return;
    auto* screen = new StoryLineScreen(this);
    storyLineScreen = screen;
    screen->SetBounds(0, 0, width, height);
    widgetManager->AddWidget(screen);
    widgetManager->SetFocus(screen);
}

// Unlike CloseBetweenLevelsScreen, this one calls Close() on the screen itself before forgetting
// it. The picture group is unloaded even if no screen was up.
void GameApp::CloseStoryLineScreen()
{
    if (storyLineScreen != nullptr)
        storyLineScreen->Close();
    storyLineScreen = nullptr;
    resourceManager->UnloadGroup("StoryLineScreen");
}

// Brings the board in front of whatever is shown and turns both cursors off.
// ReturnToStoryLineScreen is the way back and turns them on again, so the two must stay in step.
void GameApp::StartTutorial()
{
    if (board == nullptr)
        return;
    board->isActive = 1;
    widgetManager->SetFocus(board.get());
    widgetManager->BringToFront(board.get());
    SetCustomCursorsEnabled(false);
    ShowSystemCursor(false);
    board->StartTutorial();
}

void GameApp::ReturnToStoryLineScreen()
{
    if (board == nullptr || storyLineScreen == nullptr)
        return;
    widgetManager->BringToFront(storyLineScreen);
    widgetManager->SetFocus(storyLineScreen);
    SetCustomCursorsEnabled(true);
    ShowSystemCursor(true);
    SetCursorKind(0);
}

void GameApp::LoadFinalPictures()
{
    // The save is given up only once the pictures that replace it are there.
    if (!LoadStartupGroup("Final", ExtractFinalGroup, "Can't load Final pictures.", "Can't extract Final pictures."))
        return;
    if (board != nullptr)
        board->RequestFinalStory();
}

// A mini-game takes precedence: while one exists the board's own pause state is left alone, and
// IsGamePaused reads in the same order.
void GameApp::SetGamePaused(bool paused)
{
    if (miniGame != nullptr) {
        // The clock is held with the current tick count before the flag goes up. Resuming only
        // clears the flag here.
        if (paused)
            miniGame->HoldClock(GetTickCount());
        miniGame->paused = paused;
    } else if (board != nullptr) {
        board->SetPaused(paused);
    }
}

bool GameApp::IsGamePaused()
{
    if (miniGame != nullptr)
        return miniGame->paused != 0;
    return board != nullptr && board->paused != 0;
}

// Downloads are cancelled first, so the wait is normally for one that is already winding down. The
// loop blocks the calling thread and counts the sleep time asked for, not the time really passed.
void GameApp::RequestQuit()
{
    if (onlineScores != nullptr)
        onlineScores->CancelAll();
    for (int waited = 0; scoreDownloadRunning && waited < kQuitWaitForDownloadMs; waited += kQuitPollMs)
        SleepMs(kQuitPollMs);
    QuitInOrder();
}

// The order matters: save the running game, close the screens over the board, then shut down. The
// save comes first because ReturnToBoard ends with SetInGame(false), after which the board would
// no longer pass the test below.
void GameApp::QuitInOrder()
{
    if (board != nullptr && board->IsInGame() && !board->tutorialMode) {
        // A won level whose end dialog still waits is saved as the way on would save it.
        if (FindDialog(DIALOG_LEVEL_END) != nullptr) {
            // On the last level there is no next level to save at, so nothing is written in this
            // branch.
            if (!board->IsOnLastLevel())
                board->SaveGameAtNextLevel();
        } else {
            board->SaveGame();
        }
    }
    DropHelpTip();
    // Read once before any screen is closed, so the story branch below judges by the state at the
    // moment of quitting.
    const bool tutorial = board != nullptr && board->tutorialMode;
    if (betweenLevelsScreen != nullptr) {
        betweenLevelsScreen->Close();
        betweenLevelsScreen = nullptr;
        // Advances the level and saves again, this time with resumeBetweenLevels set, just as
        // leaving the screen by hand through ReturnToBoard(true) would.
        ReturnToBoard(true);
    }
    if (storyLineScreen != nullptr) {
        storyLineScreen->Close();
        storyLineScreen = nullptr;
        // The tutorial plays over the story screen: leaving it there saves nothing.
        if (!tutorial)
            ReturnToBoard(true);
    }
    ShutDownApp();
}

// ---- Calls passed on to the Board ----

void GameApp::AdvanceLevelIndex()
{
    if (board != nullptr)
        board->AdvanceLevelIndex();
}

bool GameApp::IsBetweenLevels() const { return board != nullptr && board->resumeBetweenLevels != 0; }

// Sets the same field that ReturnToBoard raises before it saves; IsBetweenLevels reads it back.
void GameApp::SetBetweenLevels(bool flag)
{
    if (board != nullptr)
        board->resumeBetweenLevels = flag ? 1 : 0;
}

// Gives 0 without a board, so a caller can't tell that case from level index 0.
int GameApp::GetLevelIndex() const { return board != nullptr ? board->currentLevelIndex : 0; }

// Null without a board, so callers must check the result, as GetLevelTitleId does.
const LevelRecord* GameApp::GetCurrentLevelRecord() const
{
    return board != nullptr ? board->GetCurrentLevel() : nullptr;
}

std::string GameApp::GetLevelTitleId() const
{
    const LevelRecord* level = GetCurrentLevelRecord();
    return level != nullptr ? level->titleId : std::string();
}

// An empty string stands for both a missing board and an index for which the board gives no
// record.
std::string GameApp::GetLevelTitleIdAt(int index) const
{
    const LevelRecord* level = board != nullptr ? board->GetLevelRecord(index) : nullptr;
    return level != nullptr ? level->titleId : std::string();
}

std::string GameApp::GetNextLevelTitleId() const
{
    return board != nullptr ? board->GetNextLevelTitleId() : std::string();
}

bool GameApp::IsLastLevel() const { return board != nullptr && board->IsOnLastLevel(); }

int GameApp::GetScore() const { return board != nullptr ? board->score : 0; }

void GameApp::SaveBoardGame()
{
    if (board != nullptr)
        board->SaveGame();
}

void GameApp::LoadBoardGame()
{
    if (board != nullptr)
        board->LoadGame(false);
}

void GameApp::ProbeSaveGame()
{
    if (board != nullptr)
        board->CheckSavedGame();
}

void GameApp::StartNewGame(bool newGame, bool clearInventory)
{
    if (board != nullptr)
        board->StartNewGame(newGame, clearInventory);
}

void GameApp::NewGameFromMenu()
{
    if (board != nullptr)
        board->RequestNewGame();
}

void GameApp::ContinueGameFromMenu()
{
    if (board != nullptr)
        board->RequestContinueGame();
}

void GameApp::ContinueBetweenLevelsFromMenu()
{
    if (board != nullptr)
        board->RequestContinueBetweenLevels();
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

void GameApp::SetInGame(bool flag)
{
    if (board != nullptr)
        board->SetInGame(flag);
}

bool GameApp::IsInGame() const { return board != nullptr && board->IsInGame(); }

// A switch apart from pausing: it sets stopped, not paused, so IsGamePaused doesn't report it.
void GameApp::StopBoardUpdates()
{
    if (board != nullptr)
        board->stopped = 1;
}

void GameApp::ResumeBoardUpdates()
{
    if (board != nullptr)
        board->stopped = 0;
}

void GameApp::HideBoardPointer()
{
    if (board != nullptr)
        board->pointerFrame = -1;
}

void GameApp::SkipTutorial()
{
    if (board != nullptr)
        board->EndTutorial();
}

void GameApp::ResumeMusic()
{
    if (musicInterface != nullptr)
        musicInterface->ResumeAllSongs();
}

} // namespace Sexy
