/*
 * Runs the game: opens settings, window and sound, then drives 10 ms updates, drawing and a
 * loading thread until something asks to quit. InitApp must come before RunMainLoop, which does
 * not loop without it. An update gathers window and script events, dispatches them to the widget
 * manager or the app's hooks, then advances widgets and sound; drawing fills `frame`, which the
 * backend presents. ShutDownApp only sets flags; the loop sees them and FinishMainLoop closes
 * down. The loading thread reports back through loadingThreadDone and queued error texts, so
 * message boxes stay on the main thread.
 */
#include "framework/SexyAppBase.h"

#include "framework/AudioSystem.h"
#include "framework/Clock.h"
#include "framework/CommandLine.h"
#include "framework/FileUtil.h"
#include "framework/Graphics.h"
#include "framework/ImageLib.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "framework/Random.h"
#include "framework/ResourceManager.h"
#include "framework/Script.h"
#include "framework/SettingsStore.h"
#include "framework/SoundInstance.h"
#include "framework/UserDataFolder.h"
#include "framework/Utf8.h"
#include "framework/Widget.h"
#include "framework/WidgetManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <utility>

namespace Sexy {

SexyAppBase* gSexyAppBase = nullptr;

namespace {

constexpr uint32_t kUpdateMs = 10;
// With updates of 10 ms, one pass of the main loop catches up on at most 100 ms of lag.
constexpr int kMaxUpdatesPerFrame = 10;
// After this many unchanged frames in a row the screen is looked at every few updates only.
constexpr int kStillFramesBeforeSlowing = 3;
constexpr int kStillDrawInterval = 4;
// Far longer than whoever a script waits for needs, even on a loaded machine.
constexpr uint32_t kScriptWaitLimitMs = 60000;

bool HeadlessRequestedByEnvironment()
{
    const char* value = std::getenv("SEXY_HEADLESS");
    return value != nullptr && std::string(value) == "1";
}

} // namespace

SexyAppBase::SexyAppBase()
{
    gSexyAppBase = this;
    mainThread = std::this_thread::get_id();
    audio = std::make_unique<AudioSystem>();
    soundManager = audio->GetSoundManager();
    musicInterface = audio->GetMusicInterface();
    widgetManager = std::make_unique<WidgetManager>();
    resourceManager = std::make_unique<ResourceManager>(soundManager);
    scoreService = std::make_unique<UnavailableScoreService>();
    // Has no path yet, so it holds values in memory only until OpenSettings gives it one.
    settings = std::make_unique<SettingsStore>();

    const CommandLineOptions& options = GetCommandLineOptions();
    const uint32_t seed = options.seed ? *options.seed : GetTickCount();
    // One seed feeds both generators, so two runs given the same seed option start from the same
    // numbers.
    CrtSrand(seed);
    gMTRand.SRand(seed);
    debugKeysEnabled = options.debugKeys;
}

SexyAppBase::~SexyAppBase()
{
    // Shutdown normally ran at the end of RunMainLoop, where the game's overrides were still
    // there; from here only the framework's own part can run.
    shuttingDown = true;
    quitRequested = true;
    // Joined before any member goes: the thread may still be using them, and destroying a joinable
    // std::thread ends the program.
    if (loadingThread.joinable())
        loadingThread.join();
    if (!shutdownDone) {
        shutdownDone = true;
        // Passing false stores InProgress as 0, so the next run does not take this one for an
        // interrupted one.
        if (initialized)
            StoreFrameworkSettings(false);
        CloseDown();
    }
    widgetManager.reset();
    resourceManager.reset();
    if (gSexyAppBase == this)
        gSexyAppBase = nullptr;
}

// ---- Life cycle ----

void SexyAppBase::SetupUserDataFolder()
{
    Sexy::SetupUserDataFolder(companyName, productName, GetCommandLineOptions().userDir);
    OpenSettings();
}

void SexyAppBase::OpenSettings()
{
    const std::string path = GetSettingsFilePath(registryKey, GetCommandLineOptions().userDir);
    // InitApp calls this too; a file that SetupUserDataFolder has already opened is not read a
    // second time.
    if (path == settings->GetPath())
        return;
    // What a run killed while writing left behind; the file itself is whole.
    const std::size_t slash = path.find_last_of('/');
    RemoveStaleTemporaryFiles(slash == std::string::npos ? std::string() : path.substr(0, slash));
    settings->Open(path);
    // Told from InitApp, once the game's log is open.
    settingsProblemPending = !settings->GetLoadProblem().empty();
}

void SexyAppBase::InitApp()
{
    const CommandLineOptions& options = GetCommandLineOptions();
    OpenSettings();
    if (std::exchange(settingsProblemPending, false))
        ReportFileProblem(settings->GetLoadProblem());
    ReadSettings();
    // The options override the mode only in isWindowed. storedWindowed keeps the player's choice,
    // so starting once with an option does not change what is saved. When both are given,
    // fullscreen wins.
    if (options.windowed)
        isWindowed = true;
    if (options.fullscreen)
        isWindowed = false;
    debugKeysEnabled = debugKeysEnabled || options.debugKeys;
    threeDEnabled = autoEnable3D && Is3DRecommended() && !options.noThreeD;

    DisplaySettings display;
    display.title = title;
    display.width = width;
    display.height = height;
    display.windowed = isWindowed;
    display.vsync = waitForVSync;
    display.x = preferredX;
    display.y = preferredY;
    // Stands in for the icon a Windows program carries in its executable.
    display.icon = ImageLib::LoadImage("media/images/icon");
    backend = CreateBackend(options.headless || HeadlessRequestedByEnvironment());
    // The game goes on with a headless backend when no window opens; IsHeadless then also decides
    // how sound is opened and whether message boxes appear.
    if (!backend->Open(display)) {
        std::cerr << "Cannot open the window; running without one.\n";
        backend = CreateBackend(true);
        backend->Open(display);
    }
    frame = std::make_unique<MemoryImage>(width, height);

    audio->Open(backend->IsHeadless());
    soundManager->SetRecordStartedSounds(backend->IsHeadless());
    ApplySoundLevels();

    // Stays 1 in the file until Shutdown writes 0, so the next run's ReadSettings can tell that
    // this one was killed. It has to come after ReadSettings above, which would otherwise read
    // this run's own mark.
    StoreRegistryInt("InProgress", 1);
    initialized = true;
}

bool SexyAppBase::LoadResourceDefinitions()
{
    if (resourceManager->ParseResourcesFile("media/properties/resources.xml"))
        return true;
    ReportResourceFailure(true);
    return false;
}

void SexyAppBase::RunMainLoop()
{
    if (!initialized) {
        std::cerr << "RunMainLoop needs InitApp first.\n";
        // Only sets the flags: the loop is skipped, but FinishMainLoop still runs.
        ShutDownApp();
    }
    const std::optional<int>& limit = GetCommandLineOptions().updates;
    // A limit of 0 runs no update and loads nothing, yet FinishMainLoop still takes a requested
    // screenshot.
    if (limit && *limit == 0)
        ShutDownApp();
    if (!quitRequested) {
        StartLoading();
        ManualClock* const fixedClock = GetFixedClock();
        // A fixed-clock run must come out the same on any machine, so no update may depend on
        // how far the loading thread got: they wait until it is done.
        while (fixedClock != nullptr && !loadingThreadDone && !quitRequested)
            SleepMs(1);
        uint32_t lastUpdate = GetTickCount();
        // Milliseconds of the coming update already handed out as smooth fractions.
        uint32_t smoothedMs = 0;
        int stillFrames = 0;
        int updatesSinceDraw = 0;
        while (!quitRequested) {
            // Moves time by exactly one update per pass, so no lag can build up however slow the
            // machine is.
            if (fixedClock != nullptr)
                fixedClock->Advance(kUpdateMs);
            const uint32_t now = GetTickCount();
            // Unsigned subtraction stays right when the tick count wraps: from 4294967290 to 5 is
            // 11 ms.
            uint32_t elapsed = now - lastUpdate;
            bool smoothed = false;
            int updates = 0;
            while (elapsed >= kUpdateMs && updates < kMaxUpdatesPerFrame && !quitRequested) {
                // The fractions leading up to an update add up to 1. Say a pass at 4 ms handed out
                // 0.4 below. When 13 ms have passed, the missing 0.6 is given here, the update
                // runs, and the 3 ms left over give 0.3 towards the next one.
                if (!smoothUpdates)
                    RunSmoothUpdate(1.0f);
                else if (smoothedMs < kUpdateMs)
                    RunSmoothUpdate(static_cast<float>(kUpdateMs - smoothedMs) / kUpdateMs);
                smoothedMs = 0;
                smoothed = true;
                RunUpdate();
                // Moves on by whole updates, not to `now`, so the remainder still counts in the
                // next pass.
                lastUpdate += kUpdateMs;
                elapsed -= kUpdateMs;
                ++updates;
            }
            if (quitRequested)
                break;
            // After a stall of 250 ms, ten updates cover 100 ms and the other 150 are forgotten.
            if (elapsed >= kUpdateMs) {
                // Too far behind: drop the lag rather than run a burst of updates.
                lastUpdate = now;
                elapsed = 0;
                smoothedMs = 0;
            }
            if (smoothUpdates && elapsed > smoothedMs) {
                RunSmoothUpdate(static_cast<float>(elapsed - smoothedMs) / kUpdateMs);
                smoothedMs = elapsed;
                smoothed = true;
            }
            updatesSinceDraw += updates;
            // A screen that stood still is drawn again only every few updates, or at once after
            // input, so that an idle window costs next to nothing.
            const bool due =
                stillFrames < kStillFramesBeforeSlowing || updatesSinceDraw >= kStillDrawInterval || inputSinceDraw;
            bool shown = false;
            if (smoothed && due) {
                DrawFrame();
                updatesSinceDraw = 0;
                inputSinceDraw = false;
                shown = PresentFrame();
                // A frame that Present reports as not shown counts as still. Three in a row slow
                // the drawing down, and the first one shown brings back the full rate.
                stillFrames = shown ? 0 : stillFrames + 1;
            }
            if (!smoothed) {
                SleepMs(1);
            } else if (!shown && fixedClock == nullptr) {
                // Nothing waited for the display: wait for the next update instead of drawing
                // the same picture again at once.
                const uint32_t sinceUpdate = GetTickCount() - lastUpdate;
                if (sinceUpdate < kUpdateMs)
                    SleepMs(static_cast<int>(kUpdateMs - sinceUpdate));
            }
        }
    }
    FinishMainLoop();
}

void SexyAppBase::StartLoading()
{
    // The thread is started once only; assigning over a joinable std::thread would end the
    // program.
    if (loadingStarted || quitRequested)
        return;
    loadingStarted = true;
    loadingThread = std::thread([this] { RunLoadingThread(); });
}

void SexyAppBase::RunLoadingThread()
{
    try {
        LoadGameData();
    } catch (const std::exception& e) {
        // Nothing may escape a thread; treat it as the load failure it is.
        loadFailed = true;
        ShowErrorMessage(e.what());
        ShutDownApp();
    } catch (...) {
        loadFailed = true;
        ShowErrorMessage("Loading failed.");
        ShutDownApp();
    }
    // Set last, and after a failure as well, since RunUpdate joins the thread on it and a
    // fixed-clock run waits for it before its first update.
    loadingThreadDone = true;
}

// Runs one step of the game in a fixed order. A script's wait holds the update before its input,
// and window events are queued ahead of the script's. Shots come after the widgets have advanced
// but before the update limit can end the run, so a shot in the last update is still saved.
void SexyAppBase::RunUpdate()
{
    ++updatesRun;
    ShowQueuedErrors();
    HoldForScript(updatesRun);
    backend->PollEvents(pendingEvents);
    QueueScriptInput(updatesRun);
    // Events leave the queue before they are handled, so one queued while a handler runs would
    // wait for the next update and not disturb the loop below.
    std::vector<InputEvent> events;
    events.swap(pendingEvents);
    inputSinceDraw = inputSinceDraw || !events.empty();
    for (const InputEvent& event : events)
        Dispatch(event);

    // Done once and on the main thread. The thread is past its work when the flag is set, so the
    // join is short, and OnLoadingDone runs with no loader beside it.
    if (loadingStarted && !loadingDoneHandled && loadingThreadDone) {
        loadingDoneHandled = true;
        loadingThread.join();
        if (!shuttingDown)
            OnLoadingDone();
    }
    widgetManager->UpdateFrame();
    audio->StepFixedUpdate();
    widgetManager->FlushDeletions();

    SaveScriptShots(updatesRun);
    const std::optional<int>& limit = GetCommandLineOptions().updates;
    if (limit && updatesRun >= *limit)
        ShutDownApp();
}

void SexyAppBase::RunSmoothUpdate(float fraction) { widgetManager->UpdateSmoothFrame(fraction); }

void SexyAppBase::DrawFrame()
{
    // The same image serves every frame, so what the last one left has to go first.
    frame->Clear(gColorBlack);
    Graphics screen(*frame);
    screen.Set3DEnabled(threeDEnabled);
    widgetManager->DrawScreen(screen);
}

bool SexyAppBase::PresentFrame()
{
    backend->ApplyCursor(GetCursorState());
    return backend->Present(*frame);
}

// The order matters. The screenshot needs the dialogs still in place. The loading thread is joined
// before the queued errors are shown, so that its own are among them, and before Shutdown closes
// the backend that shows them. shuttingDown is raised ahead of the join, so loading code that
// looks at it can stop early.
void SexyAppBase::FinishMainLoop()
{
    const std::string& screenshot = GetCommandLineOptions().screenshotPath;
    if (!screenshot.empty() && frame != nullptr) {
        // Draws afresh, as the loop may have skipped drawing for the last updates or not run at
        // all.
        DrawFrame();
        if (!ImageLib::WritePNG(*frame, screenshot)) {
            std::cerr << "Cannot write the screenshot " << screenshot << ": " << std::strerror(errno) << "\n";
            outputWriteFailed = true;
        }
    }
    RemoveAllDialogs();
    widgetManager->FlushDeletions();
    shuttingDown = true;
    if (loadingThread.joinable())
        loadingThread.join();
    ShowQueuedErrors();
    Shutdown();
}

// Raises the flags and returns, so it can be called in the middle of an update or, as
// RunLoadingThread does, from the other thread. The closing itself happens once the main loop has
// seen them.
void SexyAppBase::ShutDownApp()
{
    shuttingDown = true;
    quitRequested = true;
}

void SexyAppBase::Shutdown()
{
    // The destructor shares this flag, so closing happens once, whichever of the two comes first.
    if (shutdownDone)
        return;
    shutdownDone = true;
    if (initialized) {
        // The framework's WriteSettings stores InProgress as 1, and the 0 follows as the last
        // write, so a run cut off while saving still counts as interrupted.
        WriteSettings();
        StoreRegistryInt("InProgress", 0);
    }
    CloseDown();
}

void SexyAppBase::CloseDown()
{
    if (musicInterface != nullptr)
        musicInterface->StopAllSongs();
    if (soundManager != nullptr)
        soundManager->StopAllInstances();
    audio->Close();
    if (backend != nullptr)
        backend->Close();
}

double SexyAppBase::GetLoadingProgress() const
{
    // Read once, so the check and the division use the same number even if another thread changes
    // it. 30 loaded of 120 give 0.25; a count past the total is held at 1.
    const int total = totalResourceCount;
    if (total <= 0)
        return 0.0;
    return std::clamp(static_cast<double>(loadedResourceCount) / total, 0.0, 1.0);
}

// ---- Input ----

void SexyAppBase::QueueScriptInput(int update)
{
    const Script* script = GetCommandLineScript();
    if (script == nullptr)
        return;
    const auto& commands = script->GetCommands();
    using Kind = ScriptCommand::Kind;
    // Starts at nextScriptCommand without moving it, because SaveScriptShots walks the same
    // commands later in this update and moves it then. Stopping at the first later update relies
    // on the commands being sorted.
    for (std::size_t i = nextScriptCommand; i < commands.size() && commands[i].update <= update; ++i) {
        const ScriptCommand& c = commands[i];
        if (c.update < update)
            continue;
        const int clicks = c.rightButton ? kClickRight : kClickLeft;
        auto add = [this](InputEvent::Kind kind, const ScriptCommand& cmd, int clickCount) {
            InputEvent e;
            e.kind = kind;
            e.x = cmd.x;
            e.y = cmd.y;
            e.clickCount = clickCount;
            e.key = cmd.key;
            pendingEvents.push_back(e);
        };
        // A real pointer is over the place it presses: the game reads clicks where the mouse last moved.
        if (c.kind == Kind::Down || c.kind == Kind::Up || c.kind == Kind::Click)
            add(InputEvent::Kind::MouseMove, c, 0);
        switch (c.kind) {
        case Kind::Move:
            add(InputEvent::Kind::MouseMove, c, 0);
            break;
        case Kind::Down:
            add(InputEvent::Kind::MouseDown, c, clicks);
            break;
        case Kind::Up:
            add(InputEvent::Kind::MouseUp, c, clicks);
            break;
        case Kind::Click:
            // Press and release arrive in the same update, so no widget update runs between them;
            // a script that needs one uses `down` and `up` in separate updates.
            add(InputEvent::Kind::MouseDown, c, clicks);
            add(InputEvent::Kind::MouseUp, c, clicks);
            break;
        case Kind::Key:
            add(InputEvent::Kind::KeyDown, c, 0);
            add(InputEvent::Kind::KeyUp, c, 0);
            break;
        case Kind::Text:
            // Sends one event per code point, not per byte; NextCodePoint moves pos on, which is
            // what ends the loop.
            for (std::size_t pos = 0; pos < c.argument.size();) {
                InputEvent e;
                e.kind = InputEvent::Kind::Char;
                e.ch = NextCodePoint(c.argument, pos);
                pendingEvents.push_back(e);
            }
            break;
        case Kind::Quit:
            // Goes the same way as a request to close the window, so OnCloseRequest decides what
            // happens.
            add(InputEvent::Kind::CloseRequest, c, 0);
            break;
        // Neither is input: HoldForScript has already dealt with the waits, and SaveScriptShots
        // takes the shots after the update.
        case Kind::Shot:
        case Kind::Wait:
            break;
        }
    }
}

// Works through this update's waits one after another. Each shows the current picture, writes its
// marker file and blocks until the file is gone. A marker that cannot be written, or one still
// there after 60 seconds, sets scriptFailed and ends the run.
void SexyAppBase::HoldForScript(int update)
{
    const Script* script = GetCommandLineScript();
    if (script == nullptr)
        return;
    const auto& commands = script->GetCommands();
    for (std::size_t i = nextScriptCommand; i < commands.size() && commands[i].update <= update && !quitRequested;
         ++i) {
        const ScriptCommand& c = commands[i];
        if (c.update < update || c.kind != ScriptCommand::Kind::Wait)
            continue;
        // Whoever acts on the window sees the game as it stands.
        DrawFrame();
        PresentFrame();
        if (!WriteFileAtomically(c.argument, "update " + std::to_string(update) + "\n")) {
            std::cerr << "Cannot write the script's wait marker " << c.argument << ": " << std::strerror(errno) << "\n";
            scriptFailed = true;
            ShutDownApp();
            return;
        }
        // A clock of its own, because the fixed clock moves only in the main loop: measured by
        // that one, the limit would never be reached in here.
        const MonotonicClock wallClock;
        const uint32_t start = wallClock.GetTickCount();
        // The window stays alive for whoever acts on it: its events are taken in, and held
        // for this update.
        while (PathExists(c.argument)) {
            if (wallClock.GetTickCount() - start >= kScriptWaitLimitMs) {
                std::cerr << "The script waited " << kScriptWaitLimitMs / 1000 << " s at update " << update << " for "
                          << c.argument << " to be removed; giving up.\n";
                // Leaves no marker behind that could be taken for a wait still going on.
                DeleteFile(c.argument);
                scriptFailed = true;
                ShutDownApp();
                return;
            }
            // Adds to pendingEvents, which RunUpdate dispatches later in this same update; the
            // widgets get nothing while the wait lasts.
            backend->PollEvents(pendingEvents);
            SleepMs(2);
        }
    }
}

void SexyAppBase::SaveScriptShots(int update)
{
    const Script* script = GetCommandLineScript();
    if (script == nullptr)
        return;
    const auto& commands = script->GetCommands();
    // Several shots in one update share a single drawing.
    bool drawn = false;
    while (nextScriptCommand < commands.size() && commands[nextScriptCommand].update <= update) {
        // Moves past commands of every kind, not just shots, since this update is over; otherwise
        // each later update would walk over them again.
        const ScriptCommand& c = commands[nextScriptCommand++];
        if (c.kind != ScriptCommand::Kind::Shot)
            continue;
        if (!drawn) {
            DrawFrame();
            drawn = true;
        }
        if (!ImageLib::WritePNG(*frame, c.argument)) {
            std::cerr << "Cannot write the script's shot " << c.argument << ": " << std::strerror(errno) << "\n";
            outputWriteFailed = true;
        }
    }
}

void SexyAppBase::Dispatch(const InputEvent& event)
{
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::MouseMove:
        widgetManager->MouseMove(event.x, event.y);
        break;
    case Kind::MouseDown:
        widgetManager->MouseDown(event.x, event.y, event.clickCount);
        break;
    case Kind::MouseUp:
        widgetManager->MouseUp(event.x, event.y, event.clickCount);
        break;
    case Kind::MouseWheel:
        widgetManager->MouseWheel(event.wheelDelta);
        break;
    case Kind::MouseLeave:
        widgetManager->MouseLeave();
        break;
    case Kind::KeyDown:
        // F12 is kept for the framework. Its release is swallowed below as well, so widgets do not
        // see a key come up that never went down.
        if (event.key == KEYCODE_F12) {
            SaveScreenshot();
            break;
        }
        widgetManager->KeyDown(event.key);
        break;
    case Kind::KeyUp:
        if (event.key == KEYCODE_F12)
            break;
        widgetManager->KeyUp(event.key);
        break;
    case Kind::Char:
        widgetManager->KeyChar(event.ch);
        break;
    case Kind::FocusLost:
        OnFocusLost();
        break;
    case Kind::FocusGained:
        OnFocusRegained();
        break;
    case Kind::CloseRequest:
        OnCloseRequest();
        break;
    }
    mouseIn = widgetManager->mouseIn;
    // Done after each event rather than once at the end, so the next event no longer meets a
    // widget that this one asked to delete.
    widgetManager->FlushDeletions();
}

