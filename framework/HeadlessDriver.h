#pragma once

#include "framework/Backend.h"
#include "framework/Geometry.h"
#include "framework/MusicInterface.h"

#include <string>
#include <vector>

namespace Sexy {

class HeadlessBackend;
class MemoryImage;
class SexyAppBase;

// Drives an application step by step, for tests: the loop's pieces without the loop.
// Build it on the application after InitApp, with the headless backend.
class HeadlessDriver {
public:
    explicit HeadlessDriver(SexyAppBase& application);

    // What RunMainLoop does before its first update: starts the loading thread.
    void Start();
    // Waits (really) until LoadGameData has returned; false after timeoutMs.
    bool WaitForLoading(int timeoutMs = 10000);
    // Per update: an installed ManualClock advances 10 ms, UpdateSmooth(1.0), the update,
    // then with `draw` a frame.
    void Step(int updates = 1, bool draw = true);
    void Smooth(float fraction);
    const MemoryImage& Draw();
    bool SaveFrame(const std::string& path);
    // The tail of RunMainLoop: deferred deletions, joining the loading thread, Shutdown.
    void Finish();

    // Delivered at once, through the same dispatch as real events.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, int clickCount);
    void MouseUp(int x, int y, int clickCount);
    void Wheel(int delta);
    void KeyDown(int key);
    void KeyUp(int key);
    void Char(char32_t ch);
    void Text(const std::string& utf8);
    void FocusLost();
    void FocusGained();
    void MouseLeaveWindow();
    void CloseRequest();

    // Observers.
    std::vector<std::string> GetErrorMessages() const;
    // The ids of the sounds started since the last call.
    std::vector<int> TakeStartedSounds();
    std::vector<SongObservation> ObserveSongs() const;
    // The file:// URLs of the documents the game asked to open.
    std::vector<std::string> GetOpenedDocuments() const;
    CursorState GetCursor() const;
    // Where the pointer is, as the widgets last saw it.
    Point GetPointer() const;
    bool IsWindowed() const;
    bool IsQuitRequested() const;
    int GetUpdateCount() const;
    // The headless backend, for what a window would have shown.
    HeadlessBackend* GetBackend() const;

private:
    void Deliver(InputEvent event);

    SexyAppBase& app;
};

} // namespace Sexy
