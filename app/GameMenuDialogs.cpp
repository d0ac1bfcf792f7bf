// The plain dialogs of the menus and the profiles, their look and their answers.

#include "app/GameApp.h"
#include "app/TextMarkers.h"

#include "app/ResourceIds.h"
#include "battlefield/Board.h"
#include "framework/Checkbox.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"
#include "framework/ListWidget.h"
#include "framework/MusicInterface.h"
#include "framework/WidgetManager.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/StoryLineScreen.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"
#include "screens/dialogs/InputNameDialog.h"

namespace Sexy {

namespace {

const Color kYellow(255, 255, 0);

} // namespace

Dialog* GameApp::CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode)
{
    Dialog::SetPressSound(SOUND_CLICK1);
    auto* dialog = new Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, id, modal, header, lines, footer, buttonMode);
    dialog->SetButtonFont(font12.get());
    dialog->SetLinesFont(font12.get());
    dialog->SetHeaderFont(font24.get());
    dialog->SetColor(Dialog::COLOR_HEADER, Color(0, 0, 0));
    dialog->SetColor(Dialog::COLOR_LINES, Color(0, 0, 0));
    dialog->spaceAfterHeader = 30;
    dialog->SetBounds(100, 100, 300, 250);
    return dialog;
}

namespace {

// A plain question or message centred on the screen, with the game's labels on its buttons.
Dialog* ShowPlainDialog(GameApp& app, int id, const std::string& header, const std::string& lines, int w, int h,
                        const char* firstLabel, const char* secondLabel)
{
    const int mode = secondLabel != nullptr ? Dialog::BUTTONS_YES_NO : Dialog::BUTTONS_FOOTER;
    const std::string footer = secondLabel != nullptr ? " " : app.textTable[firstLabel];
    Dialog* dialog = app.ShowDialog(id, true, header, lines, footer, mode);
    dialog->SetBounds(app.width / 2 - w / 2, app.height / 2 - h / 2, w, h);
    dialog->SetColor(Dialog::COLOR_LINES, kYellow);
    dialog->SetLinesFont(app.font12.get());
    dialog->SetButtonFont(app.font12.get());
    dialog->yesButton->label = app.textTable[firstLabel];
    if (secondLabel != nullptr)
        dialog->noButton->label = app.textTable[secondLabel];
    return dialog;
}

// The name entry, centred with the size of its picture.
void OpenNameDialog(GameApp& app, const std::string& header, const std::string& lines, bool allowCancel, int row)
{
    auto* dialog = new InputNameDialog(header, lines, allowCancel, row);
    const Image* box = IMAGE_DIALOG_INPUT_NAME;
    const int w = box != nullptr ? box->GetWidth() : 420;
    const int h = box != nullptr ? box->GetHeight() : 250;
    dialog->SetBounds(app.width / 2 - w / 2, app.height / 2 - h / 2, w, h);
    app.OpenDialog(DIALOG_INPUT_NAME, dialog);
}

} // namespace

void GameApp::ShowQuitConfirmDialog()
{
    ShowPlainDialog(*this, DIALOG_CONFIRM_QUIT, "", textTable["STR_ARE_YOU_SURE_EXIT"], 330, 180, "STR_YES", "STR_NO");
}

void GameApp::ShowExitToMenuDialog()
{
    ShowPlainDialog(*this, DIALOG_CONFIRM_EXIT_TO_MENU, "", textTable["STR_ARE_YOU_SURE_EXIT"], 330, 180, "STR_YES",
                    "STR_NO");
}

void GameApp::ShowRestartDialog()
{
    ShowPlainDialog(*this, DIALOG_CONFIRM_RESTART, "", textTable["STR_ARE_YOU_SURE"], 330, 180, "STR_YES", "STR_NO");
}

void GameApp::ShowNameProblemDialog(const std::string& headerId, const std::string& linesId)
{
    Dialog* dialog = ShowPlainDialog(*this, DIALOG_NAME_PROBLEM, textTable[headerId], textTable[linesId], 416, 228,
                                     "STR_OK", nullptr);
    ApplyGameDialogLook(*dialog, dialog->contentInsets, 10);
}

void GameApp::ShowInputNameDialog()
{
    OpenNameDialog(*this, textTable["STR_INPUT_NAME_TITLE_DLG"], textTable["STR_INPUT_NAME_BODY_DLG"], false, -1);
}

void GameApp::ShowAddUserDialog() { OpenNameDialog(*this, textTable["STR_INPUT_NAME"], "", true, -1); }

void GameApp::ShowRenameUserDialog()
{
    if (userList != nullptr)
        OpenNameDialog(*this, textTable["STR_RENAME_NAME_USER"], "", true, userList->selectedIndex);
}

void GameApp::ShowDeleteUserDialog()
{
    const std::string name = userList != nullptr ? userList->GetRowText(userList->selectedIndex) : std::string();
    Dialog* dialog = ShowPlainDialog(*this, DIALOG_CONFIRM_DELETE_USER, textTable["STR_ARE_YOU_SURE"],
                                     ReplaceFirstMarker(textTable["STR_DELETE_USER_DESC"], "[USER]", name), 416, 228,
                                     "STR_YES", "STR_NO");
    dialog->spaceAfterHeader = 10;
    dialog->SetColor(Dialog::COLOR_HEADER, kYellow);
    dialog->SetHeaderFont(font24.get());
}

