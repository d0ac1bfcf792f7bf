/*
 * Checks the application base from start to shutdown: stored settings, focus, quitting, errors,
 * cursor, screen mode, screenshots and sound. A test builds a TestApp, usually calls InitApp, and
 * then plays the part of the system through a HeadlessDriver, which steps updates and passes in
 * events without a window. Calls that reach the game's hooks are read from the app's journal,
 * while the driver and its backend tell what was shown or played. What was saved is checked by
 * opening the settings file separately once the app is gone.
 */
#include "TestApp.h"

#include "framework/UserDataFolder.h"
#include "framework/ImageLib.h"
#include "framework/Document.h"
#include "framework/HeadlessDriver.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "framework/SettingsStore.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"
#include "framework/backend/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <filesystem>

#include <thread>

namespace Sexy {
namespace {

using Lines = std::vector<std::string>;

// The environment is made before the test body runs and destroyed after it, so an app local to the
// body can still write its settings while it is being destroyed.
class AppBaseTest : public ::testing::Test {
protected:
    AppEnvironment environment;
};

TEST_F(AppBaseTest, ConstructorSetsTheGlobalAndTheDefaults)
{
    TestApp app;
    EXPECT_EQ(gSexyAppBase, &app);
    EXPECT_EQ(app.width, 800);
    EXPECT_EQ(app.height, 600);
    EXPECT_FALSE(app.smoothUpdates);
    EXPECT_FALSE(app.autoEnable3D);
    EXPECT_FALSE(app.fillWidenedWindow);
    EXPECT_TRUE(app.allowExtendedChars);
    // Asserted, not just expected, because the next line goes through the pointer.
    ASSERT_NE(app.scoreService, nullptr);
    EXPECT_EQ(app.scoreService->Probe(ScoreContext{}), ScoreResult::Failed);
    EXPECT_NE(app.soundManager, nullptr);
    EXPECT_NE(app.musicInterface, nullptr);
}

// The inner block ends the first app's life before the file is read, and a second app then starts
// from what the first one left.
TEST_F(AppBaseTest, SettingsRoundTripThroughTheHooks)
{
    {
        TestApp app;
        app.SetupUserDataFolder();
        app.InitApp();
        EXPECT_EQ(app.journal, (Lines{"SetShowHelp(true)", "SetShowTooltips(true)"})) << "absent values read as on";
        int inProgress = 0;
        // The flag is 1 for as long as the app runs. A later start that still finds it set knows
        // that the run before never shut down.
        EXPECT_TRUE(app.FetchRegistryInt("InProgress", inProgress));
        EXPECT_EQ(inProgress, 1);
        app.SetMusicLevel(0.25);
        app.SetEffectsLevel(0.5);
        app.SetShowHelp(false);
        app.SetCustomCursorsEnabled(true);
        app.SetScreenMode(false, true);
        // Backslash, quotes, a line break and a letter outside ASCII would each spoil a plain line
        // of key and value, so this checks that the text is escaped on writing and restored on
        // reading.
        app.StoreRegistryText("User", "Zoë \\ \"x\"\nline two");
        HeadlessDriver(app).Finish();
    }
    SettingsStore stored(environment.SettingsFile());
    // Starts at -1 so that a value never fetched can't pass for a stored 0.
    int inProgress = -1;
    ASSERT_TRUE(stored.FetchInt("InProgress", inProgress));
    EXPECT_EQ(inProgress, 0) << "a clean shutdown clears the flag";
    int help = -1;
    ASSERT_TRUE(stored.FetchInt("Help", help));
    EXPECT_EQ(help, 0);

    TestApp again;
    again.InitApp();
    EXPECT_EQ(again.journal, (Lines{"SetShowHelp(false)", "SetShowTooltips(true)"}));
    EXPECT_DOUBLE_EQ(again.GetMusicLevel(), 0.25);
    EXPECT_DOUBLE_EQ(again.GetEffectsLevel(), 0.5);
    EXPECT_FALSE(again.isWindowed);
    EXPECT_FALSE(again.lastRunInterrupted);
    std::string user;
    EXPECT_TRUE(again.FetchRegistryText("User", user));
    EXPECT_EQ(user, "Zoë \\ \"x\"\nline two");
    // A failed fetch must leave the caller's variable alone, which lets callers put their default
    // in it beforehand.
    double absent = 7.5;
    EXPECT_FALSE(again.FetchRegistryDouble("NoSuchValue", absent));
    EXPECT_EQ(absent, 7.5);
}

TEST_F(AppBaseTest, ARunThatNeverShutDownIsNoticedAndStoredLevelsAreClamped)
{
    // Written before the app exists, since InitApp reads it. The volumes lie outside 0 to 1 on
    // either side: 7 must come back as 1 and -2 as 0.
    environment.folder.Write("config/Testers/Probe/settings.conf",
                             "InProgress=1\nMusicVolume=7\nSfxVolume=-2\nHelp=banana\n");
    TestApp app;
    app.InitApp();
    EXPECT_TRUE(app.lastRunInterrupted);
    EXPECT_EQ(app.GetMusicLevel(), 1.0);
    EXPECT_EQ(app.GetEffectsLevel(), 0.0);
    EXPECT_TRUE(app.showHelp) << "an unreadable value counts as absent";
}

// No driver is used here, so the app's destructor alone has to store the level and clear the
// running flag.
TEST_F(AppBaseTest, DestroyingWithoutTheLoopStillWritesTheFrameworkSettings)
{
    {
        TestApp app;
        app.InitApp();
        app.SetMusicLevel(0.4);
    }
    SettingsStore stored(environment.SettingsFile());
    double music = 0.0;
    ASSERT_TRUE(stored.FetchDouble("MusicVolume", music));
    EXPECT_DOUBLE_EQ(music, 0.4);
    int inProgress = -1;
    ASSERT_TRUE(stored.FetchInt("InProgress", inProgress));
    EXPECT_EQ(inProgress, 0);
}

TEST_F(AppBaseTest, FocusLossPausesOnlyAGameThatWasRunning)
{
    struct Case {
        bool pausedBefore;
        Lines calls;
        bool pausedAfter;
    };
    // A running game is paused and then resumed. One the player had already paused gets no call at
    // all, so regaining the focus does not start it again. The sound is muted in both cases.
    const Case cases[] = {
        {false, {"SetGamePaused(true)", "SetGamePaused(false)"}, false},
        {true, {}, true},
    };
    for (const Case& c : cases) {
        TestApp app;
        app.InitApp();
        // InitApp has already called the settings hooks, and those entries would spoil the
        // comparison below.
        app.journal.clear();
        app.paused = c.pausedBefore;
        HeadlessDriver driver(app);
        driver.FocusLost();
        EXPECT_TRUE(app.soundManager->IsMuted());
        driver.FocusGained();
        EXPECT_FALSE(app.soundManager->IsMuted());
        EXPECT_EQ(app.journal, c.calls);
        EXPECT_EQ(app.paused, c.pausedAfter);
    }
}

TEST_F(AppBaseTest, CloseRequestAsksTheGameToQuit)
{
    TestApp app;
    app.InitApp();
    app.journal.clear();
    HeadlessDriver driver(app);
    driver.CloseRequest();
    EXPECT_EQ(app.journal, Lines{"RequestQuit"});
    EXPECT_TRUE(driver.IsQuitRequested());
    EXPECT_TRUE(app.shuttingDown);
}

// Dialog 28 and button 1000 arrive as 1028. Only the activation is passed on; the press before it
// leaves no entry in the journal.
TEST_F(AppBaseTest, DialogAnswersReachTheButtonHandlerAsIdPlusButton)
{
    TestApp app;
    app.OnDialogButtonActivated(28, 1000);
    app.OnDialogButtonDown(28, 1001);
    EXPECT_EQ(app.journal, Lines{"OnButtonActivated(1028)"});
}

TEST_F(AppBaseTest, ErrorsFromOtherThreadsAreRecordedInOrder)
{
    TestApp app;
    app.InitApp();
    app.ShowErrorMessage("first");
    // Joined at once, so the second message surely comes after the first and the order can be
    // tested. The messages are read after an update has run.
    std::thread([&] { app.ShowErrorMessage("from the loader"); }).join();
    HeadlessDriver driver(app);
    driver.Step(1);
    EXPECT_EQ(driver.GetErrorMessages(), (Lines{"first", "from the loader"}));
}

TEST_F(AppBaseTest, ResourceFailureShowsTheManagersTextAndMayShutDown)
{
    // Makes the test's own folder the current one for this scope, so that the manifest is looked
    // for where there is none.
    const WorkingFolder empty(environment.folder.Path());
    TestApp app;
    app.InitApp();
    EXPECT_FALSE(app.LoadResourceDefinitions()) << "there is no manifest in this folder";
    EXPECT_TRUE(app.shuttingDown);
    const Lines errors = app.GetErrorMessages();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("resources.xml"), std::string::npos) << errors[0];
}

// Covers 100 to 149 both ways, so the point (120, 120) used below lies inside it. Its flag asks
// for the hand, cursor kind 1, while the mouse is over it.
class HandWidget : public Widget {
public:
    HandWidget()
    {
        SetBounds(100, 100, 50, 50);
        handCursor = true;
    }
    void OnMouseEnter() override { ++enters; }
    int enters = 0;
};

TEST_F(AppBaseTest, CursorFollowsKindCustomSwitchHoverAndVisibility)
{
    TestApp app;
    app.InitApp();
    HeadlessDriver driver(app);
    MemoryImage pointer(32, 16);
    pointer.SetFrameGrid(2);
    MemoryImage hand(16, 16);
    app.AssignCursorImage(0, &pointer, 3, 4);
    app.AssignCursorImage(1, &hand);
    app.AssignCursorImage(7, &hand); // no such cursor: ignored

    CursorState c = driver.GetCursor();
    EXPECT_FALSE(c.custom) << "image cursors are off until switched on";
    EXPECT_TRUE(c.visible);
    app.SetCustomCursorsEnabled(true);
    c = driver.GetCursor();
    EXPECT_TRUE(c.custom);
    EXPECT_EQ(c.image, &pointer);
    EXPECT_EQ(c.hotX, 3);
    EXPECT_EQ(c.hotY, 4);

    app.SetCursorKind(2); // dragging has no image: the system pointer stands in
    EXPECT_FALSE(driver.GetCursor().custom);
    app.SetCursorKind(0);

    // Lives on the stack and goes before the app does, so it has to be taken out of the widget
    // manager at the end of the test.
    HandWidget link;
    app.widgetManager->AddWidget(&link);
    app.WarpMouse(120, 120);
    EXPECT_EQ(link.enters, 0) << "the move comes with the next update";
    driver.Step(1);
    EXPECT_EQ(link.enters, 1);
    EXPECT_EQ(driver.GetPointer(), (Point{120, 120}));
    EXPECT_TRUE(app.mouseIn);
    c = driver.GetCursor();
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.image, &hand);
    EXPECT_EQ(driver.GetBackend()->GetCursor(), c) << "the frame hands the look to the backend";

