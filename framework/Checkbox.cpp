/*
 * Holds a flag that picks which part of the picture is drawn, and passes every change of it
 * through SetChecked.
 */
#include "framework/Checkbox.h"

#include "framework/CheckboxListener.h"
#include "framework/Graphics.h"

namespace Sexy {

Checkbox::Checkbox(int checkboxId, CheckboxListener* checkboxListener) : id(checkboxId), listener(checkboxListener) {}

void Checkbox::SetImages(const Image* picture, const Rect& unchecked, const Rect& checked)
{
    image = picture;
    uncheckedRect = unchecked;
    checkedRect = checked;
}

void Checkbox::SetChecked(bool checked, bool tellListener)
{
    // Setting the current state again stops here, which also ends the recursion when a listener
    // sets the same value from its callback.
    if (checked == isChecked)
        return;
    isChecked = checked;
    if (tellListener && listener != nullptr)
        listener->OnCheckboxToggled(id, checked);
}

void Checkbox::Draw(Graphics* g) { g->DrawImage(image, 0, 0, isChecked ? checkedRect : uncheckedRect); }

void Checkbox::OnMouseDown(int, int, int clickCount)
{
    if (clickCount == 1 || clickCount == 2)
        SetChecked(!isChecked);
}

} // namespace Sexy
