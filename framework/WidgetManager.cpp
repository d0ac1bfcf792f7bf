/*
 * Routes mouse, key, update and draw passes to widgets and tracks which one has the focus, the
 * hover and the mouse capture. The first press stores the widget under the pointer as the capture;
 * moves reach it as drags until the last button is released. Passes run inside a DispatchScope,
 * and widgets given to DeleteLater live until the outermost scope closes. Handlers may change the
 * tree or these pointers, so state is read again after callbacks.
 */
#include "framework/WidgetManager.h"

#include "framework/Widget.h"

#include <algorithm>

namespace Sexy {

namespace {

// Parents come before their children. The flat copy lets callbacks change the tree while the
// caller goes through it.
void CollectSubtree(Widget* root, std::vector<Widget*>& out)
{
    out.push_back(root);
    for (Widget* child : root->GetWidgets())
        CollectSubtree(child, out);
}

// A widget counts as inside its own subtree.
bool InSubtree(const Widget* candidate, const Widget* root)
{
    for (const Widget* w = candidate; w != nullptr; w = dynamic_cast<const Widget*>(w->GetParent())) {
        if (w == root)
            return true;
    }
    return false;
}

const Widget* TopLevelOf(const Widget* widget)
{
    const Widget* w = widget;
    while (w != nullptr) {
        const auto* parentWidget = dynamic_cast<const Widget*>(w->GetParent());
        if (parentWidget == nullptr)
            return w;
        w = parentWidget;
    }
    return nullptr;
}

// Children are tried from the top down, in coordinates relative to this widget: (110, 60) on a
// widget at (100, 50) becomes (10, 10). A hidden or disabled widget blocks its children too, and a
// child cannot be hit outside its parent. rel is written only on a hit.
Widget* FindIn(Widget* widget, int px, int py, Point* rel)
{
    if (!widget->visible || widget->disabled || !widget->GetRect().Contains(px, py))
        return nullptr;
    const int lx = px - widget->x;
    const int ly = py - widget->y;
    const auto& children = widget->GetWidgets();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Widget* hit = FindIn(*it, lx, ly, rel))
            return hit;
    }
    if (!widget->mouseVisible)
        return nullptr;
    if (rel != nullptr)
        *rel = Point{lx, ly};
    return widget;
}

} // namespace

WidgetManager::DispatchScope::DispatchScope(WidgetManager& m) : manager(m) { ++manager.dispatchDepth; }

// Scopes nest when a handler calls another entry point; only the return to 0 deletes, so no widget
// dies under an outer handler.
WidgetManager::DispatchScope::~DispatchScope()
{
    if (--manager.dispatchDepth == 0)
        manager.FlushDeletions();
}

WidgetManager::~WidgetManager()
{
    FlushDeletions();
    // The game has torn itself down by now: unlink quietly, without calling back into it.
    std::vector<Widget*> all;
    for (Widget* w : widgets)
        CollectSubtree(w, all);
    for (Widget* w : all)
        w->widgetManager = nullptr;
    // Only top-level widgets point at the manager. Clearing that link keeps their later
    // destructors from calling it; deeper parent links stay.
    for (Widget* w : widgets)
        w->parent = nullptr;
    widgets.clear();
}

void WidgetManager::OnSubtreeAttached(Widget* widget)
{
    std::vector<Widget*> subtree;
    CollectSubtree(widget, subtree);
    for (Widget* w : subtree)
        w->widgetManager = this;
    // The whole subtree knows its manager before the first callback. The check skips widgets that
    // an earlier callback has taken out again.
    for (Widget* w : subtree) {
        if (w->widgetManager == this)
            w->OnAttachedToManager(this);
    }
}