    // The generation changes with the image even when the kind stays the same, so a holder of an
    // older state can tell that it is out of date.
    const unsigned generation = c.generation;
    app.ClearDisplayCursorImage(1);
    EXPECT_NE(driver.GetCursor().generation, generation);

    app.ShowSystemCursor(false);
    app.ShowSystemCursor(false);
    app.ShowSystemCursor(true);
    EXPECT_TRUE(driver.GetCursor().visible) << "no counter: the last call wins";
    app.ShowSystemCursor(false);
    EXPECT_FALSE(driver.GetCursor().visible);
    app.widgetManager->RemoveWidget(&link);
}

TEST_F(AppBaseTest, StepsDrawAndPresentFramesAndFinishClosesTheBackend)
{
    TestApp app;
    app.InitApp();
    HeadlessDriver driver(app);
    driver.Step(3);
    // With false the updates run without drawing, which is why 5 updates go with only 3 presented
    // frames.
    driver.Step(2, false);
    EXPECT_EQ(driver.GetUpdateCount(), 5);
    EXPECT_EQ(driver.GetBackend()->GetPresentedFrames(), 3);
    EXPECT_EQ(driver.Draw().GetPixel(10, 10), gColorBlack) << "nothing drawn over the cleared frame";
    driver.Finish();
    EXPECT_FALSE(driver.GetBackend()->IsOpen());
}