void SexyAppBase::SaveScreenshot()
{
    const std::string folder = GetUserDataFolder() + "screenshots/";
    CreateFolderPath(folder);
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", std::localtime(&now));
    std::string path = folder + "screenshot_" + stamp + ".png";
    // A second screenshot within the same second gets _2, the next _3, instead of overwriting the
    // first.
    for (int n = 2; PathExists(path); ++n)
        path = folder + "screenshot_" + stamp + "_" + std::to_string(n) + ".png";
    if (ImageLib::WritePNG(*frame, path))
        std::cerr << "Screenshot saved to " << path << "\n";
    else
        std::cerr << "Cannot write the screenshot " << path << "\n";
}

// ---- Hooks ----

void SexyAppBase::OnFocusLost()
{
    if (muteOnFocusLoss) {
        // A flag apart from `muted`, so losing the focus does not change the player's own setting
        // or what is saved for it.
        focusMuted = true;
        ApplySoundLevels();
        musicInterface->PauseAllSongs();
    }
    // A game that was already paused stays paused when the focus returns; OnFocusRegained lifts
    // only a pause set here.
    wasPausedOnFocusLoss = IsGamePaused();
    if (!wasPausedOnFocusLoss)
        SetGamePaused(true);
}

void SexyAppBase::OnFocusRegained()
{
    if (focusMuted) {
        focusMuted = false;
        ApplySoundLevels();
        musicInterface->ResumeAllSongs();
    }
    if (!wasPausedOnFocusLoss)
        SetGamePaused(false);
}

