/*
 * Draws a buttonless message with a prompt line under it and ends it on the first input. The
 * message number doubles as the dialog id, which lets Close check that this dialog is still the
 * registered one before it gives focus and running time back to the game.
 */
#include "screens/dialogs/TutorialDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/Board.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

namespace Sexy {

TutorialDialog::TutorialDialog(const std::string& header, const std::string& lines, int message)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, message, false, header, lines, "", BUTTONS_NONE), step(message)
{
    ApplyGameDialogLook(*this, {23, 20, 23, 25}, 10);
}

void TutorialDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    Font* font = gApplication->font12.get();
    if (font == nullptr)
        return;
    const std::string text = GameText("STR_PRESS_ANY_KEY");
    g->SetFont(font);
    g->SetColor(gColorWhite);
    // Centred: in a dialog 400 wide, a text of 100 starts at 150.
    g->DrawString(text, (width - font->MeasureString(text)) / 2, height - contentInsets.bottom);
}

void TutorialDialog::OnKeyDown(int) { Close(); }

void TutorialDialog::OnMouseDown(int, int, int) { Close(); }

void TutorialDialog::Close()
{
    GameApp* app = gApplication;
    // A key and a click in one update close it once.
    if (app->FindDialog(id) != this)
        return;
    app->RemoveDialog(this);
    // The board may already point to a later message, which has to stay registered.
    if (app->board != nullptr && app->board->tutorialDialog == this)
        app->board->tutorialDialog = nullptr;
    app->SetCustomCursorsEnabled(false);
    app->ShowSystemCursor(false);
    app->FocusBoard(true);
    app->SetGamePaused(false);
    // The winning message is the one that also ends the tutorial, once the game is running again.
    if (step == TUTORIAL_MESSAGE_WON)
        app->SkipTutorial();
}

} // namespace Sexy