// RemoveWidget has cut only the link above this widget, so the upward search still finds it from
// any descendant. OnLostFocus and OnMouseLeave are not called here; a widget that must tidy up
// gets OnDetachedFromManager, after all pointers are cleared.
void WidgetManager::OnSubtreeDetached(Widget* widget)
{
    if (focusWidget != nullptr && InSubtree(focusWidget, widget)) {
        focusWidget->hasFocus = false;
        focusWidget = nullptr;
    }
    if (overWidget != nullptr && InSubtree(overWidget, widget)) {
        overWidget->isOver = false;
        overWidget = nullptr;
    }
    if (captureWidget != nullptr && InSubtree(captureWidget, widget))
        captureWidget = nullptr;

    std::vector<Widget*> subtree;
    CollectSubtree(widget, subtree);
    for (Widget* w : subtree)
        w->widgetManager = nullptr;
    for (Widget* w : subtree)
        w->OnDetachedFromManager(this);
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == focusWidget)
        return;
    // Null clears the focus; a widget outside this manager is ignored.
    if (widget != nullptr && widget->widgetManager != this)
        return;
    Widget* const old = focusWidget;
    // Set before the callbacks, so OnLostFocus may itself call SetFocus. The later choice then
    // wins, and the check below keeps this call from marking the older one.
    focusWidget = widget;
    if (old != nullptr) {
        old->hasFocus = false;
        old->OnLostFocus();
    }
    if (widget != nullptr && focusWidget == widget) {
        widget->hasFocus = true;
        widget->OnGotFocus();
    }
}

// Takes ownership. The widget leaves its parent at once and so gets no more events, but is deleted
// when the outermost scope next closes, even if no scope is open now. The pending check prevents a
// double delete.
void WidgetManager::DeleteLater(Widget* widget)
{
    if (widget == nullptr)
        return;
    const bool alreadyPending = std::any_of(pendingDeletes.begin(), pendingDeletes.end(),
                                            [widget](const auto& p) { return p.get() == widget; });
    if (alreadyPending)
        return;
    if (WidgetContainer* parent = widget->GetParent())
        parent->RemoveWidget(widget);
    pendingDeletes.emplace_back(widget);
}

void WidgetManager::FlushDeletions()
{
    // Destructors may hand further widgets over; keep going until none is left.
    while (!pendingDeletes.empty()) {
        std::vector<std::unique_ptr<Widget>> doomed;
        // Swapped out first, so destructors that call DeleteLater grow the member and not the
        // vector being destroyed.
        doomed.swap(pendingDeletes);
    }
}

void WidgetManager::UpdateFrame()
{
    const DispatchScope scope(*this);
    // Widgets can move or vanish under a resting pointer, so hover is worked out again on each
    // update.
    RecheckHover();
    Update();
}

void WidgetManager::UpdateSmoothFrame(float fraction)
{
    const DispatchScope scope(*this);
    UpdateSmooth(fraction);
}

Widget* WidgetManager::GetTopModal() const
{
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if ((*it)->isModal)
            return *it;
    }
    return nullptr;
}

// With the order menu, modal dialog, tooltip, the menu is refused while the dialog and the tooltip
// are accepted. While a modal stands, a widget outside this manager is refused too.
bool WidgetManager::AcceptsMouse(const Widget* widget) const
{
    const Widget* modal = GetTopModal();
    if (modal == nullptr)
        return true;
    const Widget* top = TopLevelOf(widget);
    const auto modalIt = std::find(widgets.begin(), widgets.end(), modal);
    const auto topIt = std::find(widgets.begin(), widgets.end(), top);
    return topIt != widgets.end() && topIt >= modalIt;
}

Widget* WidgetManager::GetWidgetAt(int mx, int my, Point* rel) const
{
    const Widget* modal = GetTopModal();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (Widget* hit = FindIn(*it, mx, my, rel))
            return hit;
        // Tested after the hit search, so the modal widget itself can still be found.
        if (*it == modal)
            break;
    }
    return nullptr;
}

void WidgetManager::SetOver(Widget* widget)
{
    if (widget == overWidget)
        return;
    Widget* const old = overWidget;
    // The same order as in SetFocus: OnMouseLeave may change the hover, and then OnMouseEnter is
    // not sent to the outdated widget.
    overWidget = widget;
    if (old != nullptr) {
        old->isOver = false;
        old->OnMouseLeave();
    }
    if (widget != nullptr && overWidget == widget) {
        widget->isOver = true;
        widget->OnMouseEnter();
    }
}

void WidgetManager::RecheckHover()
{
    if (!mouseIn) {
        SetOver(nullptr);
        return;
    }
    Widget* hit = GetWidgetAt(lastMouseX, lastMouseY);
    // While a press is held only the widget that took it can be hovered.
    if (captureWidget != nullptr && hit != captureWidget)
        hit = nullptr;
    SetOver(hit);
}

bool WidgetManager::WantsHandCursor() const { return overWidget != nullptr && overWidget->handCursor; }

// Turns a click count into a bit index: 1 and 2 share bit 0, so a release counted as 1 matches a
// press counted as 2. A count of -1 gives bit 1, which is mask 2.
int WidgetManager::ButtonBit(int clickCount)
{
    if (clickCount < 0)
        return 1;
    if (clickCount == 3)
        return 2;
    return 0;
}