void GameApp::OnDisplayOptionChanged(bool checked, Checkbox* threeDCheckbox, int id, Checkbox* fullScreenCheckbox)
{
    const auto warn = [this](const char* headerId, const char* linesId) {
        Dialog* dialog = ShowPlainDialog(*this, DIALOG_DISPLAY_WARNING, textTable[headerId], textTable[linesId], 430,
                                         270, "STR_OK", nullptr);
        dialog->SetColor(Dialog::COLOR_HEADER, kYellow);
        dialog->SetHeaderFont(font12.get());
    };
    if (threeDCheckbox != nullptr && id == threeDCheckbox->id && checked) {
        if (!Is3DSupported()) {
            threeDCheckbox->SetChecked(false);
            warn("STR_NO_SUPPORT_TITLE", "STR_NO_SUPPORT_DESC");
        } else if (!Is3DRecommended()) {
            warn("STR_WARNING_TITLE", "STR_WARNING_DESC");
        }
    }
    if (fullScreenCheckbox != nullptr && id == fullScreenCheckbox->id && !checked && !IsWindowedModeAvailable()) {
        warn("STR_NO_WND_MODE_TITLE", "STR_NO_WND_MODE_DESC");
        fullScreenCheckbox->SetChecked(true);
    }
}

void GameApp::OnButtonActivated(int id)
{
    const auto focusGameMenu = [this] {
        if (Dialog* menu = FindDialog(DIALOG_GAME_MENU))
            widgetManager->SetFocus(menu);
    };
    switch (id) {
    case DIALOG_CONFIRM_EXIT_TO_MENU + DIALOG_ANSWER_BASE:
        RemoveDialogById(DIALOG_CONFIRM_EXIT_TO_MENU);
        RemoveDialogById(DIALOG_GAME_MENU);
        ResumeMusic();
        if (musicInterface != nullptr) {
            musicInterface->FadeSongOut(1, true, 0.004);
            musicInterface->FadeSongOut(0, true, 0.004);
            musicInterface->FadeSongIn(2, 9, 0.002, true);
        }
        SetInGame(false);
        return;
    case DIALOG_CONFIRM_EXIT_TO_MENU + DIALOG_ANSWER_BASE + 1:
        RemoveDialogById(DIALOG_CONFIRM_EXIT_TO_MENU);
        focusGameMenu();
        return;
    case DIALOG_CONFIRM_RESTART + DIALOG_ANSWER_BASE:
        RemoveDialogById(DIALOG_CONFIRM_RESTART);
        RemoveDialogById(DIALOG_GAME_MENU);
        SetInGame(true);
        StartNewGame(false, false);
        FocusBoard(true);
        SetGamePaused(false);
        if (musicInterface != nullptr) {
            if (musicInterface->IsSongPlaying(1))
                musicInterface->FadeSongOut(1, true, 0.004);
            if (!musicInterface->IsSongPlaying(0))
                musicInterface->FadeSongIn(0, 9, 0.002, true);
        }
        return;
    case DIALOG_CONFIRM_RESTART + DIALOG_ANSWER_BASE + 1:
        RemoveDialogById(DIALOG_CONFIRM_RESTART);
        focusGameMenu();
        return;
    case DIALOG_CONFIRM_QUIT + DIALOG_ANSWER_BASE:
        RemoveDialogById(DIALOG_CONFIRM_QUIT);
        QuitInOrder();
        return;
    case DIALOG_CONFIRM_QUIT + DIALOG_ANSWER_BASE + 1:
        RemoveDialogById(DIALOG_CONFIRM_QUIT);
        if (board != nullptr && board->IsInGame())
            SetGamePaused(false);
        if ((storyLineScreen == nullptr && miniGame == nullptr &&
             (betweenLevelsScreen == nullptr || betweenLevelsScreen->parked)) &&
            FindDialog(DIALOG_GAME_OVER) == nullptr)
            FocusBoard(false);
        return;
    case DIALOG_NAME_PROBLEM + DIALOG_ANSWER_BASE:
        RemoveDialogById(DIALOG_NAME_PROBLEM);
        FocusBoard(false);
        return;
    case DIALOG_CONFIRM_DELETE_USER + DIALOG_ANSWER_BASE:
        RemoveDialogById(DIALOG_CONFIRM_DELETE_USER);
        DeleteSelectedUser();
        return;
    case DIALOG_CONFIRM_DELETE_USER + DIALOG_ANSWER_BASE + 1:
        RemoveDialogById(DIALOG_CONFIRM_DELETE_USER);
        return;
    default:
        return;
    }
}

void GameApp::DeleteSelectedUser()
{
    // Row 0 is the line that adds a profile: with it or nothing selected there is no one to delete.
    if (userList == nullptr || userList->selectedIndex < 1)
        return;
    const int row = userList->selectedIndex;
    const std::string name = userList->GetRowText(row);
    const auto slot = userSlots.find(name);
    if (slot != userSlots.end()) {
        const std::string savePath = GetSaveFilePathOf(slot->second);
        if (CanOpenFile(savePath))
            DeleteFile(savePath);
    }
    userList->RemoveRow(row);
    if (userList->selectedIndex >= 1) {
        SetCurrentUser(userList->GetRowText(userList->selectedIndex));
    } else if (userList->GetRowCount() > 1) {
        userList->SetSelected(userList->GetRowCount() - 1);
        SetCurrentUser(userList->GetRowText(userList->selectedIndex));
    } else {
        userList->SetSelected(-1);
    }
    // Written at once, so that the list on file never names a profile whose game is gone.
    if (slot != userSlots.end())
        userSlots.erase(slot);
    SaveUsers();
}

void GameApp::QuitInOrder()
{
    if (board != nullptr && board->IsInGame() && !board->tutorialMode)
        board->SaveGame();
    if (betweenLevelsScreen != nullptr) {
        betweenLevelsScreen->Close();
        betweenLevelsScreen = nullptr;
        ReturnToBoard(true);
    }
    if (storyLineScreen != nullptr) {
        storyLineScreen->Close();
        storyLineScreen = nullptr;
        ReturnToBoard(true);
    }
    ShutDownApp();
}

} // namespace Sexy
