#pragma once

#include <string>

namespace Sexy {

class Dialog;
class DialogButton;
class GameApp;

// The look every game dialog shares: the header in the big font, lines and labels in the small
// one, yellow texts, the dialog button's three pictures and the click of every press.
void ApplyGameDialogLook(Dialog& dialog, GameApp& app);

// A button a dialog adds of its own, looking like the dialog's own ones.
void StyleDialogButton(DialogButton& button, GameApp& app, const std::string& label);

// The first placeholder replaced; a text without it stays as it is.
std::string ReplaceFirstPlaceholder(std::string text, const std::string& placeholder, const std::string& value);

} // namespace Sexy
