#pragma once

#include "framework/Dialog.h"

namespace Sexy {

// Asked from the main menu's play when a saved game exists: continue it or start anew.
class StartGameDialog : public Dialog {
public:
    StartGameDialog(const std::string& header, const std::string& lines);

    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;
};

} // namespace Sexy
