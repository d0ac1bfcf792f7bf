#pragma once

#include "framework/CheckboxListener.h"
#include "framework/Dialog.h"
#include "framework/SliderListener.h"

#include <memory>
#include <string>

namespace Sexy {

class Checkbox;
class GameApp;
class Slider;

// What the options and the in-game menu share: the two volume sliders, which act at once, and
// the four check boxes, which act when the dialog is accepted.
class SettingsDialog : public Dialog, public SliderListener, public CheckboxListener {
public:
    enum ControlId {
        MUSIC_SLIDER_ID = 13,
        SOUND_SLIDER_ID = 14,
        FULL_SCREEN_CHECKBOX_ID = 15,
        SHOW_HELP_CHECKBOX_ID = 16,
        SHOW_TOOLTIPS_CHECKBOX_ID = 17,
        USE_3D_CHECKBOX_ID = 18,
    };

    SettingsDialog(int dialogId, bool modal, const std::string& headerText, const std::string& linesText,
                   const std::string& footerText);
    ~SettingsDialog() override;

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void SetBounds(int left, int top, int w, int h) override;
    void Draw(Graphics* g) override;
    void OnSliderValueChanged(int sliderId, double value) override;
    void OnCheckboxToggled(int checkboxId, bool checked) override;

    // The screen mode, 3-D, help and tooltips as the boxes say, kept in the settings file.
    void ApplySettings();

    std::unique_ptr<Slider> musicSlider;
    std::unique_ptr<Slider> soundSlider;
    std::unique_ptr<Checkbox> use3DCheckbox;
    std::unique_ptr<Checkbox> fullScreenCheckbox;
    std::unique_ptr<Checkbox> showHelpCheckbox;
    std::unique_ptr<Checkbox> showTooltipsCheckbox;

protected:
    GameApp& app;
};

} // namespace Sexy
