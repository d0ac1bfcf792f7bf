#pragma once

#include "framework/Checkbox.h"
#include "framework/CheckboxListener.h"
#include "framework/Dialog.h"
#include "framework/EditListener.h"
#include "framework/EditWidget.h"
#include "framework/HyperlinkWidget.h"
#include "framework/ListListener.h"
#include "framework/ListWidget.h"
#include "framework/MemoryImage.h"
#include "framework/ScrollbarWidget.h"
#include "framework/Slider.h"
#include "framework/SliderListener.h"

#include <memory>
#include <ostream>

namespace Sexy::Demo {

// The pictures the widgets dialog is drawn from, made in code.
struct WidgetImages {
    WidgetImages();

    std::unique_ptr<MemoryImage> box;
    // Three cels: normal, over, down.
    std::unique_ptr<MemoryImage> button;
    // Left half unchecked, right half checked.
    std::unique_ptr<MemoryImage> checkbox;
    std::unique_ptr<MemoryImage> track;
    std::unique_ptr<MemoryImage> thumb;
};

// A dialog holding one of every widget; each listener call is written to `journal` as a line,
// so a script can drive it and a test can read what arrived.
class WidgetsDialog : public Dialog,
                      public CheckboxListener,
                      public SliderListener,
                      public ListListener,
                      public EditListener {
public:
    static constexpr int kId = 1;

    WidgetsDialog(Font* font, const WidgetImages& images, std::ostream& journal);

    void SetBounds(int left, int top, int w, int h) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnKeyDown(int key) override;

    void OnButtonDown(int buttonId) override;
    void OnButtonActivated(int buttonId) override;
    void OnCheckboxToggled(int id, bool checked) override;
    void OnSliderValueChanged(int id, double value) override;
    void OnListItemClicked(int listId, int row, int clickCount) override;
    void OnTextSubmitted(int id, const std::string& text) override;
    void OnTextChanged(int id, const std::string& text) override;

private:
    std::ostream& journal;
    Checkbox checkbox;
    Slider slider;
    ListWidget list;
    ScrollbarWidget scrollbar;
    EditWidget edit;
    HyperlinkWidget link;
};

} // namespace Sexy::Demo
