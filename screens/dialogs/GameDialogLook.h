#pragma once

#include "framework/Geometry.h"

#include <memory>
#include <string>

namespace Sexy {

class Checkbox;
class CheckboxListener;
class Dialog;
class DialogButton;

// What every game dialog shares: header in the large font, lines and buttons in the small one,
// header and lines in yellow, the given insets and space below the header, the dialog button's
// three pictures and the click of every press.
void ApplyGameDialogLook(Dialog& dialog, const Insets& insets, int spaceAfterHeader);

// The text of `id` from the application's text table; empty when it has none.
std::string GameText(const std::string& id);

// A button a dialog adds of its own, looking like the dialog's own ones.
void StyleDialogButton(DialogButton& button, const std::string& label);

// A check box drawn from the two halves of IMAGE_CHECKBOX (unchecked left, checked right).
std::unique_ptr<Checkbox> MakeGameCheckbox(int id, CheckboxListener* listener, bool checked);

} // namespace Sexy
