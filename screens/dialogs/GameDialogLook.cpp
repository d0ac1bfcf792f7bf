/*
 * Gives the game's dialogs, buttons and checkboxes one common look, drawing on the fonts, texts
 * and pictures of the global application, which must exist before any of these helpers is called.
 */
#include "screens/dialogs/GameDialogLook.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Checkbox.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"
#include "services/ImageSizes.h"

namespace Sexy {

namespace {

const Color kYellow(255, 255, 0);

} // namespace

void ApplyGameDialogLook(Dialog& dialog, const Insets& insets, int spaceAfterHeader)
{
    // Set on the class, not on this dialog, so it holds for all dialogs; the remaining settings
    // are this dialog's own.
    Dialog::SetPressSound(SOUND_CLICK1);
    dialog.contentInsets = insets;
    dialog.spaceAfterHeader = spaceAfterHeader;
    dialog.SetHeaderFont(gApplication->font24.get());
    dialog.SetLinesFont(gApplication->font12.get());
    dialog.SetButtonFont(gApplication->font12.get());
    dialog.SetColor(Dialog::COLOR_HEADER, kYellow);
    dialog.SetColor(Dialog::COLOR_LINES, kYellow);
}

std::string GameText(const std::string& id)
{
    // Searched with find, so an unknown id yields an empty text without adding an entry to the
    // table.
    const auto found = gApplication->textTable.find(id);
    return found != gApplication->textTable.end() ? found->second : std::string();
}

void StyleDialogButton(DialogButton& button, const std::string& label)
{
    button.label = label;
    button.font = gApplication->font12.get();
    button.SetColor(kYellow);
    // If the picture is missing, the button still gets its label, font and colour.
    if (const Image* image = IMAGE_DIALOG_BUTTON)
        button.SetImages(image, image->GetFrameRect(0), image->GetFrameRect(1), image->GetFrameRect(2));
}

std::unique_ptr<Checkbox> MakeGameCheckbox(int id, CheckboxListener* listener, bool checked)
{
    const Image* image = IMAGE_CHECKBOX;
    const int half = WidthOf(image) / 2;
    auto checkbox = std::make_unique<Checkbox>(id, listener);
    // The picture holds two states side by side: at 40 wide, the halves start at 0 and 20. An odd
    // width rounds down, leaving the last column unused.
    checkbox->SetImages(image, Rect(0, 0, half, HeightOf(image)), Rect(half, 0, half, HeightOf(image)));
    checkbox->SetChecked(checked, false);
    return checkbox;
}

} // namespace Sexy
