/*
 * Lets the player pick, add, rename or delete a profile from a list whose row 0 is the add entry
 * and whose later rows are names in sorted order. A selected index above 0 therefore means a
 * profile, and the handlers test for that before acting. The list and scrollbar are built when the
 * dialog is attached, so code that can run earlier checks the list for null. The list is also
 * published as the app's userList, and the destructor withdraws it.
 */
#include "screens/dialogs/ChangeUserDialog.h"

#include "app/GameApp.h"
#include "app/ProfileFiles.h"
#include "app/ResourceIds.h"
#include "framework/Buffer.h"
#include "framework/DialogButton.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/ListWidget.h"
#include "framework/ScrollbarWidget.h"
#include "framework/WidgetManager.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

#include <map>

namespace Sexy {

namespace {

constexpr int kListX = 50;
constexpr int kListY = 80;
constexpr int kListWidth = 320;
constexpr int kListHeight = 250;
constexpr int kScrollbarWidth = 25;
constexpr int kOkWidth = 115;
constexpr int kOkGap = 10;
constexpr int kAddRow = 0;

} // namespace

int ChangeUserDialog::SortedRow(const ListWidget& list, const std::string& name)
{
    // Expects the names from row 1 on to be sorted already. With Ann and Cid in rows 1 and 2, Bob
    // passes Ann, stops at Cid and gets row 2; an equal name goes after the one present, and with
    // no names the result is 1.
    int row = kAddRow + 1;
    while (row < list.GetRowCount() && list.GetRowText(row) <= name)
        ++row;
    return row;
}

ChangeUserDialog::ChangeUserDialog(const std::string& headerText, const std::string& linesText)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, DIALOG_CHANGE_USER, true, headerText, linesText, "", BUTTONS_YES_NO)
{
    GameApp& app = *gApplication;
    ApplyGameDialogLook(*this, Insets{23, 20, 23, 20}, 10);
    SetColor(COLOR_BUTTON_TEXT, Color(255, 255, 0));
    // The stock yes and no buttons serve as rename and delete, so OnButtonActivated receives these
    // actions as ID_YES and ID_NO.
    yesButton->label = app.textTable["STR_RENAME_NAME_USER"];
    noButton->label = app.textTable["STR_DELETE_USER"];
    okButton = std::make_unique<DialogButton>(kOkButtonId, this);
    StyleDialogButton(*okButton, app.textTable["STR_OK"]);
}

ChangeUserDialog::~ChangeUserDialog()
{
    // Cleared only while it still points to this dialog's list, so that a list published since by
    // another dialog stays in place.
    if (gApplication != nullptr && gApplication->userList == list.get())
        gApplication->userList = nullptr;
}

void ChangeUserDialog::OnAttachedToManager(WidgetManager* manager)
{
    Dialog::OnAttachedToManager(manager);
    GameApp& app = *gApplication;
    list = std::make_unique<ListWidget>(0, app.font12.get(), this);
    app.userList = list.get();
    list->drawOutline = true;
    list->SetColors({Color(255, 255, 255, 0), Color(255, 255, 0), Color(0, 255, 232), Color(255, 255, 0),
                     Color(128, 128, 128), Color(190, 0, 80)});
    list->justification = 0;
    scrollbar = std::make_unique<ScrollbarWidget>(1, list.get());
    scrollbar->autoHide = true;
    list->SetScrollbar(scrollbar.get());
    // Layout takes a non-null list to mean that the scrollbar exists as well, so it is called only
    // after both are made.
    Layout();
    manager->AddWidget(list.get());
    manager->AddWidget(scrollbar.get());
    manager->AddWidget(okButton.get());

    // Must come before the names: SortedRow never returns less than 1 and so counts on row 0 being
    // filled.
    list->AppendRow(app.textTable["STR_ADD_NEW_USER"]);
    ReadProfileNames();
    // If no name matches the current user, this loop selects nothing.
    for (int row = kAddRow + 1; row < list->GetRowCount(); ++row)
        if (list->GetRowText(row) == app.currentUser)
            list->SetSelected(row);
}

