#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Sexy {

class Graphics;
class Widget;
class WidgetManager;

// Holds child widgets in z-order, bottom first. Children are not owned: whoever creates a
// widget deletes it (or hands it to SexyAppBase::DeleteWidgetLater).
class WidgetContainer {
public:
    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer();

    // Counts the update, then updates the children; overrides call it first.
    virtual void Update();
    // fraction: the share of one fixed update that has passed since the last smooth update.
    virtual void UpdateSmooth(float fraction);
    // Graphics come translated to the widget, clipped to it, in default state.
    virtual void Draw(Graphics* /*g*/) {}

    // Safe from any thread; frames are redrawn whole, so this only records the wish.
    void Invalidate() { invalidated.store(true, std::memory_order_relaxed); }
    bool IsInvalidated() const { return invalidated.load(std::memory_order_relaxed); }

    // Adds on top; a widget that stands in another container leaves it first.
    virtual void AddWidget(Widget* widget);
    // Takes the widget out without deleting it; absent: nothing.
    virtual void RemoveWidget(Widget* widget);
    bool HasWidget(const Widget* widget) const;
    // For walks over a copy of the children: still here, and added before `stamp` was taken.
    bool HasWidgetAddedBy(const Widget* widget, std::uint64_t stamp) const;
    // Grows with every AddWidget anywhere.
    static std::uint64_t CurrentAddStamp();
    // Moves that one widget to the top of this container.
    void BringToFront(Widget* widget);
    const std::vector<Widget*>& GetWidgets() const { return widgets; }

    // The manager this container stands in (the manager itself for the manager), or null.
    virtual WidgetManager* GetManager() const = 0;

    int updateCount = 0;

protected:
    void UpdateChildren();
    void UpdateSmoothChildren(float fraction);

    std::vector<Widget*> widgets;

private:
    std::atomic<bool> invalidated{false};
};

} // namespace Sexy
