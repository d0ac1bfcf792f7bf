#pragma once

#include "framework/Dialog.h"
#include "framework/EditListener.h"

#include <memory>
#include <string>

namespace Sexy {

class EditWidgetQuindar;

// Asks for a player's name: the very first profile, a new one from the profile list, or a new
// name for the list's row userIndex.
class InputNameDialog : public Dialog, public EditListener {
public:
    InputNameDialog(const std::string& headerText, const std::string& linesText, bool allowCancel, int renamedRow);
    ~InputNameDialog() override;

    // Leading and trailing spaces go, inner runs become one space.
    static std::string NormaliseName(const std::string& name);
    // Characters a name never holds.
    static bool IsRefusedChar(char32_t ch);

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void SetBounds(int left, int top, int w, int h) override;
    void Update() override;
    void OnButtonActivated(int buttonId) override;

    void OnTextSubmitted(int id, const std::string& text) override;
    bool AcceptsChar(int id, char32_t ch) override;

    // The name in the field taken as the dialog's answer.
    void ConfirmName();

    std::unique_ptr<EditWidgetQuindar> nameField;
    int userIndex;
    int cancelAllowed;

private:
    // True when a row of the open profile list other than `exceptRow` holds the name.
    static bool ListHoldsName(const std::string& name, int exceptRow);
};

} // namespace Sexy