void ChangeUserDialog::ReadProfileNames()
{
    GameApp& app = *gApplication;
    const std::string path = app.GetUsersFilePath();
    // A users file that can't be opened is no error here; the list then holds just the add row.
    if (!app.CanOpenFile(path))
        return;
    Buffer data;
    if (!app.ReadFileToBuffer(path, data)) {
        const std::string text = "Could not read contents of " + path;
        LogMessage(text, LOG_ERROR, app.log);
        app.ShowErrorMessage(text);
        return;
    }
    std::map<std::string, int> onFile;
    // A cut-off last record costs only that record: the names read before it are still listed.
    if (!ReadUsersFile(data, app.nextUserSlot, onFile))
        LogMessage("The last record of " + path + " is cut off; it was dropped.", LOG_WARNING, app.log);
    // The map yields unique names in the order SortedRow compares by, so each one lands at the
    // end.
    for (const auto& [name, slot] : onFile)
        list->InsertRow(SortedRow(*list, name), name);
}

void ChangeUserDialog::Layout()
{
    if (list == nullptr)
        return;
    // These widgets belong to the manager, not to the dialog, so the dialog's own position is
    // added. The list's right edge, where the scrollbar starts, is x + 370, and the OK button
    // lands at x + 153, y + 340.
    list->SetBounds(x + kListX, y + kListY, kListWidth, kListHeight);
    scrollbar->SetBounds(list->x + list->width, list->y, kScrollbarWidth, list->height);
    const int buttonHeight = IMAGE_DIALOG_BUTTON != nullptr ? IMAGE_DIALOG_BUTTON->GetFrameHeight() : 0;
    okButton->SetBounds(list->x + list->width / 2 - kOkWidth / 2, list->y + list->height + kOkGap, kOkWidth,
                        buttonHeight);
}

void ChangeUserDialog::OnDetachedFromManager(WidgetManager* manager)
{
    // The three were added to the manager separately, so they have to be taken out separately too.
    manager->RemoveWidget(list.get());
    manager->RemoveWidget(scrollbar.get());
    manager->RemoveWidget(okButton.get());
    Dialog::OnDetachedFromManager(manager);
}

void ChangeUserDialog::SetBounds(int left, int top, int w, int h)
{
    Dialog::SetBounds(left, top, w, h);
    // Moves the separate widgets along with the dialog; before attaching, Layout returns without
    // doing anything.
    Layout();
}

void ChangeUserDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    GameApp& app = *gApplication;
    // Guards rename and delete, which do nothing while no profile is selected.
    const bool selected = list != nullptr && list->selectedIndex > kAddRow;
    if (buttonId == ID_YES && selected)
        app.ShowRenameUserDialog();
    else if (buttonId == ID_NO && selected)
        app.ShowDeleteUserDialog();
    else if (buttonId == kOkButtonId)
        ConfirmSelection();
}

void ChangeUserDialog::OnKeyDown(int key)
{
    Dialog::OnKeyDown(key);
    if (key == KEYCODE_ESCAPE)
        ConfirmSelection();
}

void ChangeUserDialog::OnListItemClicked(int listId, int row, int)
{
    if (listId != 0 || list == nullptr)
        return;
    GameApp& app = *gApplication;
    // The add row acts at once and is never selected by a click, so a selection made earlier
    // stays.
    if (row == kAddRow) {
        app.ShowAddUserDialog();
        app.SaveUsers();
        return;
    }
    list->SetSelected(row);
}

void ChangeUserDialog::ConfirmSelection()
{
    GameApp& app = *gApplication;
    if (list == nullptr || list->selectedIndex <= kAddRow) {
        app.ShowInputNameDialog();
        return;
    }
    app.SaveUsers();
    // The name is read before the dialog is removed, as the list holding it belongs to the dialog.
    // The calls after the removal go through the local reference and touch no member.
    app.SetCurrentUser(list->GetRowText(list->selectedIndex));
    app.RemoveDialogById(DIALOG_CHANGE_USER);
    app.FocusBoard(true);
    app.ProbeSaveGame();
}

} // namespace Sexy
