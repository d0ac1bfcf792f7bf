// Keyboard and mouse on the battlefield: what each key and button does in each state,
// and the presses the schedule consumes later.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/KeyCodes.h"
#include "services/ImageSizes.h"

#include <algorithm>

namespace Sexy {

namespace {

// Turns keys and mouse buttons into actions or into marks that other code picks up later. The
// handlers test the states in a fixed order: the level's intro first, then the final story, the
// tutorial and ordinary play, and the first that applies usually ends the call. Left and right
// presses mostly just set clickPending or rightClickPending, which drawing code such as DrawClock
// consumes. The menu button works in two halves: the press sets menuPressed while drawing, and the
// release here opens the menu.
constexpr int kKeyM = KEYCODE_A + ('M' - 'A');
constexpr int kKeyP = KEYCODE_A + ('P' - 'A');
constexpr int kKeyQ = KEYCODE_A + ('Q' - 'A');
constexpr int kKeyW = KEYCODE_A + ('W' - 'A');

// A double click arrives as 2 and counts as one more press, so fast clicking loses nothing.
// Negative counts are the right button.
bool IsLeftButton(int clickCount) { return clickCount == 1 || clickCount == 2; }
bool IsRightButton(int clickCount) { return clickCount == -1 || clickCount == -2; }

// Story text, then the credits, then the game's end; nothing while a dialog is open.
void AdvanceFinalStory(Board& board)
{
    if (board.app->CountOpenDialogs() > 0)
        return;
    if (board.storyTextShown) {
        board.storyTextShown = 0;
        board.storyStartTick = 0;
        board.creditsStartTick = board.nowTick;
    } else {
        board.RequestGameEnd();
    }
}

} // namespace

void Board::OnKeyDown(int key)
{
    Widget::OnKeyDown(key);
    if (!tutorialMode)
        ResetTowerPanel();
    // A key that ends the intro is not used up; it goes on through the checks below, unlike the
    // mouse press in OnMouseDown.
    if (inGame && levelIntro) {
        levelIntro = 0;
        SetPaused(false);
        levelRunning = 1;
    }
    if (finalStoryShown) {
        AdvanceFinalStory(*this);
        return;
    }

    if (app->debugKeysEnabled) {
        // The wave and loss keys need a level under way.
        const bool levelUnderWay = inGame && !gameOver && GetWaveCount() > 0;
        if (key == kKeyM) {
            money += 100;
            return;
        }
        if (key == kKeyW) {
            if (levelUnderWay) {
                // Jumps to the last wave and lets CheckWaveEnd decide what follows, so the level
                // ends by its usual route.
                currentWaveIndex = GetWaveCount() - 1;
                CheckWaveEnd();
            }
            return;
        }
        if (key == kKeyQ) {
            // The tick check keeps a level that is already lost from being lost again.
            if (levelUnderWay && levelLostTick == 0) {
                health = 0;
                LoseLevel();
            }
            return;
        }
    }

    if (key == KEYCODE_SPACE || key == kKeyP) {
        SetPaused(!paused);
        return;
    }
    if (key != KEYCODE_ESCAPE || stopped || levelWonTick != 0 || levelLostTick != 0)
        return;
    if (!inGame) {
        app->ShowQuitConfirmDialog();
        return;
    }
    app->SetCursorKind(0);
    // Escape first drops a dragged tower or closes the panel and stops there; it takes another
    // press to reach the menu.
    if (draggedTowerKind > 0 || towerSelected) {
        if (tutorialMode) {
            OnTutorialEscape();
            return;
        }
        EndTowerDrag();
        ResetTowerPanel();
        return;
    }
    if (tutorialMode)
        OnTutorialEscape();
    else
        OpenGameMenu();
}

void Board::OnKeyUp(int key)
{
    Widget::OnKeyUp(key);
    // Up, Down and Return work the title menu only, so they do nothing during a level.
    if (inGame)
        return;
    if (key == KEYCODE_UP) {
        MoveMenuCursor(-1);
    } else if (key == KEYCODE_DOWN) {
        MoveMenuCursor(1);
    } else if (key == KEYCODE_RETURN && menuCursor != MENU_NONE) {
        app->PlaySound(SOUND_CLICK2);
        RunTitleMenuEntry(menuCursor);
    }
}

void Board::OnMouseMove(int x, int y)
{
    Widget::OnMouseMove(x, y);
    // The tutorial's own pointer stands for the mouse; the real one can reach only the menu button.
    if (tutorialMode) {
        tutorialMenuPointX = x;
        tutorialMenuPointY = y;
        return;
    }
    mouseX = x;
    mouseY = y;
}

void Board::OnMouseDown(int x, int y, int clickCount)
{
    Widget::OnMouseDown(x, y, clickCount);
    if (inGame && levelIntro && !paused) {
        levelIntro = 0;
        levelRunning = 1;
        return;
    }
    if (finalStoryShown) {
        AdvanceFinalStory(*this);
        return;
    }
    if (tutorialMode) {
        // A click that closes a message does nothing more.
        if (tutorialDialog != nullptr)
            CloseTutorialDialog();
        else if (IsLeftButton(clickCount))
            tutorialClick = 1;
        return;
    }

    if (IsLeftButton(clickCount)) {
        // A click made under an open dialog or after the level is decided is not stored, so it
        // cannot fire once that state ends.
        if (levelWonTick == 0 && levelLostTick == 0 && app->CountOpenDialogs() == 0)
            clickPending = 1;
        if (!paused)
            PressLyingBonuses(x, y);
        return;
    }

    if (IsRightButton(clickCount) && !paused) {
        // With a tower in hand the right button cancels the drag at once, and clearing the mark
        // keeps an older right click from acting afterwards.
        if (draggedTowerKind > 0) {
            rightClickPending = 0;
            EndTowerDrag();
        } else {
            rightClickPending = 1;
        }
    }
}

void Board::OnMouseUp(int x, int y, int clickCount)
{
    Widget::OnMouseUp(x, y, clickCount);
    if (!IsLeftButton(clickCount))
        return;
    if (tutorialMode) {
        if (menuPressed) {
            menuPressed = 0;
            OnTutorialEscape();
        }
        return;
    }
    mouseUpPending = 1;
    pressedBonusSlot = -1;
    if (!menuPressed)
        return;
    menuPressed = 0;
    // The drag and the panel are dropped before the menu opens, so neither is still active behind
    // it.
    if (draggedTowerKind > 0 || towerSelected) {
        EndTowerDrag();
        ResetTowerPanel();
    }
    OpenGameMenu();
}

} // namespace Sexy
