#pragma once

#include "framework/Widget.h"

namespace Sexy {

class CheckboxListener;
class Image;

// A two-state box drawn from two parts of one picture; a left press toggles it.
class Checkbox : public Widget {
public:
    Checkbox(int checkboxId, CheckboxListener* checkboxListener);

    void SetImages(const Image* image, const Rect& unchecked, const Rect& checked);
    // Tells the listener only when asked and the state changed. Safe to call from the
    // listener's own OnCheckboxToggled: the state is stored before the listener hears of it.
    void SetChecked(bool checked, bool tellListener = true);
    bool IsChecked() const { return isChecked; }

    void Draw(Graphics* g) override;
    void OnMouseDown(int mx, int my, int clickCount) override;

    int id;
    CheckboxListener* listener;

private:
    const Image* image = nullptr;
    Rect uncheckedRect;
    Rect checkedRect;
    bool isChecked = false;
};

} // namespace Sexy
