/*
 * Shows a tip with a numbered picture in a frame, its text moved aside, and a show-help box next
 * to the footer button. The button and Escape both lead to Continue, which removes the dialog,
 * stores the box's state and gives the focus back to the mini-game if there is one, else to the
 * board. The box is a separate widget in the same coordinates as the dialog, so it is added,
 * placed and removed along with it.
 */
#include "screens/dialogs/TooltipDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Checkbox.h"
#include "framework/DialogButton.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "framework/WidgetManager.h"
#include "minigame/MiniGame1.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"
#include "services/ImageSizes.h"

namespace Sexy {

namespace {

constexpr int kFrameX = 13;
constexpr int kFrameY = 78;
constexpr int kPictureX = 29;
constexpr int kPictureY = 94;
constexpr int kCheckboxLift = 10;
constexpr int kLabelLeft = 40;
constexpr int kLabelDrop = 25;

// A missing picture leaves its place empty; the tip itself still shows.
std::unique_ptr<MemoryImage> LoadTipImage(const std::string& path)
{
    std::unique_ptr<MemoryImage> image = gApplication->LoadImageFile(path);
    if (image == nullptr)
        LogMessage("Can't find file " + path, LOG_ERROR, gApplication->log);
    return image;
}

} // namespace

// The picture number becomes part of the file name: 3 loads "media/images/tooltip_img_3". Either
// picture may end up null, which Draw allows for.
TooltipDialog::TooltipDialog(const std::string& header, const std::string& lines, int picture)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, DIALOG_TOOLTIP, true, header, lines, GameText("STR_CONTINUE"),
             BUTTONS_FOOTER),
      framePicture(LoadTipImage("media/images/blank")),
      tipPicture(LoadTipImage(FormatString("media/images/tooltip_img_%d", picture))),
      showHelpCheckbox(MakeGameCheckbox(SHOW_HELP_CHECKBOX_ID, this, gApplication->GetShowHelp())),
      pictureIndex(picture)
{
    ApplyGameDialogLook(*this, {23, 20, 23, 20}, 30);
    // Keeps the text away from the left side, where Draw puts the frame and the picture.
    linesOffsetX = 100;
}

TooltipDialog::~TooltipDialog() = default;

void TooltipDialog::OnAttachedToManager(WidgetManager* manager)
{
    Dialog::OnAttachedToManager(manager);
    // The setting may have changed since the constructor read it, so the box is brought up to date
    // when the dialog is shown.
    showHelpCheckbox->SetChecked(gApplication->GetShowHelp(), false);
    manager->AddWidget(showHelpCheckbox.get());
}

void TooltipDialog::OnDetachedFromManager(WidgetManager* manager)
{
    // The box belongs to this dialog, so the manager must drop it before the dialog is destroyed.
    manager->RemoveWidget(showHelpCheckbox.get());
    Dialog::OnDetachedFromManager(manager);
}

void TooltipDialog::SetBounds(int left, int top, int w, int h)
{
    Dialog::SetBounds(left, top, w, h);
    const Rect content = GetContentRect();
    if (yesButton != nullptr) {
        // The button takes the right half of the content and leaves the left to the box and its
        // label. With a content width of 354 and a spacing of 10 it is 172 wide and starts 182
        // from the content's left edge.
        const int buttonWidth = (content.width - buttonSpacing) / 2;
        yesButton->SetBounds(content.x + content.width - buttonWidth, content.y + content.height - yesButton->height,
                             buttonWidth, yesButton->height);
    }
    const int boxHeight = HeightOf(IMAGE_CHECKBOX);
    // Measured up from the bottom: with h at 300, an inset of 20 and a box 40 high, the box starts
    // at 300 - 20 - 10 - 40 = 230 below the dialog's top.
    showHelpCheckbox->SetBounds(left + contentInsets.left, top + h - contentInsets.bottom - kCheckboxLift - boxHeight,
                                WidthOf(IMAGE_CHECKBOX) / 2, boxHeight);
}

void TooltipDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    if (framePicture != nullptr)
        g->DrawImage(framePicture.get(), kFrameX, kFrameY);
    if (tipPicture != nullptr)
        g->DrawImage(tipPicture.get(), kPictureX, kPictureY);
    if (Font* font = gApplication->font12.get()) {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 0));
        // The dialog's corner is subtracted because drawing is relative to it, while the box's
        // position is not.
        g->DrawString(gApplication->textTable["STR_SHOW_HELP"], showHelpCheckbox->x - x + kLabelLeft,
                      showHelpCheckbox->y - y + kLabelDrop);
    }
}

void TooltipDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    if (buttonId == ID_FOOTER)
        Continue();
}

void TooltipDialog::OnKeyDown(int key)
{
    // Escape stores the box's choice just as the button does; it is no way to discard it.
    if (key == KEYCODE_ESCAPE)
        Continue();
    else
        Dialog::OnKeyDown(key);
}

void TooltipDialog::Continue()
{
    GameApp* app = gApplication;
    app->RemoveDialog(this);
    // Another tip may have been registered by now, so the pointer and its hint are cleared only if
    // they still belong to this one.
    if (app->helpDialog == this) {
        app->helpDialog = nullptr;
        app->helpDialogHint = -1;
    }
    app->SetShowHelp(showHelpCheckbox->IsChecked());
    // During a mini-game the board's updates are not resumed here, and the focus goes to the
    // mini-game instead.
    if (app->miniGame == nullptr) {
        app->FocusBoard(true);
        app->ResumeBoardUpdates();
    } else {
        app->FocusMiniGame();
        app->miniGame->MoveCursorToLeader();
    }
    app->SetGamePaused(false);
    app->HideBoardPointer();
}

} // namespace Sexy
