/*
 * Turns mouse events into a button state and two listener calls. A left press starts it, drags
 * keep pointerInside current, and the release ends it.
 */
#include "framework/ButtonWidget.h"

#include "framework/ButtonListener.h"

namespace Sexy {

namespace {

// Of the click counts, 2 is a press of its own; -1, -2 and 3 are ignored.
bool IsLeftPress(int clickCount) { return clickCount == 1 || clickCount == 2; }

} // namespace

ButtonWidget::ButtonWidget(int buttonId, ButtonListener* buttonListener) : id(buttonId), listener(buttonListener)
{
    handCursor = true;
}

ButtonWidget::State ButtonWidget::GetState() const
{
    if (pressed)
        return pointerInside ? STATE_DOWN : STATE_NORMAL;
    return isOver ? STATE_OVER : STATE_NORMAL;
}

void ButtonWidget::OnMouseDown(int mx, int my, int clickCount)
{
    if (!IsLeftPress(clickCount))
        return;
    pressed = true;
    pointerInside = Inside(mx, my);
    if (listener != nullptr)
        listener->OnButtonDown(id);
}

void ButtonWidget::OnMouseUp(int mx, int my, int clickCount)
{
    if (!IsLeftPress(clickCount) || !pressed)
        return;
    // Cleared before the listener is called, so IsPressed is already false inside
    // OnButtonActivated.
    pressed = false;
    pointerInside = Inside(mx, my);
    if (pointerInside && listener != nullptr)
        listener->OnButtonActivated(id);
}

void ButtonWidget::OnMouseDrag(int mx, int my) { pointerInside = Inside(mx, my); }

} // namespace Sexy
