/*
 * Sets up the application object, takes it down again, and leads the start from the title screen
 * through the logo screens to the board. The constructor loads the texts and settles names and
 * folders before it opens the log. Title, logo and board are held by owning pointers, and a
 * finished title or logo screen is handed to DeleteWidgetLater. The between-levels and story
 * screens are plain pointers, which the destructor deletes by hand.
 */
#include "app/GameApp.h"

#include "battlefield/Board.h"

#include "framework/Clock.h"
#include "framework/FileUtil.h"
#include "framework/ImageFont.h"
#include "framework/MemoryImage.h"
#include "framework/UserDataFolder.h"
#include "framework/Dialog.h"
#include "framework/WidgetManager.h"
#include "screens/BetweenLevelsScreen.h"
#include "minigame/MiniGame1.h"
#include "screens/BetweenLevelsScreen.h"
#include "screens/LogoScreen.h"
#include "screens/StoryLineScreen.h"
#include "screens/TitleScreen.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/TooltipDialog.h"
#include "screens/online/OnlineScores.h"

#include <cerrno>
#include <cstring>

namespace Sexy {

GameApp* gApplication = nullptr;

GameApp::GameApp()
{
    gApplication = this;

    // Must come before the title, which is looked up in this table.
    LoadTextTable();
    title = textTable["STR_TITLE_APP"];

    productName = "Zelvoranthic";
    companyName = "Trevallomirex";
    if (publisherEdition == EDITION_DEVELOPER) {
        productName = "Quindaraveth";
        companyName = "Orvik";
    }
    productVersion = "1.0";
    // Built only after the edition check, so it carries the names finally chosen.
    registryKey = companyName + "\\" + productName;
    width = 800;
    height = 600;
    smoothUpdates = true;
    autoEnable3D = true;
    fillWidenedWindow = true;

    // The log path below is made from this folder, so the folder has to be set up first.
    SetupUserDataFolder();
    const std::string logPath = GetUserDataFolder() + "log.txt";
    log.Open(logPath);
    if (!log.IsOpen())
        ReportWriteFailure("Could not write " + logPath + ": " + std::strerror(errno));
    LogMessage("Start application. build 342.", LOG_INFO, log);
    // Temporary files of a run killed while it wrote; the files themselves are whole.
    for (const char* folder : {"userdata", "save"})
        RemoveStaleTemporaryFiles(GetUserDataFolder() + folder);
}

GameApp::~GameApp()
{
    LogMessage("Clear resources.", LOG_INFO, log);

    // A screen still shown leaves the widget manager as it goes; pictures and fonts go with
    // their members.
    titleScreen.reset();
    logoScreen.reset();
    // The casts give both pointers one type for the list. A null entry passes through harmlessly,
    // since deleting null does nothing.
    for (Widget* screen : {static_cast<Widget*>(betweenLevelsScreen), static_cast<Widget*>(storyLineScreen)}) {
        if (screen != nullptr && screen->widgetManager != nullptr)
            screen->widgetManager->RemoveWidget(screen);
        delete screen;
    }
    betweenLevelsScreen = nullptr;
    storyLineScreen = nullptr;
    board.reset();
    particles.DeleteAllEmitters();

    for (const char* group : {"Init", "TitleScreen", "Game", "Final"})
        resourceManager->UnloadGroup(group);

    LogMessage("End application.", LOG_INFO, log);
    // Cleared only if it still points to this object, so a later instance would keep its entry.
    if (gApplication == this)
        gApplication = nullptr;
}

void GameApp::ClearLevelScores() { levelScores.fill(0); }

// ---- Screens ----

void GameApp::LeaveTitleScreen()
{
    // release() empties the member at once while the widget lives on until the deferred delete, so
    // a screen may call this from its own code.
    DeleteWidgetLater(titleScreen.release());
    resourceManager->UnloadGroup("TitleScreen");
    // With no logos in the list the board follows directly.
    if (!logos.empty()) {
        logoScreen = std::make_unique<LogoScreen>(this);
        logoScreen->SetBounds(0, 0, width, height);
        widgetManager->AddWidget(logoScreen.get());
        widgetManager->SetFocus(logoScreen.get());
        return;
    }
    ShowBoard();
}

void GameApp::ShowNextLogo()
{
    DeleteWidgetLater(logoScreen.release());
    logoScreen = std::make_unique<LogoScreen>(this);
    logoScreen->SetBounds(0, 0, width, height);
    widgetManager->AddWidget(logoScreen.get());
    widgetManager->SetFocus(logoScreen.get());
}

void GameApp::ShowBoardAfterLogos()
{
    DeleteWidgetLater(logoScreen.release());
    ShowBoard();
}

void GameApp::ShowBoard()
{
    board = std::make_unique<Board>(this);
    board->SetBounds(0, 0, width, height);
    widgetManager->AddWidget(board.get());
    widgetManager->SetFocus(board.get());
}

// Without raise the board gets only the active flag and the focus, and the stacking order stays as
// it is.
void GameApp::FocusBoard(bool raise)
{
    if (board == nullptr)
        return;
    board->isActive = 1;
    widgetManager->SetFocus(board.get());
    if (!raise)
        return;
    widgetManager->BringToFront(board.get());
    // Raising the board would cover an open quit question, so that dialog is lifted above it
    // again.
    if (Dialog* quitQuestion = FindDialog(DIALOG_CONFIRM_QUIT))
        widgetManager->BringToFront(quitQuestion);
}

} // namespace Sexy
