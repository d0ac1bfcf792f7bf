// The application's own dialogs (confirmations, messages, warnings, the notice before the
// mini-game, the first-time help tips) and its answers to them.

#include "app/GameApp.h"

#include "app/ResourceIds.h"
#include "app/TextMarkers.h"
#include "battlefield/Board.h"
#include "framework/Checkbox.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/FormatString.h"
#include "framework/ImageFont.h"
#include "framework/ListWidget.h"
#include "framework/MusicInterface.h"
#include "framework/ScoreService.h"
#include "framework/UserDataFolder.h"
#include "minigame/MiniGame1.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameOverDialog.h"
#include "screens/dialogs/TooltipDialog.h"
#include "screens/online/OnlineScores.h"

namespace Sexy {

namespace {

const Color kYellow(255, 255, 0);

// The answer of a dialog's first (second) button.
constexpr int Yes(int dialogId) { return dialogId + DIALOG_ANSWER_BASE; }
// Both are constexpr so that they can serve as case labels. No(n) equals Yes(n + 1), so two
// dialogs with neighbouring ids share an answer id.
constexpr int No(int dialogId) { return dialogId + DIALOG_ANSWER_BASE + 1; }

} // namespace

// The caller takes over the new dialog. The look set here is a default: OpenPlainDialog and
// StyleWarningDialog replace the bounds, the line colour and some of the fonts afterwards.
Dialog* GameApp::CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode)
{
    auto* dialog = new Dialog(IMAGE_DIALOG_BOX, IMAGE_DIALOG_BUTTON, id, modal, header, lines, footer, buttonMode);
    dialog->SetButtonFont(font12.get());
    dialog->SetLinesFont(font12.get());
    dialog->SetHeaderFont(font24.get());
    dialog->SetColor(Dialog::COLOR_HEADER, gColorBlack);
    dialog->SetColor(Dialog::COLOR_LINES, gColorBlack);
    dialog->spaceAfterHeader = 30;
    dialog->SetBounds(100, 100, 300, 250);
    return dialog;
}

namespace {

// A modal plain dialog centred on the screen, yellow lines, the small font for lines and buttons;
// with two buttons they get the given labels.
Dialog* OpenPlainDialog(GameApp& app, int id, const std::string& header, const std::string& lines,
                        const std::string& footer, int buttonMode, int w, int h, const std::string& yesLabel = "",
                        const std::string& noLabel = "")
{
    Dialog* dialog = app.ShowDialog(id, true, header, lines, footer, buttonMode);
    // Half the screen less half the dialog: on a screen 800 wide, a dialog of 330 starts at 400 -
    // 165 = 235.
    dialog->SetBounds(app.width / 2 - w / 2, app.height / 2 - h / 2, w, h);
    dialog->SetColor(Dialog::COLOR_LINES, kYellow);
    dialog->SetLinesFont(app.font12.get());
    dialog->SetButtonFont(app.font12.get());
    // The two labels are used in this mode only; callers with a single button pass its text as the
    // footer.
    if (buttonMode == Dialog::BUTTONS_YES_NO) {
        dialog->yesButton->label = yesLabel;
        dialog->noButton->label = noLabel;
    }
    return dialog;
}

// The texts come from textTable by operator[], which adds an empty entry for an unknown id, so a
// missing text shows as a blank instead of failing.
Dialog* OpenYesNoQuestion(GameApp& app, int id, const std::string& linesId)
{
    return OpenPlainDialog(app, id, "", app.textTable[linesId], " ", Dialog::BUTTONS_YES_NO, 330, 180,
                           app.textTable["STR_YES"], app.textTable["STR_NO"]);
}

} // namespace

