#pragma once

#include "framework/Dialog.h"

namespace Sexy {

// The village has fallen: the level's tip, and the way back to the main menu or a new try.
class GameOverDialog : public Dialog {
public:
    GameOverDialog(const std::string& header, const std::string& lines);

    void Draw(Graphics* g) override;
    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;
};

} // namespace Sexy
