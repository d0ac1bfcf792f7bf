/*
 * Keeps a scroll position within a range and converts it to a thumb on a track and back. Presses,
 * drags and the setters all end in SetValue, which clamps the position and tells the listener only
 * of a real change. Draw and the mouse handlers share ThumbRect, so the vertical hit zones match
 * the picture.
 */
#include "framework/ScrollbarWidget.h"

#include "framework/Graphics.h"
#include "framework/ScrollListener.h"

#include <algorithm>

namespace Sexy {

ScrollbarWidget::ScrollbarWidget(int scrollbarId, ScrollListener* scrollListener)
    : id(scrollbarId), listener(scrollListener)
{
    UpdateVisibility();
}

void ScrollbarWidget::SetMaxValue(double max)
{
    maxValue = std::max(0.0, max);
    // Clamps the position again for the new range: at 80 of 100 with a page of 20, a new maximum
    // of 50 moves it to 30 and tells the listener.
    SetValue(value);
    UpdateVisibility();
}

void ScrollbarWidget::SetPageSize(double size)
{
    pageSize = std::max(0.0, size);
    SetValue(value);
    UpdateVisibility();
}

void ScrollbarWidget::SetValue(double v)
{
    // The inner max holds the upper bound at 0 when the page exceeds the range; std::clamp needs
    // low <= high.
    const double clamped = std::clamp(v, 0.0, std::max(0.0, maxValue - pageSize));
    if (clamped == value)
        return;
    value = clamped;
    if (listener != nullptr)
        listener->OnScrolled(id, value);
}

void ScrollbarWidget::UpdateVisibility()
{
    if (autoHide)
        SetVisible(NeedsScrolling());
}

Rect ScrollbarWidget::ThumbRect() const
{
    if (!NeedsScrolling())
        return Rect(0, 0, width, height);
    // maxValue is above pageSize here, so neither division meets zero. Height 200, page 20 and
    // maximum 100 give a thumb of 40; at value 40 it sits at 160 * 40 / 80 = 80.
    const int thumbHeight = std::max(8, static_cast<int>(height * pageSize / maxValue));
    const int travel = height - thumbHeight;
    const double range = maxValue - pageSize;
    return Rect(0, static_cast<int>(travel * value / range), width, thumbHeight);
}

void ScrollbarWidget::Draw(Graphics* g)
{
    g->SetColor(trackColor);
    g->FillRect(0, 0, width, height);
    g->SetColor(thumbColor);
    const Rect thumb = ThumbRect();
    g->FillRect(thumb.x + 2, thumb.y, thumb.width - 4, thumb.height);
}

void ScrollbarWidget::OnMouseDown(int, int my, int clickCount)
{
    if (clickCount != 1 && clickCount != 2)
        return;
    const Rect thumb = ThumbRect();
    if (my < thumb.y) {
        SetValue(value - pageSize);
    } else if (my >= thumb.y + thumb.height) {
        SetValue(value + pageSize);
    } else {
        dragging = true;
        grabOffset = my - thumb.y;
    }
}

void ScrollbarWidget::OnMouseDrag(int, int my)
{
    if (!dragging || !NeedsScrolling())
        return;
    const int travel = height - ThumbRect().height;
    if (travel <= 0)
        return;
    // The inverse of ThumbRect; grabOffset keeps the gripped point of the thumb under the pointer.
    SetValue(static_cast<double>(my - grabOffset) / travel * (maxValue - pageSize));
}

void ScrollbarWidget::OnMouseUp(int, int, int) { dragging = false; }

} // namespace Sexy
