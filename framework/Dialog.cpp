/*
 * Builds a dialog box with up to two buttons, lays it out, draws its text and passes the answer
 * on. The constructor makes the buttons the mode asks for and adds them as child widgets, but they
 * get their place only when SetBounds runs. Button events come in through the ButtonListener
 * methods and go on to the dialog listener together with the dialog's id. The plain button
 * pointers mirror the owning ones and stay null where the mode has no such button, so the code
 * here tests them before use.
 */
#include "framework/Dialog.h"

#include "framework/DialogButton.h"
#include "framework/DialogListener.h"
#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/SexyAppBase.h"

namespace Sexy {

namespace {

int gPressSound = 0;

} // namespace

void Dialog::SetPressSound(int soundId) { gPressSound = soundId; }

// The label colours have their defaults before the body runs, so MakeButton can already read them.
// The button font is still null here, and labels stay undrawn until SetButtonFont is called.
Dialog::Dialog(const Image* boxImage, const Image* buttonImage, int dialogId, bool isModalDialog,
               const std::string& headerText, const std::string& linesText, const std::string& footerText, int mode)
    : id(dialogId), header(headerText), lines(linesText), footer(footerText), buttonMode(mode),
      dialogBoxImage(boxImage), dialogButtonImage(buttonImage), dialogListener(gSexyAppBase)
{
    isModal = isModalDialog;
    wantsFocus = true;
    switch (mode) {
    case BUTTONS_YES_NO:
        ownedYes = MakeButton(ID_YES, "Yes");
        ownedNo = MakeButton(ID_NO, "No");
        break;
    case BUTTONS_OK_CANCEL:
        ownedYes = MakeButton(ID_OK, "OK");
        ownedNo = MakeButton(ID_CANCEL, "Cancel");
        break;
    // The footer text labels a single button whose id is 1000, the same as ID_YES, so pressing it
    // is reported as that answer.
    case BUTTONS_FOOTER:
        ownedYes = MakeButton(ID_FOOTER, footerText);
        break;
    default:
        break;
    }
    yesButton = ownedYes.get();
    noButton = ownedNo.get();
}

Dialog::~Dialog() = default;

// AddWidget gets a plain pointer while the returned unique_ptr owns the button, so the caller must
// keep it as long as the dialog uses the button.
std::unique_ptr<DialogButton> Dialog::MakeButton(int buttonId, const std::string& label)
{
    auto button = std::make_unique<DialogButton>(buttonId, this);
    button->label = label;
    button->SetColor(colors[COLOR_BUTTON_TEXT]);
    if (dialogButtonImage != nullptr)
        button->SetImages(dialogButtonImage, dialogButtonImage->GetFrameRect(0), dialogButtonImage->GetFrameRect(1),
                          dialogButtonImage->GetFrameRect(2));
    AddWidget(button.get());
    return button;
}

void Dialog::SetButtonFont(Font* font)
{
    buttonFont = font;
    for (DialogButton* button : {yesButton, noButton})
        if (button != nullptr)
            button->font = font;
}

void Dialog::SetColor(int index, const Color& c)
{
    if (index < 0 || index >= static_cast<int>(colors.size()))
        return;
    colors[index] = c;
    if (index == COLOR_BUTTON_TEXT)
        for (DialogButton* button : {yesButton, noButton})
            if (button != nullptr)
                button->SetColor(c);
}

const Color& Dialog::GetColor(int index) const
{
    if (index < 0 || index >= static_cast<int>(colors.size()))
        return colors[COLOR_HEADER];
    return colors[index];
}

Rect Dialog::GetContentRect() const
{
    const int left = componentInsets.left + contentInsets.left;
    const int top = componentInsets.top + contentInsets.top;
    return Rect(left, top, width - left - componentInsets.right - contentInsets.right,
                height - top - componentInsets.bottom - contentInsets.bottom);
}

// The base call comes first because GetContentRect reads the width and height it sets.
void Dialog::SetBounds(int left, int top, int w, int h)
{
    Widget::SetBounds(left, top, w, h);
    const Rect k = GetContentRect();
    // Buttons are as tall as one frame of their picture, and without a picture they get no height.
    const int buttonHeight = dialogButtonImage != nullptr ? dialogButtonImage->GetFrameHeight() : 0;
    const int buttonTop = k.y + k.height - buttonHeight;
    if (yesButton != nullptr && noButton != nullptr) {
        // The second button is placed from the right edge, so a pixel lost in the halving widens
        // the gap. Content 252 wide with spacing 8 gives two buttons of 122 and a gap of 8.
        const int buttonWidth = (k.width - buttonSpacing) / 2;
        yesButton->SetBounds(k.x, buttonTop, buttonWidth, buttonHeight);
        noButton->SetBounds(k.x + k.width - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    } else if (yesButton != nullptr) {
        yesButton->SetBounds(k.x, buttonTop, k.width, buttonHeight);
    }
}

void Dialog::Draw(Graphics* g)
{
    g->DrawImageBox(dialogBoxImage, Rect(componentInsets.left, componentInsets.top,
                                         width - componentInsets.left - componentInsets.right,
                                         height - componentInsets.top - componentInsets.bottom));
    const Rect k = GetContentRect();
    // Stays 0 without a header or its font, so the lines then start at the top of the content
    // area.
    int headerShare = 0;
    if (!header.empty() && headerFont != nullptr) {
        g->SetFont(headerFont);
        g->SetColor(colors[COLOR_HEADER]);
        const int baseline = k.y + headerFont->GetAscender() - headerFont->GetExtraAscent();
        g->DrawString(header, k.x + (k.width - headerFont->MeasureString(header)) / 2, baseline);
        headerShare = headerFont->GetHeight() - headerFont->GetExtraAscent() + spaceAfterHeader;
    }
    if (!lines.empty() && linesFont != nullptr) {
        g->SetFont(linesFont);
        g->SetColor(colors[COLOR_LINES]);
        // The offset moves the left edge and narrows the column by the same amount, so the right
        // edge stays 2 pixels inside the content area.
        const Rect column(k.x + 2 + linesOffsetX, k.y + headerShare, k.width - 4 - linesOffsetX,
                          k.height - headerShare);
        DrawWrappedText(g, lines, column, linesFont->GetLineSpacing() + extraLineSpacing, textJustification);
    }
}

void Dialog::OnButtonDown(int buttonId)
{
    if (gPressSound != 0 && gSexyAppBase != nullptr)
        gSexyAppBase->PlaySound(gPressSound);
    if ((buttonId == ID_YES || buttonId == ID_NO) && dialogListener != nullptr)
        dialogListener->OnDialogButtonDown(id, buttonId);
}

void Dialog::OnButtonActivated(int buttonId)
{
    if (buttonId != ID_YES && buttonId != ID_NO)
        return;
    // Stored before the listener is called, so the listener can already read the answer from the
    // dialog.
    result = buttonId;
    if (dialogListener != nullptr)
        dialogListener->OnDialogButtonActivated(id, buttonId);
}

} // namespace Sexy
