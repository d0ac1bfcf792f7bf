#pragma once

#include "screens/dialogs/SettingsDialog.h"

namespace Sexy {

// The main menu's options: volumes, 3-D, full screen, help and tooltips, and the version.
class OptionsDialog : public SettingsDialog {
public:
    OptionsDialog(const std::string& headerText, const std::string& linesText);

    void SetBounds(int left, int top, int w, int h) override;
    void Draw(Graphics* g) override;
    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;

private:
    // Accepted or not, the volumes set stay; the boxes act only when accepted.
    void Close(bool accept);
};

} // namespace Sexy
