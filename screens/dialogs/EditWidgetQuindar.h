#pragma once

#include "framework/EditWidget.h"

namespace Sexy {

// The name field: only characters of the game's code page go in, lower-case Cyrillic letters
// are raised to capitals, and the keys of the edition's own range pass by the edit step.
class EditWidgetQuindar : public EditWidget {
public:
    EditWidgetQuindar(int editId, EditListener* editListener) : EditWidget(editId, editListener) {}

    void OnKeyDown(int key) override;
    void ProcessKey(int key, char32_t ch) override;
    bool IsPartOfWord(char32_t ch) const override;
};

} // namespace Sexy
