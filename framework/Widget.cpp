/*
 * Gives widgets their base behaviour: bounds, flags, leaving the parent on destruction, and Tab
 * focus.
 */
#include "framework/Widget.h"

#include "framework/KeyCodes.h"
#include "framework/WidgetManager.h"

namespace Sexy {

// Derived parts are gone by now, so leaving a manager here calls the base OnDetachedFromManager,
// not an override.
Widget::~Widget()
{
    if (parent != nullptr)
        parent->RemoveWidget(this);
}

void Widget::SetBounds(int left, int top, int w, int h)
{
    x = left;
    y = top;
    width = w;
    height = h;
}

void Widget::SetVisible(bool isVisible) { visible = isVisible; }

void Widget::SetDisabled(bool isDisabled) { disabled = isDisabled; }

void Widget::OnKeyDown(int key)
{
    if (key == KEYCODE_TAB && tabNext != nullptr && widgetManager != nullptr)
        widgetManager->SetFocus(tabNext);
}

// Adds up offsets until a container that is not a Widget: a child at (5, 5) in a parent at (100,
// 50) gives (105, 55).
Point Widget::GetScreenPosition() const
{
    Point pos{x, y};
    for (const WidgetContainer* p = parent; p != nullptr;) {
        const auto* w = dynamic_cast<const Widget*>(p);
        if (w == nullptr)
            break;
        pos.x += w->x;
        pos.y += w->y;
        p = w->parent;
    }
    return pos;
}

} // namespace Sexy