// The mode waits in pendingHighscoreMode until the score dialogs are answered. Declining leads
// straight to the high scores; agreeing goes through PostScore and its message dialog first, and
// the OK there picks up the same mode.
void GameApp::ShowPostScoreDialog(int mode)
{
    pendingHighscoreMode = mode;
    std::string text = textTable["STR_POST_SCORE_DLG_DESC"];
    if (publisherEdition == EDITION_PUBLISHER && board != nullptr)
        text = ReplaceFirstMarker(text, "[X]", FormatString("%d", board->score));
    OpenPlainDialog(*this, DIALOG_POST_SCORE, "", text, " ", Dialog::BUTTONS_YES_NO, 530, 180,
                    textTable["STR_POST_SCORE_DLG_BTN"], textTable["STR_CANCEL"]);
}

// Its OK is more than a close: with a Board, OnButtonActivated then enters the score and opens the
// high scores. A message shown for another purpose would end there too.
void GameApp::ShowMessageDialog(const std::string& text)
{
    OpenPlainDialog(*this, DIALOG_MESSAGE, "", text, textTable["STR_OK"], Dialog::BUTTONS_FOOTER, 350, 170);
}

// The answer depends on miniGamePausedByDialog: when it is set, the mini-game gets the focus back,
// otherwise the Board does.
void GameApp::ShowGetReadyDialog()
{
    Dialog* dialog = OpenPlainDialog(*this, DIALOG_GET_READY, "", textTable["STR_GET_READY"], textTable["STR_YES"],
                                     Dialog::BUTTONS_FOOTER, 350, 170);
    widgetManager->SetFocus(dialog);
}

void GameApp::ShowQuitConfirmDialog() { OpenYesNoQuestion(*this, DIALOG_CONFIRM_QUIT, "STR_ARE_YOU_SURE_EXIT"); }

void GameApp::ShowSkipTutorialDialog() { OpenYesNoQuestion(*this, DIALOG_SKIP_TUTORIAL, "STR_SKIP_TUTORIAL"); }

void GameApp::ShowRestartDialog() { OpenYesNoQuestion(*this, DIALOG_CONFIRM_RESTART, "STR_ARE_YOU_SURE"); }

// Asks with the same words as the quit confirmation; only the dialog id tells the two answers
// apart.
void GameApp::ShowExitToMenuDialog() { OpenYesNoQuestion(*this, DIALOG_CONFIRM_EXIT_TO_MENU, "STR_ARE_YOU_SURE_EXIT"); }

void GameApp::ShowDeleteUserDialog()
{
    std::string text = textTable["STR_DELETE_USER_DESC"];
    // The list may be closed or have no valid row selected; the name is filled in only when there
    // is a row to read it from.
    if (userList != nullptr && userList->selectedIndex >= 0 && userList->selectedIndex < userList->GetRowCount())
        text = ReplaceFirstMarker(text, "[USER]", userList->GetRowText(userList->selectedIndex));
    Dialog* dialog = OpenPlainDialog(*this, DIALOG_CONFIRM_DELETE_USER, textTable["STR_ARE_YOU_SURE"], text, "",
                                     Dialog::BUTTONS_YES_NO, 416, 228, textTable["STR_YES"], textTable["STR_NO"]);
    dialog->spaceAfterHeader = 10;
    dialog->SetColor(Dialog::COLOR_HEADER, kYellow);
    dialog->SetHeaderFont(font24.get());
}

void GameApp::ShowGameOverDialog()
{
    ClearDisplayCursorImage(0);
    ClearDisplayCursorImage(1);
    SetGamePaused(true);
    // The wave index counts from 0 and the player's number from 1, so index 4 is shown as wave 5.
    // Without a Board the text says 1.
    const int wave = board != nullptr ? board->currentWaveIndex + 1 : 1;
    const std::string text = ReplaceFirstMarker(textTable["STR_GAME_OVER_DLG"], "[N]", FormatString("%d", wave));
    auto* dialog = new GameOverDialog(textTable["STR_GAME_OVER"], text);
    dialog->SetBounds(width / 2 - 275, height / 2 - 150, 550, 300);
    OpenDialog(DIALOG_GAME_OVER, dialog);
}

