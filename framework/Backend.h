#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Sexy {

class Image;
class MemoryImage;

// One input event in logical screen pixels, already in the game's encodings: virtual-key
// numbers, click counts (1, 2, -1, -2, 3), characters as code points.
struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        MouseLeave,
        KeyDown,
        KeyUp,
        Char,
        FocusLost,
        FocusGained,
        CloseRequest,
    };

    Kind kind = Kind::MouseMove;
    int x = 0;
    int y = 0;
    int clickCount = 0;
    int wheelDelta = 0;
    int key = 0;
    char32_t ch = 0;
};

// What the pointer should look like.
struct CursorState {
    bool visible = true;
    // The image cursor of `kind`; else the system arrow, or its hand for kind 1.
    bool custom = false;
    int kind = 0;
    const Image* image = nullptr;
    int hotX = 0;
    int hotY = 0;
    // Changes whenever a cursor image is assigned or dropped, so that cached cursors are rebuilt.
    unsigned generation = 0;

    friend bool operator==(const CursorState&, const CursorState&) = default;
};

struct DisplaySettings {
    std::string title;
    int width = 800;
    int height = 600;
    bool windowed = true;
    bool vsync = true;
    // Window position; -1 centres.
    int x = -1;
    int y = -1;
    // Cel 0 becomes the window's icon; none keeps the system's.
    std::shared_ptr<const MemoryImage> icon;
};

// The window, its events and the presented frame. Every call comes from the main thread.
class Backend {
public:
    virtual ~Backend() = default;

    virtual bool IsHeadless() const = 0;
    virtual bool Open(const DisplaySettings& settings) = 0;
    virtual void Close() = 0;
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Shows the frame when it differs from the one on screen or the window needs drawing again;
    // true when it was shown.
    virtual bool Present(const MemoryImage& frame) = 0;
    // False when the display refused the mode; the window then keeps the one it had.
    virtual bool SetScreenMode(bool windowed) = 0;
    virtual void ApplyCursor(const CursorState& cursor) = 0;
    // The move comes back through PollEvents like a real one.
    virtual void WarpMouse(int x, int y) = 0;
    // Blocks until dismissed.
    virtual void ShowMessageBox(const std::string& title, const std::string& text) = 0;
    // False when there is no window.
    virtual bool GetWindowPosition(int& x, int& y) const = 0;
};

// The SDL window, or the headless backend when asked for, when SEXY_HEADLESS=1 or when SDL
// finds no display.
std::unique_ptr<Backend> CreateBackend(bool headless);

} // namespace Sexy
