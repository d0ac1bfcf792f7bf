#pragma once

#include "framework/Backend.h"

namespace Sexy {

// No window, no pointer: what a window would show is kept as state for tests.
class HeadlessBackend final : public Backend {
public:
    bool IsHeadless() const override { return true; }
    bool Open(const DisplaySettings& settings) override;
    void Close() override { open = false; }
    void PollEvents(std::vector<InputEvent>& out) override;
    bool Present(const MemoryImage& frame) override;
    bool SetScreenMode(bool windowed) override
    {
        display.windowed = windowed;
        return true;
    }
    void ApplyCursor(const CursorState& state) override { cursor = state; }
    void WarpMouse(int x, int y) override;
    void ShowMessageBox(const std::string& /*title*/, const std::string& /*text*/) override {}
    bool GetWindowPosition(int& /*x*/, int& /*y*/) const override { return false; }

    // Delivered with the next update's input, like a polled event.
    void QueueEvent(const InputEvent& event) { queued.push_back(event); }

    bool IsOpen() const { return open; }
    const DisplaySettings& GetDisplay() const { return display; }
    const CursorState& GetCursor() const { return cursor; }
    int GetPresentedFrames() const { return presentedFrames; }

private:
    DisplaySettings display;
    CursorState cursor;
    std::vector<InputEvent> queued;
    int presentedFrames = 0;
    bool open = false;
};

} // namespace Sexy
