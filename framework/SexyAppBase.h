#pragma once

#include "framework/Backend.h"
#include "framework/ButtonListener.h"
#include "framework/DialogListener.h"
#include "framework/MusicInterface.h"
#include "framework/ResourceManager.h"
#include "framework/ScoreService.h"
#include "framework/SoundManager.h"
#include "framework/WidgetManager.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Sexy {

class AudioSystem;
class Dialog;
class Buffer;
class HeadlessDriver;
class Image;
class MemoryImage;
class SettingsStore;
class Widget;

// The application base: window, main loop, loading thread, settings, cursors, sound and the
// widget manager. The game's application object derives from it; there is one instance.
class SexyAppBase : public ButtonListener, public DialogListener {
public:
    SexyAppBase();
    ~SexyAppBase() override;

    SexyAppBase(const SexyAppBase&) = delete;
    SexyAppBase& operator=(const SexyAppBase&) = delete;

    // ---- Life cycle and loading ----

    // The user-data folder from the current company and product names.
    void SetupUserDataFolder();
    // Applies the command line, reads the settings, opens the window (or the headless frame)
    // and the audio, and marks the run as in progress.
    virtual void InitApp();
    // Parses "media/properties/resources.xml"; on failure reports it and shuts down.
    bool LoadResourceDefinitions();
    // Starts the loading thread and runs fixed updates and frames until a quit is asked for,
    // then closes down (deferred deletions, joining the loading thread, Shutdown).
    void RunMainLoop();
    // Runs once on the loading thread.
    virtual void LoadGameData() {}
    // Runs once on the main thread, in the first update after LoadGameData returned.
    virtual void OnLoadingDone() {}
    // Only asks the loop to end after the current update or frame; safe from any thread.
    void ShutDownApp();
    // Writes the settings, clears "InProgress", closes sound and window. Runs once.
    void Shutdown();
    // loaded / total, clamped to 0..1; 0 while the total is 0.
    double GetLoadingProgress() const;

    // ---- Hooks the game implements ----

    virtual void RequestQuit() = 0;
    virtual void SetGamePaused(bool paused) = 0;
    virtual bool IsGamePaused() = 0;
    virtual bool GetShowHelp() = 0;
    virtual void SetShowHelp(bool show) = 0;
    virtual bool GetShowTooltips() = 0;
    virtual void SetShowTooltips(bool show) = 0;

    virtual void OnFocusLost();
    virtual void OnFocusRegained();
    virtual void OnCloseRequest();

    virtual void ReadSettings();
    virtual void WriteSettings();

    void OnDialogButtonActivated(int dialogId, int buttonId) override;

    // ---- Dialogs ----

    // The factory behind ShowDialog; the game makes its own dialogs look its way.
    virtual Dialog* CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode);
    Dialog* ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                       const std::string& footer, int buttonMode);
    // An open dialog of that id is removed first (the same one again: nothing); the dialog goes
    // on top of every widget and takes the focus. The application owns it from here.
    void OpenDialog(int id, Dialog* dialog);
    Dialog* FindDialog(int id) const;
    // Absent: nothing. The dialog is deleted after the current update or dispatch; a focus
    // it held (or its widgets held) passes to the topmost remaining dialog, else back to the
    // widget that had it when the dialog opened.
    void RemoveDialog(Dialog* dialog);
    void RemoveDialogById(int id);
    int CountOpenDialogs() const { return static_cast<int>(openDialogs.size()); }

    // ---- Widgets and errors ----

    // Takes the widget out of the manager and deletes it after the current update or dispatch.
    void DeleteWidgetLater(Widget* widget);
    // An error box (blocking on the main thread, queued from others), always also on stderr.
    void ShowErrorMessage(const std::string& text);
    // The resource manager's error text in an error box; with shutdown also ShutDownApp.
    void ReportResourceFailure(bool shutdown);
    // A user file (settings, profiles, scores) that is there but cannot be used: logged
    // (LogFileProblem) and shown.
    void ReportFileProblem(const std::string& text);
    // A user file that cannot be written, with the reason: logged each time; the first of a
    // run is also shown, so that the player learns where the game cannot save.
    void ReportWriteFailure(const std::string& text);
    // The game's log; the base keeps none.
    virtual void LogFileProblem(const std::string& /*text*/) {}

    // ---- Display, cursor and pointer ----

    bool Is3DSupported() const { return true; }
    bool Is3DRecommended() const { return true; }
    bool IsWindowedModeAvailable() const { return true; }
    bool Is3DEnabled() const { return threeDEnabled; }
    void SetScreenMode(bool windowed, bool use3D, bool force = false);

    // index 0 pointer, 1 hand, 2 dragging, 3 text; the cursor is made from cel 0.
    void AssignCursorImage(int index, Image* image, int hotX = 0, int hotY = 0);
    void SetCustomCursorsEnabled(bool enabled);
    void SetCursorKind(int kind);
    void ClearDisplayCursorImage(int index);
    // Shows or hides the pointer whatever its look; the last call wins.
    void ShowSystemCursor(bool show);
    // The move is delivered like a real one.
    void WarpMouse(int x, int y);
    // What the pointer shows now (the hovered widget may ask for the hand).
    CursorState GetCursorState() const;

    // ---- Sound, settings, files ----

    void PlaySound(int soundId);
    void SetMusicLevel(double level);
    double GetMusicLevel() const { return musicLevel; }
    void SetEffectsLevel(double level);
    double GetEffectsLevel() const { return effectsLevel; }

    // Absent: false, out unchanged. Thread-safe.
    bool FetchRegistryText(const std::string& name, std::string& out);
    bool FetchRegistryInt(const std::string& name, int& out);
    bool FetchRegistryDouble(const std::string& name, double& out);
    void StoreRegistryText(const std::string& name, const std::string& value);
    void StoreRegistryInt(const std::string& name, int value);
    void StoreRegistryDouble(const std::string& name, double value);

    bool CanOpenFile(const std::string& path) const;
    bool ReadFileToBuffer(const std::string& path, Buffer& buffer) const;
    bool SaveBufferToPath(const Buffer& buffer, const std::string& path) const;
    bool DeleteFile(const std::string& path) const;
    // Null when missing or broken; safe on the loading thread. commitBits is ignored.
    std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path, bool commitBits = false) const;

    void SetScoreService(std::unique_ptr<IScoreService> service);

    // Every error text shown so far, in order (for tests and the headless driver).
    std::vector<std::string> GetErrorMessages() const;
    // The frame the widgets are drawn into.
    const MemoryImage& GetFrame() const;

    // ---- Members ----

    std::unique_ptr<WidgetManager> widgetManager;
    std::unique_ptr<ResourceManager> resourceManager;
    SoundManager* soundManager = nullptr;
    MusicInterface* musicInterface = nullptr;
    std::unique_ptr<IScoreService> scoreService;

    std::string companyName;
    std::string productName;
    std::string title;
    std::string registryKey;
    std::string productVersion;
    int width = 800;
    int height = 600;
    bool smoothUpdates = false;
    bool autoEnable3D = false;
    // Kept for the game's sake; full screen is always letterboxed and centred.
    bool fillWidenedWindow = false;
    bool debugKeysEnabled = false;
    bool allowExtendedChars = true;

    std::atomic<bool> shuttingDown{false};
    std::atomic<bool> loadFailed{false};
    // A picture the command line asked for (--screenshot, a script's shot) could not be written.
    bool outputWriteFailed = false;
    // A script's wait could not be held (its marker unwritable) or was never released.
    bool scriptFailed = false;
    // What makes the program's exit code 1.
    bool RunFailed() const { return loadFailed || outputWriteFailed || scriptFailed; }
    std::atomic<int> totalResourceCount{0};
    std::atomic<int> loadedResourceCount{0};

    bool isWindowed = true;
    bool mouseIn = false;
    bool muteOnFocusLoss = true;
    bool wasPausedOnFocusLoss = false;
    bool muted = false;
    bool waitForVSync = true;
    // The stored "InProgress" was set: the last run did not shut down cleanly.
    bool lastRunInterrupted = false;

