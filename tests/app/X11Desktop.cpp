/*
 * Acts as both window manager and user on an X display, through a single Xlib connection. The
 * constructor connects and announces the window manager; the other methods use the connection
 * unchecked, so IsConnected must be true first. No thread runs here: full-screen requests wait in
 * the connection's queue until the test calls ServeWindowManager, which hands them to
 * SetFullScreen. The user's actions end with XSync, so the server has handled them on return,
 * though the program may not have reacted yet.
 */
#include "X11Desktop.h"

#include "framework/Color.h"
#include "framework/MemoryImage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <map>

namespace {

// A window that went away while the test looked at it is an answer, not a reason to end the
// test program, which Xlib's default handler would do.
int KeepGoing(Display*, XErrorEvent*) { return 0; }

// The channel's 8-bit value from a pixel of the visual's layout.
std::uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no lowest set bit: the shift would be as wide as the type, and the division
    // below would be by zero.
    if (mask == 0)
        return 0;
    // Moves the channel down to bit 0 and scales it to 0..255. With mask 0xF800, top is 31, so a
    // field of 16 gives 16 * 255 / 31 = 131 and a field of 31 gives 255.
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long top = mask >> std::countr_zero(mask);
    return static_cast<std::uint8_t>(value * 255 / top);
}

} // namespace

struct X11Desktop::Connection {
    Display* display = nullptr;
    Window root = 0;
    // Tells programs that a window manager runs (the _NET_SUPPORTING_WM_CHECK convention).
    Window wmCheck = 0;
    // Takes the focus when it is taken from the program.
    Window elsewhere = 0;
    Atom wmState = 0;
    Atom wmStateFullScreen = 0;
    Atom wmPid = 0;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    // Where each full-screen window stood before, to put it back there.
    std::map<Window, Geometry> beforeFullScreen;

    Atom Intern(const char* name) const { return XInternAtom(display, name, False); }

    void SetFullScreen(Window window, bool on)
    {
        // Presence in the map is the full-screen state. Handling a second "on" would overwrite the
        // saved place with the full-screen one, and an "off" without an "on" has nothing to
        // restore.
        if (on == beforeFullScreen.contains(window))
            return;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            return;
        if (on) {
            beforeFullScreen[window] = {attributes.x, attributes.y, attributes.width, attributes.height, true};
            XMoveResizeWindow(display, window, 0, 0, DisplayWidth(display, DefaultScreen(display)),
                              DisplayHeight(display, DefaultScreen(display)));
            // Xlib takes format 32 data as an array of longs, whatever their size, which is why an
            // Atom can be passed directly.
            XChangeProperty(display, window, wmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&wmStateFullScreen), 1);
        } else {
            const Geometry before = beforeFullScreen[window];
            beforeFullScreen.erase(window);
            XMoveResizeWindow(display, window, before.x, before.y, before.width, before.height);
            // Zero items leave the property in place but empty, which tells the program that no
            // state is set.
            XChangeProperty(display, window, wmState, XA_ATOM, 32, PropModeReplace, nullptr, 0);
        }
        XSync(display, False);
    }
};

