// Keyboard and mouse on the battlefield: what each key and button does in each state,
// and the presses the schedule consumes later.

#include "battlefield/Board.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/KeyCodes.h"

namespace Sexy {

void Board::OnKeyDown(int key)
{
    Widget::OnKeyDown(key);
    if (inGame && levelIntro) {
        levelIntro = 0;
        SetPaused(false);
        levelRunning = 1;
    }
    if (key == KEYCODE_SPACE || key == 'P') {
        SetPaused(!paused);
        return;
    }
    if (key != KEYCODE_ESCAPE || stopped || levelWonTick != 0 || levelLostTick != 0)
        return;
    if (!inGame)
        app->ShowQuitConfirmDialog();
    else
        OpenGameMenu();
}

void Board::OnKeyUp(int key)
{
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
    if (tutorialMode)
        return;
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
    if (clickCount == kClickLeft && levelWonTick == 0 && levelLostTick == 0 && app->CountOpenDialogs() == 0)
        clickPending = 1;
}

void Board::OnMouseUp(int, int, int clickCount)
{
    if (clickCount == kClickLeft && !tutorialMode)
        mouseUpPending = 1;
}

void Board::HandleClickOutsideHud() {}

} // namespace Sexy
