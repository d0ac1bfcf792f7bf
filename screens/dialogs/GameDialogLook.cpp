#include "screens/dialogs/GameDialogLook.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"

namespace Sexy {

namespace {

const Color kYellow(255, 255, 0);

} // namespace

void ApplyGameDialogLook(Dialog& dialog, GameApp& app)
{
    Dialog::SetPressSound(SOUND_CLICK1);
    dialog.SetHeaderFont(app.font24.get());
    dialog.SetLinesFont(app.font12.get());
    dialog.SetButtonFont(app.font12.get());
    dialog.SetColor(Dialog::COLOR_HEADER, kYellow);
    dialog.SetColor(Dialog::COLOR_LINES, kYellow);
}

void StyleDialogButton(DialogButton& button, GameApp& app, const std::string& label)
{
    button.label = label;
    button.font = app.font12.get();
    button.SetColor(kYellow);
    if (const Image* image = IMAGE_DIALOG_BUTTON)
        button.SetImages(image, image->GetFrameRect(0), image->GetFrameRect(1), image->GetFrameRect(2));
}

std::string ReplaceFirstPlaceholder(std::string text, const std::string& placeholder, const std::string& value)
{
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace Sexy