X11Desktop::X11Desktop(const std::string& displayName) : connection(std::make_unique<Connection>())
{
    Connection& c = *connection;
    c.display = XOpenDisplay(displayName.c_str());
    if (c.display == nullptr)
        return;
    // The handler holds for the whole process. With it, a failed query shows up as a zero or null
    // result, which the methods here test for.
    XSetErrorHandler(KeepGoing);
    c.root = DefaultRootWindow(c.display);
    c.wmState = c.Intern("_NET_WM_STATE");
    c.wmStateFullScreen = c.Intern("_NET_WM_STATE_FULLSCREEN");
    c.wmPid = c.Intern("_NET_WM_PID");
    c.wmProtocols = c.Intern("WM_PROTOCOLS");
    c.wmDeleteWindow = c.Intern("WM_DELETE_WINDOW");

    XSetWindowAttributes unmanaged;
    unmanaged.override_redirect = True;
    // Never mapped and without any output; it exists only to carry the properties that identify
    // the window manager.
    c.wmCheck = XCreateWindow(c.display, c.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect,
                              &unmanaged);
    const Atom check = c.Intern("_NET_SUPPORTING_WM_CHECK");
    // The convention wants the property on the root and on the window it names, both with the same
    // id, so that a client can tell a live window manager from a stale entry.
    for (const Window on : {c.root, c.wmCheck})
        XChangeProperty(c.display, on, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&c.wmCheck), 1);
    const char name[] = "test desktop";
    XChangeProperty(c.display, c.wmCheck, c.Intern("_NET_WM_NAME"), c.Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name), sizeof name - 1);
    const Atom supported[] = {c.wmState, c.wmStateFullScreen};
    XChangeProperty(c.display, c.root, c.Intern("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    // Full-screen requests are client messages to the root window.
    XSelectInput(c.display, c.root, SubstructureNotifyMask);

    // On a screen 1280 wide this sits at x 1276. Unlike the check window it is mapped, because X
    // gives the focus only to a viewable window.
    c.elsewhere = XCreateWindow(c.display, c.root, GetScreenWidth() - 4, 0, 4, 4, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect, &unmanaged);
    XMapWindow(c.display, c.elsewhere);
    XSync(c.display, False);
}

X11Desktop::~X11Desktop()
{
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

bool X11Desktop::IsConnected() const { return connection->display != nullptr; }

int X11Desktop::GetScreenWidth() const { return DisplayWidth(connection->display, DefaultScreen(connection->display)); }

int X11Desktop::GetScreenHeight() const
{
    return DisplayHeight(connection->display, DefaultScreen(connection->display));
}

X11Desktop::WindowId X11Desktop::FindWindowOf(pid_t pid)
{
    Connection& c = *connection;
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(c.display, c.root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    // Looks only at direct children of the root, which is enough because this window manager does
    // not put program windows into frames of its own. The first match ends the search.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(c.display, children[i], c.wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data != nullptr) {
            // A missing property or one of another type fails these checks. Xlib delivers each
            // 32-bit item as an unsigned long, hence the cast.
            if (format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

X11Desktop::Geometry X11Desktop::GetGeometry(WindowId window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection->display, window, &attributes))
        return {};
    return {attributes.x, attributes.y, attributes.width, attributes.height, attributes.map_state == IsViewable};
}

void X11Desktop::Resize(WindowId window, int width, int height)
{
    XResizeWindow(connection->display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(connection->display, False);
}

void X11Desktop::Focus(WindowId window)
{
    // If the window later stops being viewable, the focus follows the pointer's root instead of
    // being lost.
    XSetInputFocus(connection->display, window, RevertToPointerRoot, CurrentTime);
    XSync(connection->display, False);
}

void X11Desktop::FocusElsewhere() { Focus(connection->elsewhere); }

void X11Desktop::MovePointer(WindowId window, int x, int y)
{
    // With no source window the move does not depend on where the pointer was; x and y count from
    // the window's top left corner.
    XWarpPointer(connection->display, None, window, 0, 0, 0, 0, x, y);
    XSync(connection->display, False);
}

void X11Desktop::MovePointerAway()
{
    XWarpPointer(connection->display, None, connection->root, 0, 0, 0, 0, GetScreenWidth() - 1, GetScreenHeight() - 1);
    XSync(connection->display, False);
}

void X11Desktop::ClickPointer(WindowId window)
{
    Display* const display = connection->display;
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int state = 0;
    // Yields the pointer's place relative to both window and root, since the events below carry
    // both.
    XQueryPointer(display, window, &rootReturn, &child, &rootX, &rootY, &x, &y, &state);
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent event = {};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = connection->root;
        event.xbutton.time = CurrentTime;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.x_root = rootX;
        event.xbutton.y_root = rootY;
        // The state describes the buttons just before the event: button 1 is not yet added for the
        // press, but counts as held for the release.
        event.xbutton.state = type == ButtonPress ? state : state | Button1Mask;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XSync(display, False);
}

void X11Desktop::PressCloseButton(WindowId window)
{
    const Connection& c = *connection;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = c.wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(c.wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the message to the client that created the window. Nothing is
    // closed here; the program decides how to answer.
    XSendEvent(c.display, window, False, NoEventMask, &event);
    XSync(c.display, False);
}

std::unique_ptr<Sexy::MemoryImage> X11Desktop::Grab(WindowId window)
{
    const Geometry geometry = GetGeometry(window);
    if (geometry.width <= 0 || geometry.height <= 0)
        return nullptr;
    // X refuses this for a window that is not viewable or reaches past the screen's edge; the
    // result is then null.
    XImage* pixels = XGetImage(connection->display, window, 0, 0, static_cast<unsigned>(geometry.width),
                               static_cast<unsigned>(geometry.height), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return nullptr;
    auto image = std::make_unique<Sexy::MemoryImage>(geometry.width, geometry.height);
    for (int y = 0; y < geometry.height; ++y) {
        for (int x = 0; x < geometry.width; ++x) {
            // The pixel's layout depends on the display's depth, so the image's own masks are used
            // to split it.
            const unsigned long pixel = XGetPixel(pixels, x, y);
            image->SetPixel(x, y,
                            Sexy::Color(Channel(pixel, pixels->red_mask), Channel(pixel, pixels->green_mask),
                                        Channel(pixel, pixels->blue_mask)));
        }
    }
    XDestroyImage(pixels);
    return image;
}

void X11Desktop::ServeWindowManager()
{
    Connection& c = *connection;
    // The round trip brings in the requests the server has already passed on, so the loop below
    // sees them.
    XSync(c.display, False);
    while (XPending(c.display) > 0) {
        XEvent event;
        XNextEvent(c.display, &event);
        // The root's event mask also delivers windows being created, moved or mapped; those are
        // dropped here.
        if (event.type != ClientMessage || event.xclient.message_type != c.wmState || event.xclient.format != 32)
            continue;
        const long action = event.xclient.data.l[0];
        const auto fullScreen = static_cast<long>(c.wmStateFullScreen);
        // One request may change two states at once, so full screen can stand in either slot.
        if (event.xclient.data.l[1] != fullScreen && event.xclient.data.l[2] != fullScreen)
            continue;
        // 0 removes the state, 1 adds it, 2 toggles it.
        const Window window = event.xclient.window;
        // A toggle for a window in the map gives false and restores it; for one not in the map it
        // gives true.
        const bool on = action == 1 || (action == 2 && !c.beforeFullScreen.contains(window));
        c.SetFullScreen(window, on);
    }
}
