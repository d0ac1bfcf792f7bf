// The main menu the Board draws while no level runs, and the dialogs it opens.

#include "battlefield/Board.h"
#include "app/TextMarkers.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "framework/Document.h"
#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/ImageFont.h"
#include "framework/WidgetManager.h"
#include "screens/dialogs/ChangeUserDialog.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"
#include "screens/dialogs/HighscoreDialog.h"
#include "screens/online/OnlineScores.h"
#include "screens/dialogs/OptionsDialog.h"
#include "screens/dialogs/StartGameDialog.h"

#include <algorithm>
#include <iterator>

namespace Sexy {

namespace {

// Draws the title menu and runs the entry the player clicks, all within the draw pass.
// DrawTitleMenu walks one of two button tables, chosen by edition, tests the mouse against each
// button and consumes clickPending before it hands the entry to RunTitleMenuEntry, which starts or
// resumes a game or opens a dialog. DrawWelcome then draws the greeting and a link to the user
// dialog, which reads the same clickPending. Offsets set by StartMenuSlideBack and ResetMenuSlide
// shift the buttons and the greeting, while menuCursor, moved by MoveMenuCursor, highlights an
// entry without the mouse.
struct MenuButton {
    int entry;
    Image* const* image;
    Image* const* hoverImage;
    int x;
    int y;
};

// The tables hold the addresses of the image pointers, not their values, so DrawTitleMenu reads
// whatever picture is loaded when it draws; a null button picture skips that button.
const MenuButton kDeveloperButtons[] = {
    {Board::MENU_PLAY, &IMAGE_BUTTON_PLAY, &IMAGE_BUTTON_PLAY_OVER, 549, 75},
    {Board::MENU_OPTIONS, &IMAGE_BUTTON_OPTIONS, &IMAGE_BUTTON_OPTIONS_OVER, 560, 147},
    {Board::MENU_HIGHSCORES, &IMAGE_BUTTON_HIGHSCORES, &IMAGE_BUTTON_HIGHSCORES_OVER, 580, 191},
    {Board::MENU_EXIT, &IMAGE_BUTTON_EXIT, &IMAGE_BUTTON_EXIT_OVER, 592, 233},
};

const MenuButton kPublisherButtons[] = {
    {Board::MENU_PLAY, &IMAGE_BUTTON_PLAY_ENG, &IMAGE_BUTTON_PLAY_OVER_ENG, 581, 75},
    {Board::MENU_OPTIONS, &IMAGE_BUTTON_OPTIONS_ENG, &IMAGE_BUTTON_OPTIONS_OVER_ENG, 578, 147},
    {Board::MENU_HIGHSCORES, &IMAGE_BUTTON_HIGHSCORES_ENG, &IMAGE_BUTTON_HIGHSCORES_OVER_ENG, 546, 191},
    {Board::MENU_HELP, &IMAGE_BUTTON_HELP_ENG, &IMAGE_BUTTON_HELP_OVER_ENG, 611, 240},
    {Board::MENU_EXIT, &IMAGE_BUTTON_EXIT_ENG, &IMAGE_BUTTON_EXIT_OVER_ENG, 613, 276},
};

// Where the welcome line and its link stand.
constexpr int kWelcomeCentreX = 250;
constexpr int kWelcomeBaseline = 36;
constexpr int kLinkBaseline = 59;
// Where the panel of buttons starts when it slides back in from the right.
constexpr int kPanelLeft = 549;
// Subtracted from both baselines at the start of the slide: the welcome line then stands at 36 -
// 59 = -23 and the link at 59 - 59 = 0, the top edge.
constexpr int kWelcomeDrop = 59;

} // namespace

void Board::DrawTitleMenu(Graphics* g)
{
    const bool publisher = app->publisherEdition == EDITION_PUBLISHER;
    const MenuButton* first = publisher ? std::begin(kPublisherButtons) : std::begin(kDeveloperButtons);
    const MenuButton* last = publisher ? std::end(kPublisherButtons) : std::end(kDeveloperButtons);
    // Hit tests use the resting places of the buttons, so neither hover nor click counts while a
    // slide moves them.
    const bool sliding = menuSlideOut || menuSlideBack;
    for (const MenuButton* button = first; button != last; ++button) {
        const Image* image = *button->image;
        const Image* hover = *button->hoverImage;
        if (image == nullptr)
            continue;
        const bool over = mouseX > button->x && mouseX < button->x + image->GetWidth() && mouseY > button->y &&
                          mouseY < button->y + image->GetHeight();
        if (!sliding && !stopped && over) {
            g->DrawImage(hover, button->x, button->y);
            if (clickPending) {
                // Cleared before the entry runs, so that the same click cannot also trigger a
                // later button or the link in DrawWelcome.
                clickPending = 0;
                app->PlaySound(SOUND_CLICK2);
                RunTitleMenuEntry(button->entry);
            }
            continue;
        }
        if (app->Is3DEnabled())
            g->DrawImageAtFloat(image, static_cast<float>(button->x) + menuSlideX, static_cast<float>(button->y));
        else
            g->DrawImage(image, static_cast<int>(static_cast<float>(button->x) + menuSlideX), button->y);
        // The highlight of menuCursor waits until the slide has come to rest; an offset that ran
        // below zero is pulled back to 0 here.
        if (menuSlideX <= 0) {
            menuSlideX = 0;
            if (menuCursor == button->entry)
                g->DrawImage(hover, button->x, button->y);
        }
    }
    DrawWelcome(g);
}

void Board::DrawWelcome(Graphics* g)
{
    Font* big = app->font24.get();
    Font* small = app->font12.get();
    if (app->currentUser.empty() || big == nullptr || small == nullptr)
        return;
    const int slideY = static_cast<int>(menuSlideY);

    const std::string welcome = ReplaceFirstMarker(app->textTable["STR_WELCOME_USER"], "[USER]", app->currentUser);
    g->SetFont(big);
    g->SetColor(gColorWhite);
    g->DrawString(welcome, kWelcomeCentreX - big->MeasureString(welcome) / 2, kWelcomeBaseline - slideY);

    // Both references stay valid although the second lookup may insert a missing key: std::map
    // does not move its elements.
    const std::string& a = app->textTable["STR_CLICK_ME_1"];
    const std::string& b = app->textTable["STR_CLICK_ME_2"];
    const int widthA = small->MeasureString(a);
    const int widthB = small->MeasureString(b);
    // Both parts are centred as one line: widths of 100 and 60 give x0 = 250 - 80 = 170, and the
    // link covers 270 to 330.
    const int x0 = kWelcomeCentreX - (widthA + widthB) / 2;
    const int baseline = kLinkBaseline - slideY;
    g->SetFont(small);
    g->DrawString(a, x0, baseline);

    const int ascent = small->GetAscender();
    const bool overLink = mouseX > x0 + widthA && mouseX < x0 + widthA + widthB &&
                          mouseY > kLinkBaseline - ascent / 2 - small->GetHeight() / 2 &&
                          mouseY < kLinkBaseline + ascent / 2 && !stopped;
    Color linkColor(255, 255, 0);
    int cursorKind = 0;
    if (overLink && clickPending) {
        clickPending = 0;
        app->SetCursorKind(0);
        OpenChangeUserDialog();
    } else if (overLink && app->CountOpenDialogs() == 0) {
        linkColor = gColorWhite;
        cursorKind = 1;
    }
    // Set on each draw that gets this far, so leaving the link brings cursor kind 0 back.
    app->SetCursorKind(cursorKind);
    g->SetColor(linkColor);
    g->DrawString(b, x0 + widthA, baseline);
    g->FillRect(x0 + widthA, baseline + 3, widthB, 1);
    g->SetColor(gColorWhite);
}

void Board::RunTitleMenuEntry(int entry)
{
    switch (entry) {
    case MENU_PLAY: {
        bool usable = false;
        // A finished game needs only its score cleared before the start dialog; otherwise the
        // saved game must load. With no save file, or a failed load, usable stays false and a new
        // game is requested.
        if (CanOpenFile(app->GetSaveFilePath())) {
            if (gameOver) {
                score = 0;
                usable = true;
            } else {
                usable = LoadGame(true);
            }
        }
        if (!usable) {
            RequestNewGame();
            return;
        }
        SetPaused(true);
        isActive = 0;
        OpenStartGameDialog();
        return;
    }
    case MENU_OPTIONS:
        OpenOptionsDialog();
        return;
    case MENU_HIGHSCORES:
        ShowHighscores(0, -1);
        return;
    case MENU_HELP: {
        const std::string page = GetCurrentFolder() + "/help/help.htm";
        LogMessage("Open the help page " + page, LOG_INFO, app->log);
        OpenDocument(page);
        return;
    }
    case MENU_EXIT:
        app->ShowQuitConfirmDialog();
        return;
    default:
        return;
    }
}

// Only the sign of step counts: negative moves one entry back, anything else, zero included, one
// forward. The cursor stops at both ends, and the developer edition jumps over MENU_HELP, for
// which its table has no button.
void Board::MoveMenuCursor(int step)
{
    const bool developer = app->publisherEdition != EDITION_PUBLISHER;
    if (step < 0) {
        menuCursor = std::max<int>(MENU_PLAY, menuCursor - 1);
        if (developer && menuCursor == MENU_HELP)
            menuCursor = MENU_HIGHSCORES;
    } else {
        menuCursor = std::min<int>(MENU_EXIT, menuCursor + 1);
        if (developer && menuCursor == MENU_HELP)
            menuCursor = MENU_EXIT;
    }
}

// With a width of 800 the offset is 800 - 549 = 251, so a button resting at 549 starts at 800, the
// right edge. The offsets are only set here; nothing in this method moves them.
void Board::StartMenuSlideBack()
{
    menuSlideBack = 1;
    menuSlideX = static_cast<float>(width - kPanelLeft);
    menuSlideY = kWelcomeDrop;
}

// Puts buttons and greeting at rest. The flags menuSlideOut and menuSlideBack are not touched, and
// DrawTitleMenu ignores the mouse until both are clear.
void Board::ResetMenuSlide()
{
    menuSlideX = 0;
    menuSlideY = 0;
}

void Board::OpenStartGameDialog()
{
    std::map<std::string, std::string>& texts = app->textTable;
    const LevelRecord* level = GetCurrentLevel();
    const std::string title = level != nullptr ? texts[level->titleId] : std::string();
    const std::string lines = FormatString("%s\n\n%s\n\n%s\n\n%s, %s %d\n\n", texts["STR_START_GAME_DLG_1"].c_str(),
                                           texts["STR_START_GAME_DLG_2"].c_str(), texts["STR_START_GAME_DLG_3"].c_str(),
                                           title.c_str(), texts["STR_SCORE"].c_str(), score);
    auto* dialog = new StartGameDialog("", lines);
    dialog->SetBounds(width / 2 - 200, height / 2 - 150, 400, 300);
    app->OpenDialog(DIALOG_START_GAME, dialog);
    app->widgetManager->SetFocus(dialog);
}

void Board::OpenOptionsDialog()
{
    auto* dialog = new OptionsDialog(app->textTable["STR_OPTIONS"], "");
    dialog->SetBounds(width / 2 - 150, height / 2 - 225, 300, 450);
    app->OpenDialog(DIALOG_OPTIONS, dialog);
    app->widgetManager->SetFocus(dialog);
}

void Board::OpenChangeUserDialog()
{
    auto* dialog = new ChangeUserDialog(app->textTable["STR_CHANGE_USER_TITLE_DLG"], "");
    dialog->SetBounds(width / 2 - 213, height / 2 - 242, 426, 484);
    app->OpenDialog(DIALOG_CHANGE_USER, dialog);
}

// Opens the table only after its resource group has been loaded and then extracted; a failure of
// either ends the call. Mode and row are passed on to the dialog.
void Board::ShowHighscores(int mode, int row)
{
    // Without its pictures no table opens; a lost game still reaches its game-over dialog.
    const auto fail = [this, mode](const char* text) {
        LogMessage(text, LOG_ERROR, app->log);
        if (mode == 1)
            app->ShowGameOverDialog();
        else
            app->FocusBoard(true);
    };
    if (!app->resourceManager->LoadGroup("HighScores")) {
        fail("Can't load HighScores.");
        return;
    }
    if (!ExtractHighScoresGroup(app->resourceManager.get())) {
        fail("Can't extract HighScores.");
        return;
    }
    auto* dialog = new HighscoreDialog(app->textTable["STR_TITLE_HIGHSCORE_WND"], "", mode, row);
    // The dialog takes the size of its background, so it has to exist first: its online flag picks
    // the picture. A null picture falls back to 480 by 430.
    const Image* background = dialog->online ? IMAGE_HIGHSCORE_ENG : IMAGE_HIGHSCORE;
    const int w = background != nullptr ? background->GetWidth() : 480;
    const int h = background != nullptr ? background->GetHeight() : 430;
    dialog->SetBounds(width / 2 - w / 2, height / 2 - h / 2, w, h);
    if (dialog->online && app->onlineScores != nullptr)
        app->onlineScores->StartDownload();
    app->OpenDialog(DIALOG_HIGHSCORES, dialog);
    app->widgetManager->SetFocus(dialog);
}

} // namespace Sexy
