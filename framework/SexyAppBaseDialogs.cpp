/*
 * Keeps the list of open dialogs in step with the widget manager and moves the focus as they open
 * and close. Opening records the widget that had the focus; removal drops the list entry first,
 * hands the widget to DeleteWidgetLater, then picks a new focus holder. Lookups by id and the bulk
 * removal all go through that same list.
 */
#include "framework/Dialog.h"
#include "framework/SexyAppBase.h"
#include "framework/WidgetManager.h"

#include <algorithm>

namespace Sexy {

namespace {

// Compares pointers only, so a widget deleted meanwhile is never touched.
bool ContainsWidget(const WidgetContainer& container, const Widget* widget)
{
    for (const Widget* child : container.GetWidgets())
        if (child == widget || ContainsWidget(*child, widget))
            return true;
    return false;
}

} // namespace

Dialog* SexyAppBase::CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                  const std::string& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Dialog* SexyAppBase::ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode)
{
    // If an override returns null, OpenDialog ignores it and the caller gets null back.
    Dialog* dialog = CreateDialog(id, modal, header, lines, footer, buttonMode);
    OpenDialog(id, dialog);
    return dialog;
}

void SexyAppBase::OpenDialog(int id, Dialog* dialog)
{
    if (dialog == nullptr)
        return;
    if (Dialog* existing = FindDialog(id)) {
        if (existing == dialog)
            return;
        RemoveDialog(existing);
    }
    // Read after any dialog with this id is gone, so the entry doesn't remember a focus inside the
    // one being replaced.
    Widget* const focusBefore = widgetManager->focusWidget;
    openDialogs.push_back(OpenDialogEntry{id, dialog, focusBefore});
    widgetManager->AddWidget(dialog);
    // A dialog that focused a widget of its own while attaching (a text field) keeps it there.
    if (widgetManager->focusWidget == focusBefore)
        widgetManager->SetFocus(dialog);
    widgetManager->RecheckHover();
}

Dialog* SexyAppBase::FindDialog(int id) const
{
    const auto found =
        std::find_if(openDialogs.begin(), openDialogs.end(), [id](const OpenDialogEntry& e) { return e.id == id; });
    return found != openDialogs.end() ? found->dialog : nullptr;
}

bool SexyAppBase::IsManaged(const Widget* widget) const
{
    return widget != nullptr && ContainsWidget(*widgetManager, widget);
}

void SexyAppBase::RemoveDialog(Dialog* dialog)
{
    const auto found = std::find_if(openDialogs.begin(), openDialogs.end(),
                                    [dialog](const OpenDialogEntry& e) { return e.dialog == dialog; });
    if (found == openDialogs.end())
        return;
    // Copied out because the erase below invalidates the iterator.
    Widget* const focusBefore = found->focusBefore;
    openDialogs.erase(found);

    // Sampled before the widget leaves the manager: focus is passed on only if there was one and
    // the removal cleared it.
    const bool hadFocus = widgetManager->focusWidget != nullptr;
    DeleteWidgetLater(dialog);
    if (!hadFocus || widgetManager->focusWidget != nullptr)
        return;

    // The focus left with the dialog: the topmost remaining dialog takes it, else whoever had it.
    const std::vector<Widget*>& widgets = widgetManager->GetWidgets();
    // Backwards, since the last widget is the topmost: with dialogs 1 and 2 open in that order,
    // closing 2 focuses 1.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        const bool isOpenDialog = std::any_of(openDialogs.begin(), openDialogs.end(),
                                              [w = *it](const OpenDialogEntry& e) { return e.dialog == w; });
        if (isOpenDialog) {
            widgetManager->SetFocus(*it);
            return;
        }
    }
    // The remembered widget may have been deleted since, so its address must still be found in the
    // widget tree.
    if (IsManaged(focusBefore))
        widgetManager->SetFocus(focusBefore);
}

// An unknown id gives null, which matches no entry because OpenDialog refuses null.
void SexyAppBase::RemoveDialogById(int id) { RemoveDialog(FindDialog(id)); }

void SexyAppBase::RemoveAllDialogs()
{
    // Ends because each call erases an entry.
    while (!openDialogs.empty())
        RemoveDialog(openDialogs.back().dialog);
}

} // namespace Sexy
