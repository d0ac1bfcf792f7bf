/*
 * Gives the yes and no buttons the meaning of continuing a saved game or starting a new one.
 * Continuing loads the save first, because only then can the application tell whether the player
 * stopped between levels or inside one, and each case has its own way back in. Escape closes the
 * dialog without doing either.
 */
#include "screens/dialogs/StartGameDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/DialogButton.h"
#include "framework/KeyCodes.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

namespace Sexy {

StartGameDialog::StartGameDialog(const std::string& header, const std::string& lines)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, DIALOG_START_GAME, true, header, lines, "", BUTTONS_YES_NO)
{
    ApplyGameDialogLook(*this, {23, 20, 23, 20}, 10);
    yesButton->label = GameText("STR_CONTINUE");
    noButton->label = GameText("STR_NEW_GAME");
}

void StartGameDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    GameApp* app = gApplication;
    if (buttonId == ID_YES) {
        app->LoadBoardGame();
        if (app->IsBetweenLevels()) {
            app->ContinueBetweenLevelsFromMenu();
        } else {
            LogMessage("Continue game", LOG_INFO, app->log);
            app->ContinueGameFromMenu();
        }
        app->RemoveDialogById(DIALOG_START_GAME);
    } else if (buttonId == ID_NO) {
        app->NewGameFromMenu();
        app->RemoveDialogById(DIALOG_START_GAME);
    }
}

void StartGameDialog::OnKeyDown(int key)
{
    // The base sees every key but Escape, which is dealt with wholly here.
    if (key != KEYCODE_ESCAPE) {
        Dialog::OnKeyDown(key);
        return;
    }
    gApplication->FocusBoard(true);
    gApplication->RemoveDialogById(DIALOG_START_GAME);
}

} // namespace Sexy