void SexyAppBase::OnCloseRequest() { RequestQuit(); }

// A failed fetch leaves its target alone, so a missing or malformed entry keeps the value the
// field already had. The levels are clamped because the file may hold any number.
void SexyAppBase::ReadSettings()
{
    double d = 0.0;
    int i = 0;
    if (FetchRegistryDouble("MusicVolume", d))
        musicLevel = std::clamp(d, 0.0, 1.0);
    if (FetchRegistryDouble("SfxVolume", d))
        effectsLevel = std::clamp(d, 0.0, 1.0);
    if (FetchRegistryInt("Muted", i))
        muted = i != 0;
    // 0 stands for windowed and any other number for fullscreen; StoreFrameworkSettings writes it
    // the same way round.
    if (FetchRegistryInt("ScreenMode", i))
        isWindowed = storedWindowed = i == 0;
    if (FetchRegistryInt("PreferredX", i))
        preferredX = i;
    if (FetchRegistryInt("PreferredY", i))
        preferredY = i;
    if (FetchRegistryInt("CustomCursors", i))
        customCursorsEnabled = i != 0;
    if (FetchRegistryInt("WaitForVSync", i))
        waitForVSync = i != 0;
    // Help starts as on, and the setter is called even when nothing is stored, so a first run
    // switches it on explicitly. Tooltips work the same way.
    int help = 1;
    FetchRegistryInt("Help", help);
    SetShowHelp(help != 0);
    int tooltips = 1;
    FetchRegistryInt("Tooltip", tooltips);
    SetShowTooltips(tooltips != 0);
    if (FetchRegistryInt("InProgress", i))
        lastRunInterrupted = i != 0;
}

