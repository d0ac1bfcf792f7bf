#include "screens/dialogs/GameOverDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/DialogButton.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/MusicInterface.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

namespace Sexy {

GameOverDialog::GameOverDialog(const std::string& header, const std::string& lines)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, DIALOG_GAME_OVER, true, header, lines, "", BUTTONS_YES_NO)
{
    ApplyGameDialogLook(*this, {10, 20, 10, 20}, 10);
    yesButton->label = GameText("STR_EXIT_TO_MAIN_MENU");
    noButton->label = GameText("STR_GAME_OVER_DLG_AGAIN");
}

void GameOverDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    const Font* font = gApplication->font12.get();
    if (font == nullptr)
        return;
    const std::string tip = GameText(gApplication->GetLevelTitleId() + "_TIP");
    if (tip.empty())
        return;
    const int columnX = componentInsets.left + contentInsets.left + 2;
    const int columnWidth =
        width - componentInsets.left - componentInsets.right - contentInsets.left - contentInsets.right - 4;
    int top = contentInsets.top + contentInsets.bottom + componentInsets.top + componentInsets.bottom;
    if (!header.empty() && headerFont != nullptr)
        top += headerFont->GetHeight() - headerFont->GetExtraAscent() + spaceAfterHeader;
    if (linesFont != nullptr)
        top += MeasureWrappedText(linesFont, lines, columnWidth, linesFont->GetLineSpacing() + extraLineSpacing);
    g->SetFont(gApplication->font12.get());
    g->SetColor(Color(255, 255, 255));
    DrawWrappedText(g, tip, Rect(columnX, top, columnWidth, height - top), font->GetLineSpacing() + extraLineSpacing,
                    textJustification);
}

void GameOverDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    GameApp* app = gApplication;
    MusicInterface* music = app->musicInterface;
    if (buttonId == ID_YES) {
        app->StartNewGame(false, true);
        app->SetBetweenLevels(true);
        app->FocusBoard(true);
        app->SetInGame(false);
        app->SaveBoardGame();
        app->ResetBoardMenuSlide();
        if (music != nullptr) {
            if (music->IsSongPlaying(0))
                music->FadeSongOut(0, true, 0.004);
            if (!music->IsSongPlaying(2))
                music->FadeSongIn(2, 9, 0.002, true);
        }
    } else if (buttonId == ID_NO) {
        app->SetInGame(true);
        app->StartNewGame(false, false);
        // The lost Board is inactive, and an inactive Board keeps its pause: wake it first.
        app->FocusBoard(true);
        app->SetGamePaused(false);
        if (music != nullptr && music->IsSongPlaying(0))
            music->FadeSongIn(0, 9, 0.002, true);
    } else {
        return;
    }
    app->RemoveDialogById(DIALOG_GAME_OVER);
}

void GameOverDialog::OnKeyDown(int key)
{
    if (key == KEYCODE_ESCAPE)
        gApplication->RemoveDialogById(DIALOG_GAME_OVER);
    else
        Dialog::OnKeyDown(key);
}

} // namespace Sexy