TEST_F(AppBaseTest, DocumentsAreRecordedWithoutAWindow)
{
    TestApp app;
    app.InitApp();
    HeadlessDriver driver(app);
    const WorkingFolder here(environment.folder.Path());
    // Counted first so that the test depends only on the entry it adds itself.
    const std::size_t before = driver.GetOpenedDocuments().size();
    EXPECT_TRUE(OpenDocument("help\\my help.htm"));
    const std::vector<std::string> opened = driver.GetOpenedDocuments();
    ASSERT_EQ(opened.size(), before + 1);
    // The relative path is completed from the current folder, its backslash becomes a slash and
    // the space becomes %20.
    EXPECT_EQ(opened.back(), "file://" + environment.folder.Path() + "/help/my%20help.htm");
}

TEST_F(AppBaseTest, ScreenModeAndThreeD)
{
    TestApp app;
    app.autoEnable3D = true;
    app.InitApp();
    EXPECT_TRUE(app.Is3DEnabled());
    EXPECT_TRUE(app.Is3DSupported());
    EXPECT_TRUE(app.IsWindowedModeAvailable());
    HeadlessDriver driver(app);
    EXPECT_TRUE(driver.IsWindowed());
    // The first argument chooses windowed mode, the second 3D; both are switched off together
    // here.
    app.SetScreenMode(false, false);
    EXPECT_FALSE(driver.IsWindowed());
    EXPECT_FALSE(driver.GetBackend()->GetDisplay().windowed);
    EXPECT_FALSE(app.Is3DEnabled());
}

