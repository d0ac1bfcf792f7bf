#pragma once

#include "framework/Geometry.h"
#include "framework/WidgetContainer.h"

#include <cstdint>
#include <string>

namespace Sexy {

class Font;

// A rectangle on the screen (top-level widgets) or inside its parent (children), with the
// input handlers the widget manager calls. Mouse positions come relative to the widget.
class Widget : public WidgetContainer {
public:
    Widget() = default;
    // A widget still standing in a container leaves it.
    ~Widget() override;

    virtual void SetBounds(int left, int top, int w, int h);
    virtual void SetVisible(bool isVisible);
    virtual void SetDisabled(bool isDisabled);

    // Only the focused widget gets keys. The base moves the focus to tabNext on Tab.
    virtual void OnKeyDown(int key);
    virtual void OnKeyUp(int /*key*/) {}
    virtual void OnKeyChar(char32_t /*ch*/) {}

    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnMouseDrag(int mx, int my) { OnMouseMove(mx, my); }
    virtual void OnMouseDown(int /*x*/, int /*y*/, int /*clickCount*/) {}
    virtual void OnMouseUp(int /*x*/, int /*y*/, int /*clickCount*/) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseWheel(int /*delta*/) {}

    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}

    // Called when the widget (or its parent) joins or leaves a manager.
    virtual void OnAttachedToManager(WidgetManager* /*manager*/) {}
    virtual void OnDetachedFromManager(WidgetManager* /*manager*/) {}

    // Greedy wrap at spaces, "\n" breaks, a word too wide for the line stands alone.
    // justification: -1 left, 0 centred, 1 right. Returns lines x lineSpacing.
    static int DrawWrappedText(Graphics* g, const std::string& text, const Rect& rect, int lineSpacing,
                               int justification);
    static int MeasureWrappedText(const Font* font, const std::string& text, int wrapWidth, int lineSpacing);

    WidgetManager* GetManager() const override { return widgetManager; }
    WidgetContainer* GetParent() const { return parent; }
    Rect GetRect() const { return Rect(x, y, width, height); }
    // Top-left corner in screen coordinates.
    Point GetScreenPosition() const;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    bool disabled = false;
    // Off: the widget itself gets no mouse events (its children still can).
    bool mouseVisible = true;
    bool wantsFocus = false;
    // While hovered, the pointer shows the hand.
    bool handCursor = false;
    bool hasFocus = false;
    bool isOver = false;
    // While a modal widget stands in the manager, the widgets below it get no mouse events.
    bool isModal = false;
    Widget* tabNext = nullptr;
    WidgetManager* widgetManager = nullptr;

private:
    friend class WidgetContainer;
    friend class WidgetManager;

    WidgetContainer* parent = nullptr;
    // Stamp of the last AddWidget, so that a pass skips widgets added after it began.
    std::uint64_t addedStamp = 0;
};

} // namespace Sexy
