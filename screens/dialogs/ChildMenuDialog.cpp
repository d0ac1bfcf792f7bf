/*
 * Extends the settings dialog into the pause menu for a level or for the mini-game, with menuId
 * deciding which. The constructor makes the exit button and exactly one of skip or restart, and
 * KindButton hides that choice from the attaching and layout code. OnButtonActivated routes each
 * press: resuming returns to whatever was paused, while leaving and skipping end the mini-game and
 * exiting or restarting a level opens a further dialog. Each path that closes the menu itself also
 * has to hand focus on or show the next screen.
 */
#include "screens/dialogs/ChildMenuDialog.h"

#include "app/GameApp.h"
#include "framework/Checkbox.h"
#include "framework/DialogButton.h"
#include "framework/KeyCodes.h"
#include "framework/MusicInterface.h"
#include "framework/WidgetManager.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

namespace Sexy {

ChildMenuDialog::ChildMenuDialog(const std::string& headerText, const std::string& linesText, int dialogId)
    : SettingsDialog(dialogId, false, headerText, linesText, gApplication->textTable["STR_RESUME_GAME"]),
      menuId(dialogId)
{
    exitButton = std::make_unique<DialogButton>(EXIT_BUTTON_ID, this);
    StyleDialogButton(*exitButton, app.textTable["STR_EXIT_TO_MAIN_MENU"]);
    // Exactly one of the two pointers is filled, which is why KindButton can return the other
    // without a null test.
    if (menuId == DIALOG_MINIGAME_MENU) {
        skipMiniGameButton = std::make_unique<DialogButton>(SKIP_MINIGAME_BUTTON_ID, this);
        StyleDialogButton(*skipMiniGameButton, app.textTable["STR_SKIP_MINIGAME"]);
    } else {
        restartButton = std::make_unique<DialogButton>(RESTART_BUTTON_ID, this);
        StyleDialogButton(*restartButton, app.textTable["STR_RESTART"]);
    }
}

ChildMenuDialog::~ChildMenuDialog() = default;

DialogButton* ChildMenuDialog::KindButton() const
{
    return skipMiniGameButton != nullptr ? skipMiniGameButton.get() : restartButton.get();
}

void ChildMenuDialog::OnAttachedToManager(WidgetManager* manager)
{
    SettingsDialog::OnAttachedToManager(manager);
    // Added after the base class has attached itself, and removed before it detaches, in mirrored
    // order.
    manager->AddWidget(exitButton.get());
    manager->AddWidget(KindButton());
}

void ChildMenuDialog::OnDetachedFromManager(WidgetManager* manager)
{
    manager->RemoveWidget(exitButton.get());
    manager->RemoveWidget(KindButton());
    SettingsDialog::OnDetachedFromManager(manager);
}

void ChildMenuDialog::SetBounds(int left, int top, int w, int h)
{
    SettingsDialog::SetBounds(left, top, w, h);
    // Read after the base call so that the extra buttons follow the footer button's current place.
    // Its position is relative to the dialog, theirs is not, hence the added x and y.
    const int footerX = x + yesButton->x;
    const int footerY = y + yesButton->y;
    const int buttonW = yesButton->width;
    const int buttonH = yesButton->height;
    // Stacked upwards without a gap: with the footer at 400 and buttons 40 high, exit sits at 360
    // and skip or restart at 320.
    exitButton->SetBounds(footerX, footerY - buttonH, buttonW, buttonH);
    KindButton()->SetBounds(footerX, footerY - 2 * buttonH, buttonW, buttonH);
}

void ChildMenuDialog::Resume()
{
    ApplySettings();
    app.RemoveDialog(this);
    // The mini-game has its own pause flag and focus target, so the board must stay untouched in
    // that case.
    if (menuId == DIALOG_MINIGAME_MENU) {
        app.miniGamePausedByDialog = false;
        app.FocusMiniGame();
        return;
    }
    app.FocusBoard(true);
    app.SetGamePaused(false);
}

void ChildMenuDialog::LeaveMiniGame()
{
    app.ResumeMusic();
    // The checkboxes are read directly, while the dialog is still up, because this path does not
    // go through ApplySettings.
    app.SetShowHelp(showHelpCheckbox->IsChecked());
    app.SetShowTooltips(showTooltipsCheckbox->IsChecked());
    if (MusicInterface* music = app.musicInterface) {
        // Songs 1 and 0 are faded out only if playing, and song 2 is started only if it is not, so
        // a song already running is not restarted.
        for (int song : {1, 0})
            if (music->IsSongPlaying(song))
                music->FadeSongOut(song, true, 0.004);
        if (!music->IsSongPlaying(2))
            music->FadeSongIn(2, 9, 0.002, true);
    }
    app.EndMiniGame(0, 0);
    app.ReturnToBoard(false);
    app.FocusBoard(true);
    LogMessage("Exit from minigame to main menu", LOG_INFO, app.log);
    // The screen between levels may not exist; if it does, it is closed first and then dropped by
    // the app.
    if (app.betweenLevelsScreen != nullptr) {
        app.betweenLevelsScreen->Close();
        app.CloseBetweenLevelsScreen();
    }
    app.SetInGame(false);
    app.RemoveDialog(this);
}

void ChildMenuDialog::SkipMiniGame()
{
    LogMessage("Skip minigame", LOG_INFO, app.log);
    app.SetShowHelp(showHelpCheckbox->IsChecked());
    app.SetShowTooltips(showTooltipsCheckbox->IsChecked());
    app.EndMiniGame(0, 0);
    app.SetBetweenLevels(false);
    app.ShowBetweenLevelsScreen(1, -1);
    // Showing the screen is not taken as proof that it exists, so the pointer is tested before
    // parked is cleared.
    if (app.betweenLevelsScreen != nullptr)
        app.betweenLevelsScreen->parked = false;
    app.miniGamePausedByDialog = false;
    app.RemoveDialog(this);
}

void ChildMenuDialog::OnButtonActivated(int buttonId)
{
    SettingsDialog::OnButtonActivated(buttonId);
    // Runs for every button, including ones this class does not handle itself.
    app.ResetBoardMenuSlide();
    switch (buttonId) {
    case ID_FOOTER:
        Resume();
        return;
    case EXIT_BUTTON_ID:
        // Leaving the mini-game takes effect at once, whereas leaving a level goes through another
        // dialog and this menu is not removed here.
        if (menuId == DIALOG_MINIGAME_MENU)
            LeaveMiniGame();
        else
            app.ShowExitToMenuDialog();
        return;
    case SKIP_MINIGAME_BUTTON_ID:
        SkipMiniGame();
        return;
    case RESTART_BUTTON_ID:
        app.ShowRestartDialog();
        return;
    default:
        return;
    }
}

void ChildMenuDialog::OnKeyDown(int key)
{
    SettingsDialog::OnKeyDown(key);
    if (key != KEYCODE_ESCAPE)
        return;
    // Esc returns to the game along the same split as Resume, but stores the settings through
    // WriteSettings instead of ApplySettings.
    app.WriteSettings();
    if (menuId == DIALOG_MINIGAME_MENU) {
        app.miniGamePausedByDialog = false;
        app.FocusMiniGame();
    } else {
        app.FocusBoard(true);
        app.SetGamePaused(false);
    }
    app.RemoveDialog(this);
}

} // namespace Sexy
