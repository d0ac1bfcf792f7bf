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

} // namespace Sexy