void SexyAppBase::WriteSettings()
{
    // Passing true keeps InProgress at 1, so writing the settings in the middle of a run does not
    // mark it as ended; Shutdown clears it afterwards.
    StoreFrameworkSettings(true);
    StoreRegistryInt("Help", GetShowHelp() ? 1 : 0);
    StoreRegistryInt("Tooltip", GetShowTooltips() ? 1 : 0);
}

void SexyAppBase::StoreFrameworkSettings(bool inProgress)
{
    // Asked only in windowed mode, so a fullscreen run keeps the last known place of the window.
    if (backend != nullptr && isWindowed) {
        int wx = 0;
        int wy = 0;
        if (backend->GetWindowPosition(wx, wy)) {
            preferredX = wx;
            preferredY = wy;
        }
    }
    StoreRegistryDouble("MusicVolume", musicLevel);
    StoreRegistryDouble("SfxVolume", effectsLevel);
    StoreRegistryInt("Muted", muted ? 1 : 0);
    StoreRegistryInt("ScreenMode", storedWindowed ? 0 : 1);
    StoreRegistryInt("PreferredX", preferredX);
    StoreRegistryInt("PreferredY", preferredY);
    StoreRegistryInt("CustomCursors", customCursorsEnabled ? 1 : 0);
    StoreRegistryInt("InProgress", inProgress ? 1 : 0);
    StoreRegistryInt("WaitForVSync", waitForVSync ? 1 : 0);
}

