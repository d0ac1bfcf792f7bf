/*
 * Takes the program from launch to a playable state in two stages. InitApp prepares what the title
 * screen needs: resource definitions, small resource groups, cursors, fonts, the screen itself and
 * the music. LoadGameData then loads tables, character pictures, profiles and the large "Game"
 * group, counting resources while the title screen repaints, and OnLoadingDone connects the
 * results and shows the continue link. A fatal failure reported through FailStartup sets
 * loadFailed and requests shutdown but does not unwind the caller, so the code after it has to
 * return by itself.
 */
#include "app/GameApp.h"

#include "app/ResourceIds.h"
#include "framework/Dialog.h"
#include "framework/FormatString.h"
#include "framework/ImageFont.h"
#include "framework/MemoryImage.h"
#include "framework/MusicInterface.h"
#include "screens/TitleScreen.h"
#include "screens/online/OnlineScores.h"
#include "services/OrbitDecoration.h"

namespace Sexy {

namespace {

// The pointer to member names the GameApp field that receives the picture, so one constant table
// can serve LoadCharacterImages without an app object at hand.
struct FixedImage {
    const char* path;
    std::unique_ptr<MemoryImage> GameApp::*member;
    int frameColumns; // 0: left whole and not converted
};

constexpr FixedImage kCharacterImages[] = {
    {"media/images/particle", &GameApp::particleImage, 0},
    {"media/images/hero", &GameApp::heroImage, 171},
    {"media/images/girl", &GameApp::girlImage, 171},
    {"media/images/knight_run", &GameApp::knightRunImage, 99},
    {"media/images/knight_fight", &GameApp::knightFightImage, 108},
};

// The border slots that get a file of their own, in file order; each other slot repeats the
// slot before it.
constexpr int kBorderFileSlots[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 15};

// An index into the songs array of InitApp: 2 is main_theme.ogg. Reordering that array changes the
// title music.
constexpr int kTitleSong = 2;
constexpr double kSongFadeInSpeed = 0.002;

} // namespace

// Shows no message itself; callers that want the player to see a reason add their own report after
// it.
void GameApp::FailStartup(const std::string& logText)
{
    loadFailed = true;
    LogMessage(logText, LOG_ERROR, log);
    ShutDownApp();
}

// The game cannot go on; it says why, not only in the log.
void GameApp::ReportStartupFailure(const std::string& text)
{
    FailStartup(text);
    ShowErrorMessage(text);
}

// Loads a group, then binds its ids to the program-wide variables. On failure the log gets two
// entries, the caller's text and then the manager's own reason, and the caller only has to return.
bool GameApp::LoadStartupGroup(const std::string& group, bool (*bind)(ResourceManager*), const std::string& loadError,
                               const std::string& bindError)
{
    const bool loaded = resourceManager->LoadGroup(group);
    // The binder runs only on a group that loaded, so when this test fails, `loaded` still tells
    // which of the two steps went wrong.
    if (loaded && bind(resourceManager.get()))
        return true;
    FailStartup(loaded ? bindError : loadError);
    LogMessage(resourceManager->GetErrorText(), LOG_ERROR, log);
    ReportResourceFailure(true);
    return false;
}

void GameApp::InitApp()
{
    LogMessage("Init application.", LOG_INFO, log);

    // Only this edition gets an online score service here; in any other, onlineScores is left as
    // it was.
    if (publisherEdition == EDITION_PUBLISHER)
        onlineScores = std::make_unique<OnlineScores>(*this, GetScoreServiceSettings());
    ClearLevelScores();

    // The version file is optional and its defaults stand for whatever it fails to give.
    ReadVersionFile(versionIni, versionNumbers);
    productVersion = versionNumbers.Text();

    // The resource, widget and music managers are used in this method only after the base class
    // has done its own set-up.
    SexyAppBase::InitApp();

    if (!LoadResourceDefinitions()) {
        FailStartup(resourceManager->GetErrorText());
        return;
    }
    // The cursor code below dereferences a bound picture, so a failure to load or bind has to end
    // the start-up here.
    if (!LoadStartupGroup("Init", ExtractInitGroup, "Can't init resources application.",
                          "Can't extract resources application."))
        return;

    SetCustomCursorsEnabled(true);
    // The pointer's tip lies at the centre of its cel.
    AssignCursorImage(0, IMAGE_CUSTOM_POINTER, IMAGE_CUSTOM_POINTER->GetFrameWidth() / 2,
                      IMAGE_CUSTOM_POINTER->GetFrameHeight() / 2);
    AssignCursorImage(1, IMAGE_CUSTOM_HAND);
    AssignCursorImage(2, IMAGE_CUSTOM_DRAGGING);
    AssignCursorImage(3, IMAGE_CUSTOM_TEXT);

    // The groups and fonts come before the title screen is constructed, so that it never exists
    // without them.
    if (!LoadStartupGroup("TitleScreen", ExtractTitleScreenGroup, "Can't load TitleScreen.",
                          "Can't extract TitleScreen."))
        return;
    // A bad logo table only costs the logos; the title screen still comes up before the quit.
    LoadLogoTable();
    if (!LoadStartupGroup("BetweenLevelsScreen", ExtractBetweenLevelsScreenGroup, "Can't load BetweenLevelsScreen.",
                          "Can't extract BetweenLevelsScreen."))
        return;
    if (!LoadFonts())
        return;

    titleScreen = std::make_unique<TitleScreen>(this);
    // The screen covers the whole application area.
    titleScreen->SetBounds(0, 0, width, height);
    // The link is made now but shown only by OnLoadingDone, when the game data is there.
    titleScreen->CreateContinueLink();
    // The widget manager receives a plain pointer; titleScreen keeps the ownership.
    widgetManager->AddWidget(titleScreen.get());
    widgetManager->SetFocus(titleScreen.get());

    // A song's position here is the number it is played by, and the loop bound below must match
    // the number of entries.
    const char* const songs[] = {"media/music/music.ogg", "media/music/monstas_come.ogg", "media/music/main_theme.ogg",
                                 "media/music/minigame.ogg"};
    for (int song = 0; song < 4; ++song) {
        // A missing song costs only a warning; the start-up goes on.
        if (!musicInterface->LoadSong(song, songs[song]))
            LogMessage("Can't load music " + std::string(songs[song]) + ".", LOG_WARNING, log);
    }
    musicInterface->FadeSongIn(kTitleSong, 0.0, kSongFadeInSpeed, true);

    // LoadGameData adds one to loadedResourceCount for each resource of this same group, so the
    // two numbers together give the loading progress.
    totalResourceCount = resourceManager->CountGroupResources("Game");
}

bool GameApp::LoadFonts()
{
    const bool publisher = publisherEdition == EDITION_PUBLISHER;
    // Each pair holds the address of the owning member and the file to fill it from. Only font12
    // and font24 have a file of their own for the publisher's edition.
    const std::pair<std::unique_ptr<ImageFont>*, const char*> fonts[] = {
        {&font14, "media/fonts/Font14.txt"},
        {&font12, publisher ? "media/fonts/Font12_eng.txt" : "media/fonts/Font12.txt"},
        {&font12Numbers, "media/fonts/Font12_numbers.txt"},
        {&font24, publisher ? "media/fonts/Font24_eng.txt" : "media/fonts/Font24.txt"},
    };
    for (const auto& [font, path] : fonts) {
        *font = std::make_unique<ImageFont>(path);
        if ((*font)->IsLoaded())
            continue;
        // A font that failed is not kept, so its member is null again; fonts loaded before it
        // stay.
        font->reset();
        const std::string text = "There was an error loading " + std::string(path);
        ReportStartupFailure(text);
        return false;
    }
    return true;
}

// The second loading stage. The order matters at its end: the "Game" ids are bound only after the
// whole group is loaded, and the picture list is filled only after the binding.
void GameApp::LoadGameData()
{
    resourceManager->StartGroupLoad("Game");

    if (!LoadTreeAndCloudTables()) {
        loadFailed = true;
        ShowErrorMessage("Error while loading World Map resources");
        ShutDownApp();
        return;
    }
    // LoadFixedImage has already reported a missing file, and a false caused by a shutdown needs
    // no report.
    if (!LoadCharacterImages())
        return;

    // The user's name is fetched before the profile files are read.
    FetchRegistryText("User", currentUser);
    ReadProfileFiles();

    if (!LoadMonsterTable())
        return;

    // Loading one resource per turn lets a quit be noticed between two of them and the title
    // screen repaint its progress.
    while (resourceManager->LoadNextInGroup()) {
        ++loadedResourceCount;
        if (shuttingDown)
            return;
        if (titleScreen != nullptr)
            titleScreen->Invalidate();
    }
    // The loop can also end by itself while a shutdown has begun. Without this second test such a
    // quit could be reported as a load failure.
    if (shuttingDown)
        return;
    // Without the "Game" pictures the title screen could never go on, so this ends the program
    // like every other load failure.
    if (resourceManager->HasLoadError() || !ExtractGameGroup(resourceManager.get())) {
        FailStartup("Can't load resources Game. " + resourceManager->GetErrorText());
        ReportResourceFailure(true);
        return;
    }
    FillCachedImages();
}

// Loads one picture into the given owner. False means either that a shutdown has begun, which is
// silent, or that the file failed to load, which is logged and shown.
bool GameApp::LoadFixedImage(const std::string& path, int frameColumns, std::unique_ptr<MemoryImage>& image)
{
    if (shuttingDown)
        return false;
    image = LoadImageFile(path, true);
    if (image == nullptr) {
        FailStartup("Can't find file " + path);
        ShowErrorMessage("There was an error loading the file: " + path);
        return false;
    }
    if (frameColumns > 0) {
        // The grid makes single cels addressable. The hero's 171 columns, for example, cover cel
        // 161, which the Board uses as the standing cel.
        image->SetFrameGrid(frameColumns);
        image->ConvertToPalette();
    }
    return true;
}

bool GameApp::LoadCharacterImages()
{
    for (const FixedImage& fixed : kCharacterImages) {
        if (!LoadFixedImage(fixed.path, fixed.frameColumns, this->*fixed.member))
            return false;
    }
    for (std::size_t i = 0; i < barometerImages.size(); ++i) {
        // File names count from 1 and indices from 0, so index 0 loads b_1; the border files below
        // follow the same rule.
        if (!LoadFixedImage(FormatString("media/images/b_%d", static_cast<int>(i) + 1), 0, barometerImages[i]))
            return false;
    }
    for (std::size_t i = 0; i < borderImageFiles.size(); ++i) {
        if (!LoadFixedImage(FormatString("media/images/border_%d", static_cast<int>(i) + 1), 0, borderImageFiles[i]))
            return false;
    }
    // Walks the slots with a second index into the files. Slots 0 to 4 take border_1 to border_5,
    // slot 5 repeats border_5 and slot 6 takes border_6. Slot 10 takes border_10, which 11
    // repeats; 12 takes border_11, which 13 and 14 repeat; 15 takes border_12.
    std::size_t file = 0;
    for (std::size_t slot = 0; slot < borderImages.size(); ++slot) {
        // The bound on `file` keeps the list from being read past its end once its last slot has
        // been served.
        const bool ownFile = file < std::size(kBorderFileSlots) && kBorderFileSlots[file] == static_cast<int>(slot);
        // Slot 0 must stay in kBorderFileSlots, since it has no slot before it to repeat. The
        // slots only borrow: borderImageFiles owns the pictures and must outlive them.
        borderImages[slot] = ownFile ? borderImageFiles[file++].get() : borderImages[slot - 1];
    }
    return true;
}

void GameApp::FillCachedImages()
{
    // These are copies of the pointers' present values, so the list has to be filled after
    // ExtractGameGroup and again after any rebinding. Each tower family takes ten entries, five
    // basic pictures and then five upgraded ones.
    cachedImages = {
        IMAGE_GROUND_TOWER_1,
        IMAGE_GROUND_TOWER_2,
        IMAGE_GROUND_TOWER_3,
        IMAGE_GROUND_TOWER_4,
        IMAGE_GROUND_TOWER_5,
        IMAGE_GROUND_UPGRADE_TOWER_1,
        IMAGE_GROUND_UPGRADE_TOWER_2,
        IMAGE_GROUND_UPGRADE_TOWER_3,
        IMAGE_GROUND_UPGRADE_TOWER_4,
        IMAGE_GROUND_UPGRADE_TOWER_5,
        IMAGE_FLY_TOWER_1,
        IMAGE_FLY_TOWER_2,
        IMAGE_FLY_TOWER_3,
        IMAGE_FLY_TOWER_4,
        IMAGE_FLY_TOWER_5,
        IMAGE_AIR_UPGRADE_TOWER_1,
        IMAGE_AIR_UPGRADE_TOWER_2,
        IMAGE_AIR_UPGRADE_TOWER_3,
        IMAGE_AIR_UPGRADE_TOWER_4,
        IMAGE_AIR_UPGRADE_TOWER_5,
        IMAGE_SIMPLE_TOWER_1,
        IMAGE_SIMPLE_TOWER_2,
        IMAGE_SIMPLE_TOWER_3,
        IMAGE_SIMPLE_TOWER_4,
        IMAGE_SIMPLE_TOWER_5,
        IMAGE_SIMPLE_UPGRADE_TOWER_1,
        IMAGE_SIMPLE_UPGRADE_TOWER_2,
        IMAGE_SIMPLE_UPGRADE_TOWER_3,
        IMAGE_SIMPLE_UPGRADE_TOWER_4,
        IMAGE_SIMPLE_UPGRADE_TOWER_5,
        IMAGE_AURA_TOWER_1,
        IMAGE_AURA_TOWER_2,
        IMAGE_AURA_TOWER_3,
        IMAGE_AURA_TOWER_4,
        IMAGE_AURA_TOWER_5,
        IMAGE_AURA_UPGRADE_TOWER_1,
        IMAGE_AURA_UPGRADE_TOWER_2,
        IMAGE_AURA_UPGRADE_TOWER_3,
        IMAGE_AURA_UPGRADE_TOWER_4,
        IMAGE_AURA_UPGRADE_TOWER_5,
        IMAGE_BRAKE_TOWER_1,
        IMAGE_BRAKE_TOWER_2,
        IMAGE_BRAKE_TOWER_3,
        IMAGE_BRAKE_TOWER_4,
        IMAGE_BRAKE_TOWER_5,
        IMAGE_BRAKE_UPGRADE_TOWER_1,
        IMAGE_BRAKE_UPGRADE_TOWER_2,
        IMAGE_BRAKE_UPGRADE_TOWER_3,
        IMAGE_BRAKE_UPGRADE_TOWER_4,
        IMAGE_BRAKE_UPGRADE_TOWER_5,
    };
}

void GameApp::OnLoadingDone()
{
    // After a failure the pictures and tables used below may be missing.
    if (loadFailed)
        return;
    // Every dialog's button press clicks, with a sound of the "Game" group, bound by now.
    Dialog::SetPressSound(SOUND_CLICK1);
    gGroundOrbit1.centreX = width / 2;
    // The centre lies one full screen height below the bottom edge: a height of 600 gives 1200.
    gGroundOrbit1.centreY = height * 2;
    gGroundOrbit1.image = IMAGE_GROUND;
    gGroundOrbit2.centreX = width / 2;
    gGroundOrbit2.centreY = 1700;
    gGroundOrbit2.image = IMAGE_GROUND;
    // The first orbit is filled from the cloud tables and the second from the tree tables, both
    // read by LoadGameData.
    gGroundOrbit1.LoadFromTable(cloudsTable).LoadFromTable(cloudImagesTable);
    gGroundOrbit2.LoadFromTable(treesTable).LoadFromTable(treeImagesTable);
    // This comes last, so the player is offered the way on only when everything above is in place.
    if (titleScreen != nullptr)
        titleScreen->ShowContinueLink();
}

} // namespace Sexy
