/*
 * Fills two sliders and four check boxes from the application's current state, lays them out in a
 * column and passes the player's choices back. The controls are added to the widget manager beside
 * the dialog, not inside it, so the dialog has to add, place and remove them itself, and their
 * positions share its coordinate system. Slider changes reach the application at once, while the
 * boxes are read together in ApplySettings.
 */
#include "screens/dialogs/SettingsDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Checkbox.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"
#include "framework/Slider.h"
#include "framework/WidgetManager.h"
#include "screens/dialogs/GameDialogLook.h"
#include "services/ImageSizes.h"

namespace Sexy {

namespace {

constexpr int kFirstSliderTop = 100;
constexpr int kSliderGap = 20;
constexpr int kCheckboxIndent = 200;
constexpr int kCheckboxGap = 5;
constexpr int kCheckboxLabelLeft = 190;
constexpr int kCheckboxLabelDrop = 25;
// The labels stand just above their sliders, clear of the track.
constexpr int kSliderLabelLift = 3;

} // namespace

SettingsDialog::SettingsDialog(int dialogId, bool modal, const std::string& headerText, const std::string& linesText,
                               const std::string& footerText)
    : Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, dialogId, modal, headerText, linesText, footerText, BUTTONS_FOOTER),
      app(*gApplication)
{
    ApplyGameDialogLook(*this, Insets{23, 20, 23, 20}, 30);

    musicSlider = std::make_unique<Slider>(IMAGE_SLIDER_TRACK, IMAGE_SLIDER_THUMB, MUSIC_SLIDER_ID, this);
    soundSlider = std::make_unique<Slider>(IMAGE_SLIDER_TRACK, IMAGE_SLIDER_THUMB, SOUND_SLIDER_ID, this);
    musicSlider->SetValue(app.GetMusicLevel());
    soundSlider->SetValue(app.GetEffectsLevel());

    use3DCheckbox = MakeGameCheckbox(USE_3D_CHECKBOX_ID, this, app.Is3DEnabled());
    // The box shows the opposite of the windowed flag; ApplySettings turns it round again.
    fullScreenCheckbox = MakeGameCheckbox(FULL_SCREEN_CHECKBOX_ID, this, !app.isWindowed);
    showHelpCheckbox = MakeGameCheckbox(SHOW_HELP_CHECKBOX_ID, this, app.GetShowHelp());
    showTooltipsCheckbox = MakeGameCheckbox(SHOW_TOOLTIPS_CHECKBOX_ID, this, app.GetShowTooltips());
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::OnAttachedToManager(WidgetManager* manager)
{
    // The dialog is attached before its controls, and OnDetachedFromManager undoes this in the
    // opposite order. A new control needs an entry in both.
    Dialog::OnAttachedToManager(manager);
    manager->AddWidget(musicSlider.get());
    manager->AddWidget(soundSlider.get());
    for (Checkbox* box :
         {use3DCheckbox.get(), fullScreenCheckbox.get(), showHelpCheckbox.get(), showTooltipsCheckbox.get()})
        manager->AddWidget(box);
}

void SettingsDialog::OnDetachedFromManager(WidgetManager* manager)
{
    // The dialog owns the controls, so the manager has to let go of them before they are destroyed
    // with it.
    manager->RemoveWidget(musicSlider.get());
    manager->RemoveWidget(soundSlider.get());
    for (Checkbox* box :
         {use3DCheckbox.get(), fullScreenCheckbox.get(), showHelpCheckbox.get(), showTooltipsCheckbox.get()})
        manager->RemoveWidget(box);
    Dialog::OnDetachedFromManager(manager);
}

void SettingsDialog::SetBounds(int left, int top, int w, int h)
{
    Dialog::SetBounds(left, top, w, h);
    // With side insets of 23, a dialog 400 wide gets sliders of 400 - 46 = 354.
    const int sliderWidth = w - contentInsets.left - contentInsets.right;
    const int sliderHeight = HeightOf(IMAGE_SLIDER_THUMB);
    const int sliderX = left + contentInsets.left;
    musicSlider->SetBounds(sliderX, top + kFirstSliderTop, sliderWidth, sliderHeight);
    // Each row starts from the one above. With top at 0 and a thumb 30 high, the sliders sit at
    // 100 and 150, and the first box at 180.
    soundSlider->SetBounds(sliderX, musicSlider->y + sliderHeight + kSliderGap, sliderWidth, sliderHeight);

    const int boxWidth = WidthOf(IMAGE_CHECKBOX) / 2;
    const int boxHeight = HeightOf(IMAGE_CHECKBOX);
    int boxY = soundSlider->y + sliderHeight;
    // The order of this list is the order on the screen, from top to bottom. Boxes 40 high that
    // start at 180 land at 180, 225, 270 and 315.
    for (Checkbox* box :
         {use3DCheckbox.get(), fullScreenCheckbox.get(), showHelpCheckbox.get(), showTooltipsCheckbox.get()}) {
        box->SetBounds(sliderX + kCheckboxIndent, boxY, boxWidth, boxHeight);
        boxY += boxHeight + kCheckboxGap;
    }
}

void SettingsDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    Font* font = app.font12.get();
    // Without the font only the labels are lost; the controls are widgets of their own.
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Color(255, 255, 0));
    const auto sliderLabel = [&](const char* id, const Slider& slider) {
        // Drawing is relative to the dialog but the slider's position is not, so the dialog's
        // corner is taken off. A slider at y 250 in a dialog at y 150 gets its label at 250 - 150
        // - 3 = 97.
        g->DrawString(app.textTable[id], slider.x - x, slider.y - y - kSliderLabelLift);
    };
    sliderLabel("STR_MUSIC_VOLUME", *musicSlider);
    sliderLabel("STR_SOUND_VOLUME", *soundSlider);
    const auto boxLabel = [&](const char* id, const Checkbox& box) {
        // The label goes to the left of its box: with a left inset of 23 the box lies 223 from the
        // dialog's edge, and its text starts at 33.
        g->DrawString(app.textTable[id], box.x - x - kCheckboxLabelLeft, box.y - y + kCheckboxLabelDrop);
    };
    boxLabel("STR_3D_MODE", *use3DCheckbox);
    boxLabel("STR_FULL_SCREEN", *fullScreenCheckbox);
    boxLabel("STR_SHOW_HELP", *showHelpCheckbox);
    boxLabel("STR_SHOW_TOOLTIPS", *showTooltipsCheckbox);
}

