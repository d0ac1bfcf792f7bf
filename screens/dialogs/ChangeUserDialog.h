#pragma once

#include "framework/Dialog.h"
#include "framework/ListListener.h"

#include <memory>
#include <string>

namespace Sexy {

class DialogButton;
class ListWidget;
class ScrollbarWidget;

// The list of profiles: its first row adds one, the others are picked, renamed or deleted.
class ChangeUserDialog : public Dialog, public ListListener {
public:
    static constexpr int kOkButtonId = 43;

    ChangeUserDialog(const std::string& headerText, const std::string& linesText);
    ~ChangeUserDialog() override;

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void SetBounds(int left, int top, int w, int h) override;
    void OnButtonActivated(int buttonId) override;
    void OnKeyDown(int key) override;
    void OnListItemClicked(int listId, int row, int clickCount) override;

    // Where a new name goes: after the row that adds a profile, in byte order, so that a name
    // sorting before that row's text never takes its place.
    static int SortedRow(const ListWidget& list, const std::string& name);

    // OK and Esc: the selected profile becomes the player, or with none the name entry opens.
    void ConfirmSelection();

    std::unique_ptr<ScrollbarWidget> scrollbar;
    std::unique_ptr<DialogButton> okButton;

private:
    void ReadProfileNames();
    void Layout();

    std::unique_ptr<ListWidget> list;
};

} // namespace Sexy