// Every refusal comes before anything is changed, so a false result leaves the current tip and the
// pause state alone. `force` overrides open dialogs only; it does not override switched-off help,
// a stopped Board or the tutorial.
bool GameApp::ShowHelpTip(int hint, const std::string& textId, bool force)
{
    if (!GetShowHelp())
        return false;
    if (CountOpenDialogs() > 0 && !force)
        return false;
    if (board != nullptr && (board->stopped || board->tutorialMode))
        return false;
    // One tip exists at a time. If the previous one was never opened, its hint becomes due again
    // here.
    DropHelpTip();
    heldHelpDialog = std::make_unique<TooltipDialog>(textTable["STR_TOOLTIP"], textTable[textId], hint + 1);
    // helpDialog points at the tip for its whole life, while heldHelpDialog is set only until it
    // opens. DropHelpTip tells the two states apart by this.
    helpDialog = heldHelpDialog.get();
    helpDialogHint = hint;
    helpDialog->SetBounds(width / 2 - 251, height / 2 - 175, 502, 350);
    SetGamePaused(true);
    // In the mini-game the tip opens at once. Otherwise the Board's updates are stopped and the
    // tip stays held until ReshowHelpTip is called.
    if (miniGame != nullptr) {
        ReshowHelpTip();
    } else {
        StopBoardUpdates();
    }
    return true;
}

// Opening passes ownership from heldHelpDialog to the dialog list, so a second call finds nothing
// held and does nothing.
void GameApp::ReshowHelpTip()
{
    if (heldHelpDialog != nullptr)
        OpenDialog(DIALOG_TOOLTIP, heldHelpDialog.release());
}

void GameApp::DropHelpTip()
{
    if (helpDialog == nullptr)
        return;
    // Nothing held means the tip is already open and belongs to the dialog list, so it must be
    // removed through the list and not deleted here.
    if (heldHelpDialog == nullptr) {
        RemoveDialog(helpDialog);
    } else {
        heldHelpDialog.reset();
        // The hint is used as an index, so a number outside the array, such as -1, is not marked.
        if (helpDialogHint >= 0 && helpDialogHint < static_cast<int>(firstTimeHints.size()))
            firstTimeHints[static_cast<size_t>(helpDialogHint)] = 1;
        HideBoardPointer();
    }
    // The tip is gone or on its way out by now; a pointer left behind would make the next call
    // handle it again.
    helpDialog = nullptr;
    helpDialogHint = -1;
}

// An impossible choice is undone, a merely doubtful one is kept with a warning: unsupported 3D is
// unchecked again, while supported but not recommended 3D stays on. Each test looks for the choice
// being made, so the state put back by SetChecked does not match it again.
void GameApp::OnDisplayOptionChanged(bool checked, Checkbox* threeDCheckbox, int id, Checkbox* fullScreenCheckbox)
{
    if (threeDCheckbox != nullptr && id == threeDCheckbox->id && checked) {
        if (!Is3DSupported()) {
            threeDCheckbox->SetChecked(false, true);
            ShowDisplayWarning("STR_NO_SUPPORT_TITLE", "STR_NO_SUPPORT_DESC");
        } else if (!Is3DRecommended()) {
            ShowDisplayWarning("STR_WARNING_TITLE", "STR_WARNING_DESC");
        }
    }
    // Leaving full screen is refused when there is no windowed mode, so the box is checked again.
    if (fullScreenCheckbox != nullptr && id == fullScreenCheckbox->id && !IsWindowedModeAvailable() && !checked) {
        ShowDisplayWarning("STR_NO_WND_MODE_TITLE", "STR_NO_WND_MODE_DESC");
        fullScreenCheckbox->SetChecked(true, true);
    }
}

void GameApp::ShowDisplayWarning(const std::string& headerId, const std::string& linesId)
{
    StyleWarningDialog(ShowDialog(DIALOG_DISPLAY_WARNING, true, textTable[headerId], textTable[linesId],
                                  textTable["STR_OK"], Dialog::BUTTONS_FOOTER));
}

