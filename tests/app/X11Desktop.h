#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace Sexy {
class MemoryImage;
}

// What a user and a window manager do to a program's window on an X display, for tests that
// run the program in a real window. It announces itself as the display's window manager
// before the program starts and answers its full-screen requests as one does; the user's part
// (resizing, the close button, taking the focus away) happens when the test asks.
class X11Desktop {
public:
    using WindowId = unsigned long;

    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool viewable = false;

        friend bool operator==(const Geometry&, const Geometry&) = default;
    };

    explicit X11Desktop(const std::string& displayName);
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    bool IsConnected() const;
    int GetScreenWidth() const;
    int GetScreenHeight() const;

    // The top-level window that the process marked with its _NET_WM_PID; 0 while it has none.
    WindowId FindWindowOf(pid_t pid);
    // Zero sizes when the window is gone.
    Geometry GetGeometry(WindowId window);

    // The user's part.
    void Resize(WindowId window, int width, int height);
    void Focus(WindowId window);
    // Into a small window of the desktop's own in the screen's top right corner.
    void FocusElsewhere();
    // The pointer to a place in the window, or off every window of the program, to the
    // screen's bottom right corner.
    void MovePointer(WindowId window, int x, int y);
    void MovePointerAway();
    // A left click where the pointer is. Without the XTEST extension's library the press and
    // the release are sent to the window as the server would deliver them.
    void ClickPointer(WindowId window);
    // The title bar's close button: the window manager sends WM_DELETE_WINDOW.
    void PressCloseButton(WindowId window);
    // The window's pixels as the screen shows them; null when the window is gone.
    std::unique_ptr<Sexy::MemoryImage> Grab(WindowId window);

    // The window manager's part: answers every request made of it so far (full screen on and
    // off through _NET_WM_STATE) and returns once none waits.
    void ServeWindowManager();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
