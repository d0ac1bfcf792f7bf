// The hand-over between the battlefield and the mini-game, with the music that goes with each.

#include "app/GameApp.h"

#include "battlefield/Board.h"
#include "framework/MusicInterface.h"
#include "framework/WidgetManager.h"
#include "minigame/MiniGame1.h"

namespace Sexy {

namespace {

constexpr int kTitleSong = 2;
constexpr int kMiniGameSong = 3;
constexpr double kFadeOutSpeed = 0.004;
constexpr double kFadeInSpeed = 0.002;
constexpr double kFadeInOffset = 9.0;
// Index into firstTimeHints, and also the number passed to ShowHelpTip.
constexpr int kStartHint = 16;

} // namespace

// Puts the mini-game over the board, which stays alive beneath it, and swaps the music. From here
// on SetGamePaused acts on the mini-game.
void GameApp::StartMiniGame()
{
    miniGame = std::make_unique<MiniGame1>(this);
    miniGame->SetBounds(0, 0, width, height);
    widgetManager->AddWidget(miniGame.get());
    widgetManager->SetFocus(miniGame.get());
    miniGamePausedByDialog = true;
    ShowGetReadyDialog();
    // The hint is used up only if the tip was really shown; otherwise it stays due for the next
    // start.
    if (firstTimeHints[kStartHint] && ShowHelpTip(kStartHint, "HELP_FIRST_START_MINIGAME", true))
        firstTimeHints[kStartHint] = 0;

    if (musicInterface->IsSongPlaying(kTitleSong))
        musicInterface->FadeSongOut(kTitleSong, true, kFadeOutSpeed);
    if (!musicInterface->IsSongPlaying(kMiniGameSong))
        musicInterface->FadeSongIn(kMiniGameSong, kFadeInOffset, kFadeInSpeed, true);
}

// Releasing the pointer makes the pause calls reach the board again, while the widget itself is
// deleted later. The result goes to the board, and the songs are swapped back.
void GameApp::EndMiniGame(int peopleSaved, int score)
{
    if (miniGame != nullptr)
        DeleteWidgetLater(miniGame.release());
    if (board != nullptr)
        board->SetMiniGameResult(peopleSaved, score);
    if (musicInterface->IsSongPlaying(kMiniGameSong))
        musicInterface->FadeSongOut(kMiniGameSong, true, kFadeOutSpeed);
    if (!musicInterface->IsSongPlaying(kTitleSong))
        musicInterface->FadeSongIn(kTitleSong, kFadeInOffset, kFadeInSpeed, true);
}

void GameApp::FocusMiniGame()
{
    if (miniGame != nullptr)
        widgetManager->SetFocus(miniGame.get());
}

// Points into the board's own vector: changes act on the board directly, and the pointer must not
// outlive it.
std::vector<int32_t>* GameApp::GetBonusInventory() { return board != nullptr ? &board->inventory : nullptr; }

} // namespace Sexy
