#include "screens/dialogs/TooltipDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/KeyCodes.h"
#include "minigame/MiniGame1.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

namespace Sexy {

TooltipDialog::TooltipDialog(const std::string& header, const std::string& lines, int picture)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, DIALOG_TOOLTIP, true, header, lines, GameText("STR_CONTINUE"),
             BUTTONS_FOOTER),
      pictureIndex(picture)
{
    ApplyGameDialogLook(*this, {23, 20, 23, 20}, 30);
    linesOffsetX = 100;
}

void TooltipDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    if (buttonId == ID_FOOTER)
        Continue();
}

void TooltipDialog::OnKeyDown(int key)
{
    if (key == KEYCODE_ESCAPE)
        Continue();
    else
        Dialog::OnKeyDown(key);
}

void TooltipDialog::Continue()
{
    GameApp* app = gApplication;
    app->RemoveDialog(this);
    if (app->helpDialog == this) {
        app->helpDialog = nullptr;
        app->helpDialogHint = -1;
    }
    if (app->miniGame == nullptr) {
        app->FocusBoard(true);
        app->ResumeBoardUpdates();
    } else {
        app->FocusMiniGame();
        app->miniGame->MoveCursorToLeader();
    }
    app->SetGamePaused(false);
    app->HideBoardPointer();
}

} // namespace Sexy