// One number carries both ids: button 1 of dialog 2000 arrives as 2001, so dialog ids need gaps
// wide enough that the sums do not meet.
void SexyAppBase::OnDialogButtonActivated(int dialogId, int buttonId) { OnButtonActivated(dialogId + buttonId); }

// ---- Widgets and errors ----

void SexyAppBase::DeleteWidgetLater(Widget* widget) { widgetManager->DeleteLater(widget); }

bool SexyAppBase::IsMainThread() const { return std::this_thread::get_id() == mainThread; }

// Can be called from the loading thread: the text is then queued, and ShowQueuedErrors brings up
// its box from the main thread.
void SexyAppBase::ShowErrorMessage(const std::string& text)
{
    std::cerr << text << std::endl;
    // Before the window exists we cannot know whether there will be one: keep the box for later.
    const bool showNow = IsMainThread() && backend != nullptr;
    {
        const std::lock_guard lock(errorMutex);
        errorMessages.push_back(text);
        if (!showNow)
            queuedErrorBoxes.push_back(text);
    }
    // Shown outside the lock: a box can stay open for long, and the loading thread would be stuck
    // in a report of its own meanwhile.
    if (showNow && !backend->IsHeadless())
        backend->ShowMessageBox(title, text);
}

void SexyAppBase::ShowQueuedErrors()
{
    std::vector<std::string> boxes;
    {
        const std::lock_guard lock(errorMutex);
        boxes.swap(queuedErrorBoxes);
    }
    // Without a window the queued boxes are dropped; ShowErrorMessage has already printed their
    // text and added it to errorMessages.
    if (backend == nullptr || backend->IsHeadless())
        return;
    for (const std::string& text : boxes)
        backend->ShowMessageBox(title, text);
}

