/*
 * Builds on the shared settings dialog by raising the footer button, printing the product version
 * and deciding how the dialog ends. The footer button applies the check boxes before closing.
 * Escape skips them and only has the settings written, which still covers volumes changed through
 * the sliders.
 */
#include "screens/dialogs/OptionsDialog.h"

#include "app/GameApp.h"
#include "framework/DialogButton.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "screens/dialogs/DialogIds.h"

namespace Sexy {

namespace {

constexpr int kFooterLift = 15;
constexpr int kVersionMarginRight = 15;
constexpr int kVersionMarginBottom = 20;

} // namespace

OptionsDialog::OptionsDialog(const std::string& headerText, const std::string& linesText)
    : SettingsDialog(DIALOG_OPTIONS, true, headerText, linesText, gApplication->textTable["STR_ACCEPT"])
{
}

void OptionsDialog::SetBounds(int left, int top, int w, int h)
{
    SettingsDialog::SetBounds(left, top, w, h);
    // Must follow the base layout, because the lift is taken from the place the button has by
    // then: a y of 300 becomes 285.
    yesButton->SetBounds(yesButton->x, yesButton->y - kFooterLift, yesButton->width, yesButton->height);
}

void OptionsDialog::Draw(Graphics* g)
{
    SettingsDialog::Draw(g);
    if (Font* font = app.font12.get()) {
        g->SetFont(font);
        // Right-aligned: in a dialog 400 wide, a text of 60 starts at 400 - 60 - 15 = 325. The
        // yellow set by the base's Draw still applies.
        g->DrawString(app.productVersion, width - font->MeasureString(app.productVersion) - kVersionMarginRight,
                      height - kVersionMarginBottom);
    }
}

void OptionsDialog::Close(bool accept)
{
    if (accept)
        ApplySettings();
    else
        app.WriteSettings();
    app.RemoveDialog(this);
    app.FocusBoard(true);
}

void OptionsDialog::OnButtonActivated(int buttonId)
{
    SettingsDialog::OnButtonActivated(buttonId);
    if (buttonId == ID_FOOTER)
        Close(true);
}

void OptionsDialog::OnKeyDown(int key)
{
    SettingsDialog::OnKeyDown(key);
    if (key == KEYCODE_ESCAPE)
        Close(false);
}

} // namespace Sexy
