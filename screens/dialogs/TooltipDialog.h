#pragma once

#include "framework/Dialog.h"

namespace Sexy {

// A first-time help tip; Continue closes it and lets the game go on.
class TooltipDialog : public Dialog {
public:
    TooltipDialog(const std::string& header, const std::string& lines, int pictureIndex);

    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;

    void Continue();

    int pictureIndex;
};

} // namespace Sexy