void SexyAppBase::ReportResourceFailure(bool shutdown)
{
    const std::string text = resourceManager->GetErrorText();
    ShowErrorMessage(text.empty() ? std::string("A resource failed to load.") : text);
    if (shutdown)
        ShutDownApp();
}

void SexyAppBase::ReportFileProblem(const std::string& text)
{
    LogFileProblem(text);
    ShowErrorMessage(text);
}

void SexyAppBase::ReportWriteFailure(const std::string& text)
{
    LogFileProblem(text);
    // exchange returns the old value, so only the first failure of the run gets a box, while each
    // one is logged.
    if (!writeFailureShown.exchange(true))
        ShowErrorMessage(text + "\nWhat the game saves from now on may be lost.");
}

std::vector<std::string> SexyAppBase::GetErrorMessages() const
{
    // Hands out a copy made under the lock, as another thread may add to the list while the caller
    // reads.
    const std::lock_guard lock(errorMutex);
    return errorMessages;
}

const MemoryImage& SexyAppBase::GetFrame() const { return *frame; }

// ---- Display and cursor ----

void SexyAppBase::SetScreenMode(bool windowed, bool use3D, bool force)
{
    // Changes at once, while the window flags wait for the backend: when it cannot switch,
    // isWindowed and storedWindowed keep their values. The backend is asked only when the mode
    // differs or `force` is set.
    threeDEnabled = use3D;
    if (backend != nullptr && (windowed != isWindowed || force) && !backend->SetScreenMode(windowed))
        return;
    isWindowed = windowed;
    storedWindowed = windowed;
}