void WidgetManager::MouseMove(int mx, int my)
{
    const DispatchScope scope(*this);
    lastMouseX = mx;
    lastMouseY = my;
    mouseIn = true;
    // The capture gets drags even when the pointer is outside it, so the relative position may be
    // negative or beyond its size.
    if (Widget* target = captureWidget) {
        if (AcceptsMouse(target)) {
            const Point pos = target->GetScreenPosition();
            target->OnMouseDrag(mx - pos.x, my - pos.y);
        }
        RecheckHover();
        return;
    }
    // Hover comes first here, so OnMouseEnter precedes the first OnMouseMove. Reading overWidget
    // afterwards picks up what those handlers changed.
    RecheckHover();
    if (Widget* target = overWidget) {
        const Point pos = target->GetScreenPosition();
        target->OnMouseMove(mx - pos.x, my - pos.y);
    }
}

void WidgetManager::MouseDown(int mx, int my, int clickCount)
{
    const DispatchScope scope(*this);
    lastMouseX = mx;
    lastMouseY = my;
    mouseIn = true;
    const int bit = ButtonBit(clickCount);
    // A second press of a held button means its release never reached us (the window lost
    // the pointer meanwhile): forget the stale press instead of ignoring every click after it.
    if ((downButtons & (1 << bit)) != 0) {
        downButtons = 0;
        captureWidget = nullptr;
    }
    // Only the first button picks the capture; a second one pressed elsewhere goes to the same
    // widget.
    if (downButtons == 0) {
        captureWidget = GetWidgetAt(mx, my);
        RecheckHover();
    }
    downButtons |= 1 << bit;
    // Kept so that OnMouseUp reports the count of the press: pressed with 2 and released with 1,
    // it gets 2.
    pressCount[bit] = clickCount;

    Widget* const target = captureWidget;
    if (target == nullptr)
        return;
    if (target->wantsFocus)
        SetFocus(target);
    // Focus handlers may have removed the target or put up a modal widget, so it is checked again
    // before the press is delivered.
    if (captureWidget != target || !AcceptsMouse(target))
        return;
    const Point pos = target->GetScreenPosition();
    target->OnMouseDown(mx - pos.x, my - pos.y, clickCount);
}

void WidgetManager::MouseUp(int mx, int my, int clickCount)
{
    const DispatchScope scope(*this);
    // mouseIn is left alone, so a release outside the window does not bring hovering back.
    lastMouseX = mx;
    lastMouseY = my;
    const int bit = ButtonBit(clickCount);
    if ((downButtons & (1 << bit)) == 0)
        return; // pressed before we had the pointer
    downButtons &= ~(1 << bit);

    Widget* const target = captureWidget;
    // Let go before OnMouseUp runs, so the handler sees no capture; while another button is held
    // it stays.
    if (downButtons == 0)
        captureWidget = nullptr;
    if (target != nullptr && AcceptsMouse(target)) {
        const Point pos = target->GetScreenPosition();
        target->OnMouseUp(mx - pos.x, my - pos.y, pressCount[bit]);
    }
    if (downButtons == 0)
        RecheckHover();
}

void WidgetManager::MouseWheel(int delta)
{
    const DispatchScope scope(*this);
    Widget* const target = captureWidget != nullptr ? captureWidget : GetWidgetAt(lastMouseX, lastMouseY);
    if (target != nullptr && AcceptsMouse(target))
        target->OnMouseWheel(delta);
}

// Capture and held buttons stay, so a drag goes on when the pointer returns.
void WidgetManager::MouseLeave()
{
    const DispatchScope scope(*this);
    mouseIn = false;
    SetOver(nullptr);
}

// Keys follow the focus alone: a modal widget does not block them, so it must take the focus to
// receive them.
void WidgetManager::KeyDown(int key)
{
    const DispatchScope scope(*this);
    if (focusWidget != nullptr)
        focusWidget->OnKeyDown(key);
}

void WidgetManager::KeyUp(int key)
{
    const DispatchScope scope(*this);
    if (focusWidget != nullptr)
        focusWidget->OnKeyUp(key);
}

void WidgetManager::KeyChar(char32_t ch)
{
    const DispatchScope scope(*this);
    if (focusWidget != nullptr)
        focusWidget->OnKeyChar(ch);
}

} // namespace Sexy