private:
    friend class HeadlessDriver;

    struct CursorSlot {
        const Image* image = nullptr;
        int hotX = 0;
        int hotY = 0;
    };

    // The pieces of RunMainLoop, also driven one by one by the headless driver.
    void StartLoading();
    void RunLoadingThread();
    void RunUpdate();
    void RunSmoothUpdate(float fraction);
    void DrawFrame();
    // False when the frame equals the one on screen and was not shown again.
    bool PresentFrame();
    void FinishMainLoop();
    void QueueScriptInput(int update);
    // The script's waits for this update, each until its marker is gone.
    void HoldForScript(int update);
    void SaveScriptShots(int update);
    void Dispatch(const InputEvent& event);
    void ShowQueuedErrors();
    void RemoveAllDialogs();
    bool IsManaged(const Widget* widget) const;
    void SaveScreenshot();
    void ApplySoundLevels();
    void OpenSettings();
    void ReportSettingsWriteFailure();
    // The framework's own values, in their stored order.
    void StoreFrameworkSettings(bool inProgress);
    void CloseDown();
    bool IsMainThread() const;

    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<MemoryImage> frame;

    std::thread::id mainThread;
    std::thread loadingThread;
    std::atomic<bool> loadingThreadDone{false};
    bool loadingStarted = false;
    bool settingsProblemPending = false;
    bool inputSinceDraw = false;
    bool loadingDoneHandled = false;

    std::atomic<bool> quitRequested{false};
    bool shutdownDone = false;
    bool initialized = false;
    bool threeDEnabled = false;
    bool focusMuted = false;
    int updatesRun = 0;
    // The mode the settings keep: the command line's choice holds for one run only, and a mode
    // the display refused is never stored.
    bool storedWindowed = true;
    int preferredX = -1;
    int preferredY = -1;

    std::vector<InputEvent> pendingEvents;

    struct OpenDialogEntry {
        int id;
        Dialog* dialog;
        // Where the focus goes back to when the dialog closes with it.
        Widget* focusBefore;
    };
    std::vector<OpenDialogEntry> openDialogs;
    std::size_t nextScriptCommand = 0;

    std::atomic<bool> writeFailureShown{false};
    mutable std::mutex errorMutex;
    std::vector<std::string> errorMessages;
    std::vector<std::string> queuedErrorBoxes;

    std::array<CursorSlot, 4> cursorSlots{};
    bool customCursorsEnabled = false;
    int cursorKind = 0;
    bool systemCursorShown = true;
    unsigned cursorGeneration = 0;

    double musicLevel = 0.85;
    double effectsLevel = 0.85;
};

// The one application object, set by its constructor.
extern SexyAppBase* gSexyAppBase;

} // namespace Sexy