void SexyAppBase::AssignCursorImage(int index, Image* image, int hotX, int hotY)
{
    if (index < 0 || index >= static_cast<int>(cursorSlots.size()))
        return;
    cursorSlots[index] = CursorSlot{image, hotX, hotY};
    // GetCursorState passes this number on, so a new assignment can be noticed even when the image
    // pointer is the same.
    ++cursorGeneration;
}

void SexyAppBase::SetCustomCursorsEnabled(bool enabled) { customCursorsEnabled = enabled; }

void SexyAppBase::SetCursorKind(int kind)
{
    // Keeps the kind a valid index, since GetCursorState uses it on cursorSlots without a check.
    cursorKind = std::clamp(kind, 0, static_cast<int>(cursorSlots.size()) - 1);
}

void SexyAppBase::ClearDisplayCursorImage(int index)
{
    if (index >= 0 && index < static_cast<int>(cursorSlots.size()))
        ++cursorGeneration;
}

void SexyAppBase::ShowSystemCursor(bool show) { systemCursorShown = show; }

void SexyAppBase::WarpMouse(int x, int y)
{
    if (backend != nullptr)
        backend->WarpMouse(x, y);
}

CursorState SexyAppBase::GetCursorState() const
{
    CursorState state;
    state.visible = systemCursorShown;
    // A widget that wants the hand overrides the chosen kind without changing it, so the earlier
    // cursor returns by itself.
    state.kind = widgetManager->WantsHandCursor() ? 1 : cursorKind;
    const CursorSlot& slot = cursorSlots[state.kind];
    state.custom = customCursorsEnabled && slot.image != nullptr;
    if (state.custom) {
        state.image = slot.image;
        state.hotX = slot.hotX;
        state.hotY = slot.hotY;
    }
    state.generation = cursorGeneration;
    return state;
}

