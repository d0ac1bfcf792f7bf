#include "screens/dialogs/InputNameDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/DialogButton.h"
#include "framework/ImageFont.h"
#include "framework/ListWidget.h"
#include "framework/WidgetManager.h"
#include "screens/dialogs/ChangeUserDialog.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/EditWidgetQuindar.h"
#include "screens/dialogs/GameDialogLook.h"

#include <string_view>

namespace Sexy {

namespace {

constexpr int kMaxNameChars = 10;
constexpr int kFieldX = 105;
constexpr int kFieldY = 90;
constexpr int kFieldWidth = 210;
constexpr int kFieldHeight = 52;
constexpr std::u32string_view kRefusedChars = U"!\"#$%&'*+./:<>?@[\\]^{|}";

} // namespace

InputNameDialog::InputNameDialog(const std::string& headerText, const std::string& linesText, bool allowCancel,
                                 int renamedRow)
    : Dialog(IMAGE_DIALOG_INPUT_NAME, IMAGE_DIALOG_BUTTON, DIALOG_INPUT_NAME, true, headerText, linesText,
             gApplication->textTable["STR_OK"], allowCancel ? BUTTONS_YES_NO : BUTTONS_FOOTER),
      userIndex(renamedRow), cancelAllowed(allowCancel ? 1 : 0)
{
    GameApp& app = *gApplication;
    ApplyGameDialogLook(*this, Insets{23, 20, 23, 20}, 10);
    SetColor(COLOR_BUTTON_TEXT, Color(0, 255, 232));
    yesButton->label = app.textTable["STR_OK"];
    if (noButton != nullptr)
        noButton->label = app.textTable["STR_CANCEL"];
}

InputNameDialog::~InputNameDialog() = default;

std::string InputNameDialog::NormaliseName(const std::string& name)
{
    std::string result;
    bool pendingSpace = false;
    for (const char c : name) {
        if (c == ' ') {
            pendingSpace = !result.empty();
            continue;
        }
        if (pendingSpace)
            result += ' ';
        pendingSpace = false;
        result += c;
    }
    return result;
}

bool InputNameDialog::IsRefusedChar(char32_t ch) { return kRefusedChars.find(ch) != std::u32string_view::npos; }

void InputNameDialog::OnAttachedToManager(WidgetManager* manager)
{
    Dialog::OnAttachedToManager(manager);
    GameApp& app = *gApplication;
    nameField = std::make_unique<EditWidgetQuindar>(0, this);
    nameField->SetFont(app.font12.get());
    nameField->SetColor(EditWidget::COLOR_BKG, Color(0, 0, 0, 0));
    nameField->SetColor(EditWidget::COLOR_OUTLINE, Color(0, 0, 0, 0));
    nameField->SetColor(EditWidget::COLOR_TEXT, Color(255, 255, 0));
    nameField->maxChars = kMaxNameChars;
    if (!cancelAllowed)
        nameField->SetText(app.textTable["STR_DEFAULT_NAME"]);
    if (userIndex >= 0 && app.userList != nullptr)
        nameField->SetText(app.userList->GetRowText(userIndex));
    nameField->SetBounds(x + kFieldX, y + kFieldY, kFieldWidth, kFieldHeight);
    manager->AddWidget(nameField.get());
    manager->SetFocus(nameField.get());
}

void InputNameDialog::OnDetachedFromManager(WidgetManager* manager)
{
    if (nameField != nullptr)
        manager->RemoveWidget(nameField.get());
    Dialog::OnDetachedFromManager(manager);
}

void InputNameDialog::SetBounds(int left, int top, int w, int h)
{
    Dialog::SetBounds(left, top, w, h);
    if (nameField != nullptr)
        nameField->SetBounds(x + kFieldX, y + kFieldY, kFieldWidth, kFieldHeight);
}

void InputNameDialog::Update()
{
    Dialog::Update();
    if (nameField != nullptr && widgetManager != nullptr && widgetManager->focusWidget != nameField.get())
        widgetManager->SetFocus(nameField.get());
}

void InputNameDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    if (buttonId == ID_OK)
        ConfirmName();
    else if (buttonId == ID_CANCEL)
        gApplication->RemoveDialog(this);
}

void InputNameDialog::OnTextSubmitted(int, const std::string&) { ConfirmName(); }

bool InputNameDialog::AcceptsChar(int, char32_t ch) { return !IsRefusedChar(ch); }

bool InputNameDialog::ListHoldsName(const std::string& name, int exceptRow)
{
    const ListWidget* list = gApplication->userList;
    if (list == nullptr)
        return false;
    for (int row = 0; row < list->GetRowCount(); ++row)
        if (row != exceptRow && list->GetRowText(row) == name)
            return true;
    return false;
}

void InputNameDialog::ConfirmName()
{
    GameApp& app = *gApplication;
    const std::string name = NormaliseName(nameField != nullptr ? nameField->GetText() : std::string());
    if (nameField != nullptr)
        nameField->SetText(name);
    if (name.empty()) {
        app.ShowNameProblemDialog("STR_INPUT_NAME_REPEATE_TITLE_DLG", "STR_INPUT_NAME_REPEATE_DESC_DLG");
        return;
    }
    ListWidget* list = app.userList;

    if (userIndex >= 0) {
        if (ListHoldsName(name, userIndex)) {
            app.ShowNameProblemDialog("STR_CONFLICT_NAME_TITLE_DLG", "STR_CONFLICT_NAME_BODY_DLG");
            return;
        }
        const std::string oldName = list != nullptr ? list->GetRowText(userIndex) : std::string();
        const auto slot = app.userSlots.find(oldName);
        if (slot != app.userSlots.end() && oldName != name) {
            const int number = slot->second;
            app.userSlots.erase(slot);
            app.userSlots[name] = number;
            list->SetRowText(userIndex, name);
        }
        app.SetCurrentUser(name);
        // Written at once, so that quitting before the list is confirmed keeps the new name.
        app.SaveUsers();
        app.RemoveDialog(this);
        return;
    }

    if (list != nullptr) {
        if (ListHoldsName(name, -1)) {
            app.ShowNameProblemDialog("STR_CONFLICT_NAME_TITLE_DLG", "STR_CONFLICT_NAME_BODY_DLG");
            return;
        }
        app.userSlots[name] = app.nextUserSlot++;
        list->InsertRow(ChangeUserDialog::SortedRow(*list, name), name);
        app.SaveUsers();
    } else {
        // A profile of that name already on file keeps its slot, and with it its saved game.
        if (app.userSlots.find(name) == app.userSlots.end())
            app.userSlots[name] = app.nextUserSlot++;
        app.SaveUsers();
    }
    app.RemoveDialogById(DIALOG_CHANGE_USER);
    app.RemoveDialogById(DIALOG_INPUT_NAME);
    app.SetCurrentUser(name);
    app.FocusBoard(true);
    app.ProbeSaveGame();
}

} // namespace Sexy