void SettingsDialog::OnSliderValueChanged(int sliderId, double value)
{
    if (sliderId == MUSIC_SLIDER_ID) {
        app.SetMusicLevel(value);
    } else if (sliderId == SOUND_SLIDER_ID) {
        app.SetEffectsLevel(value);
        // The level is set first, so the sample is heard at the new volume. It is held back during
        // a drag, when each small move would start it again.
        if (!soundSlider->isDragging)
            app.PlaySound(SOUND_TAKE);
    }
}

void SettingsDialog::OnCheckboxToggled(int checkboxId, bool checked)
{
    // All four boxes report here, so the application gets the id to tell them apart, and both
    // display boxes whichever one was toggled.
    app.OnDisplayOptionChanged(checked, use3DCheckbox.get(), checkboxId, fullScreenCheckbox.get());
}

void SettingsDialog::ApplySettings()
{
    // The first argument means windowed, hence the negation. Writing comes last, so that the file
    // holds the values set here.
    app.SetScreenMode(!fullScreenCheckbox->IsChecked(), use3DCheckbox->IsChecked());
    app.SetShowHelp(showHelpCheckbox->IsChecked());
    app.SetShowTooltips(showTooltipsCheckbox->IsChecked());
    app.WriteSettings();
}

} // namespace Sexy