// Reports its own destruction through the caller's flag, which must therefore outlive the widget.
class CountingWidget : public Widget {
public:
    explicit CountingWidget(bool& deletedFlag) : deleted(deletedFlag) {}
    ~CountingWidget() override { deleted = true; }
    bool& deleted;
};

TEST_F(AppBaseTest, DeleteWidgetLaterWaitsForTheEndOfTheUpdate)
{
    TestApp app;
    app.InitApp();
    bool deleted = false;
    auto* w = new CountingWidget(deleted);
    app.widgetManager->AddWidget(w);
    // The widget leaves the manager at once but is destroyed only after the next update, so code
    // still running inside it keeps a valid object. The app takes over the ownership, and the test
    // must not delete it.
    app.DeleteWidgetLater(w);
    EXPECT_FALSE(app.widgetManager->HasWidget(w));
    EXPECT_FALSE(deleted);
    HeadlessDriver(app).Step(1, false);
    EXPECT_TRUE(deleted);
}

TEST_F(AppBaseTest, F12SavesAScreenshotWithoutAWindowTooAndIsNoKeyOfTheGame)
{
    TestApp app;
    app.SetupUserDataFolder();
    ASSERT_NE(GetUserDataFolder().find(environment.folder.Path()), std::string::npos);
    app.InitApp();
    class KeyWidget : public Widget {
    public:
        void OnKeyDown(int key) override { keys.push_back(key); }
        // Releases are stored as negative numbers, so a stray F12 release would show up as clearly
        // as a press.
        void OnKeyUp(int key) override { keys.push_back(-key); }
        std::vector<int> keys;
    } target;
    app.widgetManager->AddWidget(&target);
    app.widgetManager->SetFocus(&target);
    HeadlessDriver driver(app);
    // Draws a frame first so that there is a picture to save.
    driver.Draw();
    driver.KeyDown(KEYCODE_F12);
    driver.KeyUp(KEYCODE_F12);
    driver.KeyDown(KEYCODE_RETURN);
    EXPECT_EQ(target.keys, (std::vector<int>{KEYCODE_RETURN}));
    app.widgetManager->RemoveWidget(&target);
    const std::string folder = GetUserDataFolder() + "screenshots";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int shots = 0;
    // Each file must have the right extension and also load as an image; counting them shows that
    // press and release together save just one.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        EXPECT_NE(ImageLib::LoadImage(entry.path().string()), nullptr);
        ++shots;
    }
    EXPECT_EQ(shots, 1);
}

} // namespace
} // namespace Sexy

namespace Sexy {
namespace {

TEST_F(AppBaseTest, SoundsAndLevelsGoThroughTheAudioSystem)
{
    TestApp app;
    app.InitApp();
    HeadlessDriver driver(app);
    ASSERT_TRUE(app.soundManager->LoadSound(3, WriteBeep(environment.folder)));
    app.PlaySound(3);
    app.PlaySound(99); // unknown: nothing
    // Taken as a list, so the unknown sound 99 would be noticed if it had started anything.
    EXPECT_EQ(driver.TakeStartedSounds(), std::vector<int>{3});
    app.SetEffectsLevel(0.5);
    app.SetMusicLevel(1.5);
    EXPECT_DOUBLE_EQ(app.soundManager->GetVolume(), 0.5);
    EXPECT_DOUBLE_EQ(app.musicInterface->GetVolume(), 1.0) << "levels are clamped to 0..1";
    EXPECT_TRUE(driver.ObserveSongs().empty());
    driver.Step(2, false);
    driver.Finish();
}

} // namespace
} // namespace Sexy
