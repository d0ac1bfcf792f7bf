#pragma once

#include "framework/CheckboxListener.h"
#include "framework/Dialog.h"

#include <memory>
#include <string>

namespace Sexy {

class Checkbox;
class MemoryImage;

// A first-time help tip with its picture and the show-help box; Continue closes it, keeps the
// box's choice and lets the game go on.
class TooltipDialog : public Dialog, public CheckboxListener {
public:
    static constexpr int SHOW_HELP_CHECKBOX_ID = 21;

    TooltipDialog(const std::string& header, const std::string& lines, int pictureIndex);
    ~TooltipDialog() override;

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void SetBounds(int left, int top, int w, int h) override;
    void Draw(Graphics* g) override;
    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;

    void Continue();

    std::unique_ptr<MemoryImage> framePicture;
    std::unique_ptr<MemoryImage> tipPicture;
    std::unique_ptr<Checkbox> showHelpCheckbox;
    int pictureIndex;
};

} // namespace Sexy