// Centres the dialog by half its size, 215 of 430 and 135 of 270; a new size needs both offsets
// changed with it. Unlike the default look, the header uses the small font too.
void GameApp::StyleWarningDialog(Dialog* dialog)
{
    dialog->SetBounds(width / 2 - 215, height / 2 - 135, 430, 270);
    dialog->SetColor(Dialog::COLOR_HEADER, kYellow);
    dialog->SetColor(Dialog::COLOR_LINES, kYellow);
    dialog->SetHeaderFont(font12.get());
    dialog->SetLinesFont(font12.get());
    dialog->SetButtonFont(font12.get());
}

void GameApp::PostScore()
{
    // Handed to StartSubmit for the result, and also called directly below when nothing could be
    // started. Any result but Ok gives the "can't" text.
    const auto showAnswer = [this](ScoreResult result) {
        ShowMessageDialog(textTable[result == ScoreResult::Ok ? "STR_POSTED_DLG" : "STR_POSTED_CANT_DLG"]);
    };
    // Without a service nothing is sent, and the player hears that the score was not posted.
    if (onlineScores == nullptr || !scoreServiceAvailable ||
        !onlineScores->StartSubmit(currentUser, GetScore(), showAnswer))
        showAnswer(ScoreResult::Failed);
}

// Takes the answers of the dialogs by button id. A case closes its own dialog first and then acts,
// so that dialogs opened or focus set by the action are not disturbed by the closing. An id
// without a case is ignored.
void GameApp::OnButtonActivated(int id)
{
    // The game menu stays open under a confirmation, so a "no" hands the focus back to it if it is
    // still there.
    const auto focusGameMenu = [this] {
        if (Dialog* menu = FindDialog(DIALOG_GAME_MENU))
            widgetManager->SetFocus(menu);
    };
    // Both answers to the tutorial question return to the Board with custom and system cursors
    // switched off.
    const auto cursorsOffFocusBoard = [this] {
        SetCustomCursorsEnabled(false);
        ShowSystemCursor(false);
        FocusBoard(true);
    };
    switch (id) {
    case Yes(DIALOG_CONFIRM_EXIT_TO_MENU):
        RemoveDialogById(DIALOG_CONFIRM_EXIT_TO_MENU);
        RemoveDialogById(DIALOG_GAME_MENU);
        ResumeMusic();
        // There may be no music interface, in which case the songs are left out and the rest of
        // the answer still runs.
        if (musicInterface != nullptr) {
            musicInterface->FadeSongOut(1, true, 0.004);
            musicInterface->FadeSongOut(0, true, 0.004);
            musicInterface->FadeSongIn(2, 9, 0.002, true);
        }
        SetInGame(false);
        break;
    case No(DIALOG_CONFIRM_EXIT_TO_MENU):
        RemoveDialogById(DIALOG_CONFIRM_EXIT_TO_MENU);
        focusGameMenu();
        break;
    case Yes(DIALOG_POST_SCORE):
        RemoveDialogById(DIALOG_POST_SCORE);
        PostScore();
        break;
    case No(DIALOG_POST_SCORE):
    case Yes(DIALOG_MESSAGE):
        // Declining to post and closing the message after posting meet here, so the dialog to
        // close is worked out from the id.
        RemoveDialogById(id == Yes(DIALOG_MESSAGE) ? DIALOG_MESSAGE : DIALOG_POST_SCORE);
        if (board != nullptr) {
            // The score goes in before the list is shown, because the list needs the row it got;
            // -1 means it got none.
            const int row = AddHighScore();
            board->ShowHighscores(pendingHighscoreMode, row);
        }
        // Reset even without a Board, so that a later answer does not reuse an old mode.
        pendingHighscoreMode = 0;
        break;
    case Yes(DIALOG_SKIP_TUTORIAL):
        RemoveDialogById(DIALOG_SKIP_TUTORIAL);
        LogMessage("Skip tutorial", LOG_INFO, log);
        cursorsOffFocusBoard();
        SkipTutorial();
        break;
    case No(DIALOG_SKIP_TUTORIAL):
        RemoveDialogById(DIALOG_SKIP_TUTORIAL);
        cursorsOffFocusBoard();
        SetGamePaused(false);
        break;
    case Yes(DIALOG_DISPLAY_WARNING):
        RemoveDialogById(DIALOG_DISPLAY_WARNING);
        break;
    case Yes(DIALOG_CONFIRM_QUIT):
        RemoveDialogById(DIALOG_CONFIRM_QUIT);
        QuitInOrder();
        break;
    case No(DIALOG_CONFIRM_QUIT):
        RemoveDialogById(DIALOG_CONFIRM_QUIT);
        // The pause ends only for the tutorial or a running level; otherwise the Board's pause
        // state is left as it was.
        if (board != nullptr) {
            if (board->tutorialMode) {
                SetCustomCursorsEnabled(false);
                ShowSystemCursor(false);
                SetGamePaused(false);
                FocusBoard(true);
            } else if (board->IsInGame()) {
                SetGamePaused(false);
            }
        }
        // The Board gets the focus only if nothing stands in front of it: no story screen, no
        // mini-game, no between-levels screen unless it is parked, and no game-over dialog.
        if ((storyLineScreen == nullptr && miniGame == nullptr &&
             (betweenLevelsScreen == nullptr || IsBetweenLevelsScreenParked())) &&
            FindDialog(DIALOG_GAME_OVER) == nullptr)
            FocusBoard(false);
        // Handled apart from the Board, which exists beside the mini-game but must not take its
        // focus.
        if (miniGame != nullptr) {
            FocusMiniGame();
            miniGame->MoveCursorToLeader();
            SetGamePaused(false);
        }
        break;
    case Yes(DIALOG_GET_READY):
        // The game-over dialog's second button arrives here too; it must not wake the lost Board.
        if (FindDialog(DIALOG_GET_READY) == nullptr)
            break;
        RemoveDialogById(DIALOG_GET_READY);
        // The flag is cleared as it is used, so the next notice returns to the Board unless it is
        // set again.
        if (miniGamePausedByDialog) {
            miniGamePausedByDialog = false;
            FocusMiniGame();
            if (miniGame != nullptr)
                miniGame->MoveCursorToLeader();
        } else {
            FocusBoard(true);
            SetGamePaused(false);
        }
        break;
    case Yes(DIALOG_CONFIRM_RESTART):
        RemoveDialogById(DIALOG_CONFIRM_RESTART);
        RemoveDialogById(DIALOG_GAME_MENU);
        SetInGame(true);
        StartNewGame(false, false);
        FocusBoard(true);
        SetGamePaused(false);
        if (musicInterface != nullptr) {
            // Song 1 is faded out only if it plays, and song 0 is started only if it does not, so
            // a restart while song 0 plays leaves it running without a break.
            if (musicInterface->IsSongPlaying(1))
                musicInterface->FadeSongOut(1, true, 0.004);
            if (!musicInterface->IsSongPlaying(0))
                musicInterface->FadeSongIn(0, 9, 0.002, true);
        }
        break;
    case No(DIALOG_CONFIRM_RESTART):
        RemoveDialogById(DIALOG_CONFIRM_RESTART);
        focusGameMenu();
        break;
    case Yes(DIALOG_NAME_PROBLEM):
        RemoveDialogById(DIALOG_NAME_PROBLEM);
        FocusBoard(false);
        break;
    case Yes(DIALOG_CONFIRM_DELETE_USER):
        RemoveDialogById(DIALOG_CONFIRM_DELETE_USER);
        // Works on the row selected in the profile list, so only the confirmation is closed before
        // it.
        DeleteSelectedUser();
        break;
    case No(DIALOG_CONFIRM_DELETE_USER):
        RemoveDialogById(DIALOG_CONFIRM_DELETE_USER);
        break;
    default:
        break;
    }
}

} // namespace Sexy
