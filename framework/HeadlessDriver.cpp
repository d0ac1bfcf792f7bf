/*
 * Steps an application by hand: there is no loop here, so updates and frames run when the caller
 * asks for them. The usual order is Start, WaitForLoading, then any mix of input calls and Step,
 * with Finish last. Input calls build InputEvents and pass them through Deliver to the
 * application's dispatch, and the observers read back what came of them. The driver holds just a
 * reference, so the application must outlive it.
 */
#include "framework/HeadlessDriver.h"

#include "framework/AudioSystem.h"
#include "framework/Clock.h"
#include "framework/Document.h"
#include "framework/ImageLib.h"
#include "framework/SexyAppBase.h"
#include "framework/Utf8.h"
#include "framework/WidgetManager.h"
#include "framework/backend/HeadlessBackend.h"

namespace Sexy {

HeadlessDriver::HeadlessDriver(SexyAppBase& application) : app(application) {}

void HeadlessDriver::Start() { app.StartLoading(); }

bool HeadlessDriver::WaitForLoading(int timeoutMs)
{
    // The flag is tested before the timeout, so loading that has already finished gives true even
    // with a timeout of 0. `waited` counts 1 ms sleeps rather than measured time, so the real wait
    // can run longer than timeoutMs.
    for (int waited = 0; !app.loadingThreadDone; ++waited) {
        if (waited >= timeoutMs)
            return false;
        SleepMs(1);
    }
    return true;
}

void HeadlessDriver::Step(int updates, bool draw)
{
    for (int i = 0; i < updates; ++i) {
        // Any other clock is left alone, and then the updates take place at whatever time it
        // shows.
        if (auto* manual = dynamic_cast<ManualClock*>(&GetClock()))
            manual->Advance(10);
        // The smooth update comes before the full one, and both see the clock already advanced; a
        // frame drawn afterwards shows the state after both.
        app.RunSmoothUpdate(1.0f);
        app.RunUpdate();
        if (draw) {
            app.DrawFrame();
            app.PresentFrame();
        }
    }
}

void HeadlessDriver::Smooth(float fraction) { app.RunSmoothUpdate(fraction); }

// Renders the current state without moving the clock or running an update.
const MemoryImage& HeadlessDriver::Draw()
{
    app.DrawFrame();
    app.PresentFrame();
    return app.GetFrame();
}

// Writes the frame as it was last drawn; after a Step without drawing, call Draw first to save the
// new state.
bool HeadlessDriver::SaveFrame(const std::string& path) { return ImageLib::WritePNG(app.GetFrame(), path); }

void HeadlessDriver::Finish() { app.FinishMainLoop(); }

void HeadlessDriver::Deliver(InputEvent event) { app.Dispatch(event); }

void HeadlessDriver::MouseMove(int x, int y) { Deliver({.kind = InputEvent::Kind::MouseMove, .x = x, .y = y}); }

void HeadlessDriver::MouseDown(int x, int y, int clickCount)
{
    Deliver({.kind = InputEvent::Kind::MouseDown, .x = x, .y = y, .clickCount = clickCount});
}

void HeadlessDriver::MouseUp(int x, int y, int clickCount)
{
    Deliver({.kind = InputEvent::Kind::MouseUp, .x = x, .y = y, .clickCount = clickCount});
}

void HeadlessDriver::Wheel(int delta) { Deliver({.kind = InputEvent::Kind::MouseWheel, .wheelDelta = delta}); }

void HeadlessDriver::KeyDown(int key) { Deliver({.kind = InputEvent::Kind::KeyDown, .key = key}); }

void HeadlessDriver::KeyUp(int key) { Deliver({.kind = InputEvent::Kind::KeyUp, .key = key}); }

void HeadlessDriver::Char(char32_t ch) { Deliver({.kind = InputEvent::Kind::Char, .ch = ch}); }

void HeadlessDriver::Text(const std::string& utf8)
{
    // NextCodePoint moves `pos` past the bytes it reads, so a character of two UTF-8 bytes arrives
    // as one Char event.
    for (std::size_t pos = 0; pos < utf8.size();)
        Char(NextCodePoint(utf8, pos));
}

void HeadlessDriver::FocusLost() { Deliver(InputEvent{InputEvent::Kind::FocusLost}); }

void HeadlessDriver::FocusGained() { Deliver(InputEvent{InputEvent::Kind::FocusGained}); }

void HeadlessDriver::MouseLeaveWindow() { Deliver(InputEvent{InputEvent::Kind::MouseLeave}); }

void HeadlessDriver::CloseRequest() { Deliver(InputEvent{InputEvent::Kind::CloseRequest}); }

std::vector<std::string> HeadlessDriver::GetErrorMessages() const { return app.GetErrorMessages(); }

std::vector<int> HeadlessDriver::TakeStartedSounds() { return app.audio->TakeStartedSounds(); }

std::vector<SongObservation> HeadlessDriver::ObserveSongs() const { return app.audio->ObserveSongs(); }

std::vector<std::string> HeadlessDriver::GetOpenedDocuments() const { return GetRecordedDocuments(); }

CursorState HeadlessDriver::GetCursor() const { return app.GetCursorState(); }

Point HeadlessDriver::GetPointer() const { return Point{app.widgetManager->lastMouseX, app.widgetManager->lastMouseY}; }

bool HeadlessDriver::IsWindowed() const { return app.isWindowed; }

bool HeadlessDriver::IsQuitRequested() const { return app.quitRequested; }

int HeadlessDriver::GetUpdateCount() const { return app.updatesRun; }

// Null when the application runs on another kind of backend.
HeadlessBackend* HeadlessDriver::GetBackend() const { return dynamic_cast<HeadlessBackend*>(app.backend.get()); }

} // namespace Sexy
