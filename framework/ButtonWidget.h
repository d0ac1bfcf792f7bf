#pragma once

#include "framework/Widget.h"

namespace Sexy {

class ButtonListener;

// A press-and-release button: a left press reports OnButtonDown, the release over the button
// reports OnButtonActivated. Draws nothing itself; DialogButton and HyperlinkWidget do.
class ButtonWidget : public Widget {
public:
    enum State { STATE_NORMAL = 0, STATE_OVER = 1, STATE_DOWN = 2 };

    ButtonWidget(int buttonId, ButtonListener* buttonListener);

    // Down while pressed with the pointer on it, over while hovered, else normal.
    State GetState() const;
    bool IsPressed() const { return pressed; }

    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseUp(int mx, int my, int clickCount) override;
    void OnMouseDrag(int mx, int my) override;

    int id;
    ButtonListener* listener;

private:
    bool Inside(int mx, int my) const { return mx >= 0 && my >= 0 && mx < width && my < height; }

    bool pressed = false;
    bool pointerInside = false;
};

} // namespace Sexy
