#pragma once

#include "screens/dialogs/SettingsDialog.h"

namespace Sexy {

class DialogButton;

// The menu Esc opens in a level (24) or in the mini-game (25): the settings, resume, and the
// buttons that leave, restart or skip.
class ChildMenuDialog : public SettingsDialog {
public:
    enum ButtonId { EXIT_BUTTON_ID = 19, SKIP_MINIGAME_BUTTON_ID = 36, RESTART_BUTTON_ID = 38 };

    ChildMenuDialog(const std::string& headerText, const std::string& linesText, int dialogId);
    ~ChildMenuDialog() override;

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void SetBounds(int left, int top, int w, int h) override;
    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;

    int menuId;
    std::unique_ptr<DialogButton> exitButton;
    std::unique_ptr<DialogButton> skipMiniGameButton;
    std::unique_ptr<DialogButton> restartButton;

private:
    DialogButton* KindButton() const;
    void Resume();
    void LeaveMiniGame();
    void SkipMiniGame();
};

} // namespace Sexy
