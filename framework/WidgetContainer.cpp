/*
 * Keeps an ordered list of children and passes updates down the tree. AddWidget stamps each child
 * from one global counter, and a walk compares those stamps with the value at its start. Adding
 * and removing settle the list and the parent link before telling the manager, because its
 * callbacks may change the tree again.
 */
#include "framework/WidgetContainer.h"

#include "framework/Widget.h"
#include "framework/WidgetManager.h"

#include <algorithm>

namespace Sexy {

namespace {

// Shared by all containers and not atomic, so widgets must be added from one thread.
std::uint64_t gAddStamp = 0;

} // namespace

// Children may outlive the container; without this their destructors would call into it after its
// death.
WidgetContainer::~WidgetContainer()
{
    for (Widget* child : widgets)
        child->parent = nullptr;
}

void WidgetContainer::Update()
{
    ++updateCount;
    UpdateChildren();
}

void WidgetContainer::UpdateSmooth(float fraction) { UpdateSmoothChildren(fraction); }

void WidgetContainer::UpdateChildren()
{
    // Handlers may add and remove widgets while we walk: walk a copy, skip the ones that
    // left and the ones that came after the walk began.
    const std::uint64_t stamp = gAddStamp;
    const std::vector<Widget*> snapshot = widgets;
    for (Widget* child : snapshot) {
        if (HasWidgetAddedBy(child, stamp))
            child->Update();
    }
}

void WidgetContainer::UpdateSmoothChildren(float fraction)
{
    const std::uint64_t stamp = gAddStamp;
    const std::vector<Widget*> snapshot = widgets;
    for (Widget* child : snapshot) {
        if (HasWidgetAddedBy(child, stamp))
            child->UpdateSmooth(fraction);
    }
}

// If a walk starts at stamp 7, a widget added during it gets 8 and waits for the next walk. The
// same goes for a child removed and added again.
bool WidgetContainer::HasWidgetAddedBy(const Widget* widget, std::uint64_t stamp) const
{
    // Membership first: only then is the pointer known to be alive.
    return HasWidget(widget) && widget->addedStamp <= stamp;
}

std::uint64_t WidgetContainer::CurrentAddStamp() { return gAddStamp; }

void WidgetContainer::AddWidget(Widget* widget)
{
    if (widget == nullptr || widget == this)
        return;
    if (widget->parent != nullptr)
        widget->parent->RemoveWidget(widget);
    widgets.push_back(widget);
    widget->parent = this;
    widget->addedStamp = ++gAddStamp;
    // Without a manager nothing is told now; the subtree is attached when an ancestor joins one.
    if (WidgetManager* manager = GetManager())
        manager->OnSubtreeAttached(widget);
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    const auto it = std::find(widgets.begin(), widgets.end(), widget);
    if (it == widgets.end())
        return;
    widgets.erase(it);
    widget->parent = nullptr;
    if (WidgetManager* manager = widget->widgetManager)
        manager->OnSubtreeDetached(widget);
}

bool WidgetContainer::HasWidget(const Widget* widget) const
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

// The stamp stays and no attach or detach calls run, unlike adding the widget again, so a walk
// under way still visits it.
void WidgetContainer::BringToFront(Widget* widget)
{
    const auto it = std::find(widgets.begin(), widgets.end(), widget);
    if (it == widgets.end())
        return;
    widgets.erase(it);
    widgets.push_back(widget);
}

} // namespace Sexy