// ---- Sound ----

void SexyAppBase::PlaySound(int soundId) { soundManager->PlaySound(soundId); }

void SexyAppBase::SetMusicLevel(double level)
{
    musicLevel = std::clamp(level, 0.0, 1.0);
    ApplySoundLevels();
}

void SexyAppBase::SetEffectsLevel(double level)
{
    effectsLevel = std::clamp(level, 0.0, 1.0);
    ApplySoundLevels();
}

// Losing the focus mutes only the effects here, as OnFocusLost pauses the music instead. When
// muted, the music is set to level 0 while musicLevel keeps the player's value, so unmuting can
// restore it.
void SexyAppBase::ApplySoundLevels()
{
    soundManager->SetVolume(effectsLevel);
    soundManager->SetMuted(muted || focusMuted);
    musicInterface->SetVolume(muted ? 0.0 : musicLevel);
}

// ---- Settings and files ----

bool SexyAppBase::FetchRegistryText(const std::string& name, std::string& out)
{
    return settings->FetchText(name, out);
}

bool SexyAppBase::FetchRegistryInt(const std::string& name, int& out) { return settings->FetchInt(name, out); }

bool SexyAppBase::FetchRegistryDouble(const std::string& name, double& out) { return settings->FetchDouble(name, out); }

void SexyAppBase::StoreRegistryText(const std::string& name, const std::string& value)
{
    // The result can be ignored: the first failed write leaves its reason in the store, and the
    // next call picks it up and reports it.
    settings->StoreText(name, value);
    ReportSettingsWriteFailure();
}

void SexyAppBase::StoreRegistryInt(const std::string& name, int value)
{
    settings->StoreInt(name, value);
    ReportSettingsWriteFailure();
}

void SexyAppBase::StoreRegistryDouble(const std::string& name, double value)
{
    settings->StoreDouble(name, value);
    ReportSettingsWriteFailure();
}

void SexyAppBase::ReportSettingsWriteFailure()
{
    if (const std::string failure = settings->TakeWriteFailure(); !failure.empty())
        ReportWriteFailure(failure);
}

// The Sexy:: is needed here and in the wrappers below: without it the name would find the member
// itself, which would then call itself without end.
bool SexyAppBase::CanOpenFile(const std::string& path) const { return Sexy::CanOpenFile(path); }

bool SexyAppBase::ReadFileToBuffer(const std::string& path, Buffer& buffer) const
{
    return Sexy::ReadFileToBuffer(path, buffer);
}

bool SexyAppBase::SaveBufferToPath(const Buffer& buffer, const std::string& path) const
{
    return Sexy::SaveBufferToPath(buffer, path);
}

bool SexyAppBase::DeleteFile(const std::string& path) const { return Sexy::DeleteFile(path); }

std::unique_ptr<MemoryImage> SexyAppBase::LoadImageFile(const std::string& path, bool /*commitBits*/) const
{
    return ImageLib::LoadImage(path);
}

void SexyAppBase::SetScoreService(std::unique_ptr<IScoreService> service)
{
    // Null brings back the unavailable service, so scoreService is not left empty.
    scoreService = service != nullptr ? std::move(service) : std::make_unique<UnavailableScoreService>();
}

} // namespace Sexy
