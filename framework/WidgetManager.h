#pragma once

#include "framework/Geometry.h"
#include "framework/WidgetContainer.h"

#include <memory>
#include <vector>

namespace Sexy {

class Graphics;

// Owns no widget but the ones handed to DeleteLater. Top-level widgets stand in screen
// coordinates; the manager updates and draws them bottom to top and routes input to them.
class WidgetManager : public WidgetContainer {
public:
    WidgetManager() = default;
    ~WidgetManager() override;

    WidgetManager* GetManager() const override { return const_cast<WidgetManager*>(this); }

    // Works for any managed widget, also one below a modal widget; null clears the focus.
    void SetFocus(Widget* widget);

    // Takes the widget out of the manager (if still in) and deletes it once the current
    // update or input dispatch is over; it gets no events in between.
    void DeleteLater(Widget* widget);
    // Deletes what DeleteLater collected; runs by itself at the end of every update and dispatch.
    void FlushDeletions();

    // One fixed update of every managed widget (widgets added meanwhile wait for the next
    // one), then the deferred deletions.
    void UpdateFrame();
    void UpdateSmoothFrame(float fraction);
    // Draws the visible widgets bottom to top, children after their parent; each gets a
    // copy of `screen` (in its default state) translated and clipped to the widget.
    void DrawScreen(const Graphics& screen);

    // Input, in logical screen pixels. clickCount: 1 left, 2 left double, -1 right,
    // -2 right double, 3 middle.
    void MouseMove(int mx, int my);
    void MouseDown(int mx, int my, int clickCount);
    void MouseUp(int mx, int my, int clickCount);
    void MouseWheel(int delta);
    // The pointer left the window.
    void MouseLeave();
    void KeyDown(int key);
    void KeyUp(int key);
    void KeyChar(char32_t ch);

    // The topmost visible, enabled widget with mouseVisible at (mx, my) that modality lets
    // through, children before their parent; null when none. rel receives the position
    // relative to it.
    Widget* GetWidgetAt(int mx, int my, Point* rel = nullptr) const;
    // The topmost modal top-level widget, or null.
    Widget* GetTopModal() const;
    // False for widgets below the topmost modal one.
    bool AcceptsMouse(const Widget* widget) const;
    // Re-evaluates which widget the pointer is over (after widgets came, went or moved).
    void RecheckHover();

    // Whether the pointer shows the hand: the hovered widget asks for it.
    bool WantsHandCursor() const;

    Widget* focusWidget = nullptr;
    Widget* overWidget = nullptr;
    Widget* captureWidget = nullptr;
    int lastMouseX = 0;
    int lastMouseY = 0;
    bool mouseIn = false;

private:
    friend class WidgetContainer;

    // Keeps deletions until the outermost update or dispatch is over.
    class DispatchScope {
    public:
        explicit DispatchScope(WidgetManager& manager);
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        WidgetManager& manager;
    };

    void OnSubtreeAttached(Widget* widget);
    void OnSubtreeDetached(Widget* widget);
    void SetOver(Widget* widget);
    static int ButtonBit(int clickCount);

    std::vector<std::unique_ptr<Widget>> pendingDeletes;
    int dispatchDepth = 0;
    int downButtons = 0;
    int pressCount[3] = {0, 0, 0};
};

} // namespace Sexy
