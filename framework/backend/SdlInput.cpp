/*
 * Turns SDL events into the game's own input events, appended to the caller's vector in the order
 * they arise. Keys are looked up by the symbol the layout gives them and, failing that, by their
 * physical position; mouse buttons pass through a click count that also says which button it was.
 * Keys, buttons and window events without a counterpart add nothing. No state is kept between
 * calls, so one SDL event may be translated without regard to those before it.
 */
#include "framework/backend/SdlInput.h"

#include "framework/KeyCodes.h"
#include "framework/Utf8.h"

#include <string_view>
#include <utility>

namespace Sexy {

namespace {

// Searched from the top by key symbol. Several keys may share a code, so left and right Shift, or
// Return and keypad Enter, can't be told apart afterwards.
constexpr std::pair<SDL_Keycode, int> kKeys[] = {
    {SDLK_BACKSPACE, KEYCODE_BACK},
    {SDLK_TAB, KEYCODE_TAB},
    {SDLK_RETURN, KEYCODE_RETURN},
    {SDLK_KP_ENTER, KEYCODE_RETURN},
    {SDLK_LSHIFT, KEYCODE_SHIFT},
    {SDLK_RSHIFT, KEYCODE_SHIFT},
    {SDLK_LCTRL, KEYCODE_CONTROL},
    {SDLK_RCTRL, KEYCODE_CONTROL},
    {SDLK_LALT, KEYCODE_MENU},
    {SDLK_RALT, KEYCODE_MENU},
    {SDLK_PAUSE, KEYCODE_PAUSE},
    {SDLK_CAPSLOCK, KEYCODE_CAPITAL},
    {SDLK_ESCAPE, KEYCODE_ESCAPE},
    {SDLK_SPACE, KEYCODE_SPACE},
    {SDLK_PAGEUP, KEYCODE_PRIOR},
    {SDLK_PAGEDOWN, KEYCODE_NEXT},
    {SDLK_END, KEYCODE_END},
    {SDLK_HOME, KEYCODE_HOME},
    {SDLK_LEFT, KEYCODE_LEFT},
    {SDLK_UP, KEYCODE_UP},
    {SDLK_RIGHT, KEYCODE_RIGHT},
    {SDLK_DOWN, KEYCODE_DOWN},
    {SDLK_INSERT, KEYCODE_INSERT},
    {SDLK_DELETE, KEYCODE_DELETE},
    {SDLK_KP_0, KEYCODE_NUMPAD0},
    {SDLK_KP_1, KEYCODE_NUMPAD0 + 1},
    {SDLK_KP_2, KEYCODE_NUMPAD0 + 2},
    {SDLK_KP_3, KEYCODE_NUMPAD0 + 3},
    {SDLK_KP_4, KEYCODE_NUMPAD0 + 4},
    {SDLK_KP_5, KEYCODE_NUMPAD0 + 5},
    {SDLK_KP_6, KEYCODE_NUMPAD0 + 6},
    {SDLK_KP_7, KEYCODE_NUMPAD0 + 7},
    {SDLK_KP_8, KEYCODE_NUMPAD0 + 8},
    {SDLK_KP_9, KEYCODE_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, KEYCODE_MULTIPLY},
    {SDLK_KP_PLUS, KEYCODE_ADD},
    {SDLK_KP_MINUS, KEYCODE_SUBTRACT},
    {SDLK_KP_PERIOD, KEYCODE_DECIMAL},
    {SDLK_KP_DIVIDE, KEYCODE_DIVIDE},
    {SDLK_NUMLOCKCLEAR, KEYCODE_NUMLOCK},
    {SDLK_SCROLLLOCK, KEYCODE_SCROLL},
    {SDLK_SEMICOLON, KEYCODE_SEMICOLON},
    {SDLK_EQUALS, KEYCODE_EQUALS},
    {SDLK_COMMA, KEYCODE_COMMA},
    {SDLK_MINUS, KEYCODE_MINUS},
    {SDLK_PERIOD, KEYCODE_PERIOD},
    {SDLK_SLASH, KEYCODE_SLASH},
    {SDLK_BACKQUOTE, KEYCODE_BACKQUOTE},
    {SDLK_QUOTE, KEYCODE_QUOTE},
};

// Consulted only when the symbol is unknown. On a German layout the key that types ö sits at
// SDL_SCANCODE_SEMICOLON and so gives KEYCODE_SEMICOLON.
constexpr std::pair<SDL_Scancode, int> kUsPositions[] = {
    {SDL_SCANCODE_SEMICOLON, KEYCODE_SEMICOLON}, {SDL_SCANCODE_EQUALS, KEYCODE_EQUALS},
    {SDL_SCANCODE_COMMA, KEYCODE_COMMA},         {SDL_SCANCODE_MINUS, KEYCODE_MINUS},
    {SDL_SCANCODE_PERIOD, KEYCODE_PERIOD},       {SDL_SCANCODE_SLASH, KEYCODE_SLASH},
    {SDL_SCANCODE_GRAVE, KEYCODE_BACKQUOTE},     {SDL_SCANCODE_LEFTBRACKET, KEYCODE_LEFTBRACKET},
    {SDL_SCANCODE_BACKSLASH, KEYCODE_BACKSLASH}, {SDL_SCANCODE_RIGHTBRACKET, KEYCODE_RIGHTBRACKET},
    {SDL_SCANCODE_APOSTROPHE, KEYCODE_QUOTE},
};

// Sets the kind alone; the caller fills in the fields that this kind uses.
InputEvent Event(InputEvent::Kind kind)
{
    InputEvent e;
    e.kind = kind;
    return e;
}

} // namespace

int VirtualKeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode)
{
    // Symbols come before positions so that the letter on the key wins: on a French layout the key
    // at the US Q position types "a" and gives KEYCODE_A. The offset needs the letter codes to be
    // consecutive, as SDLK_c gives KEYCODE_A + 2.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return KEYCODE_A + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return KEYCODE_0 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return KEYCODE_F1 + (sym - SDLK_F1);
    if (sym == SDLK_LEFTBRACKET)
        return KEYCODE_LEFTBRACKET;
    if (sym == SDLK_RIGHTBRACKET)
        return KEYCODE_RIGHTBRACKET;
    if (sym == SDLK_BACKSLASH)
        return KEYCODE_BACKSLASH;
    for (const auto& [key, code] : kKeys) {
        if (key == sym)
            return code;
    }
    // A layout without Latin letters on these keys: fall back to where the key sits.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return KEYCODE_A + (scancode - SDL_SCANCODE_A);
    // SDL numbers these positions 1 to 9 and then 0, so zero needs its own test below.
    // SDL_SCANCODE_3 gives KEYCODE_0 + 1 + 2. This serves layouts where the digit row types other
    // symbols unshifted.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return KEYCODE_0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return KEYCODE_0;
    for (const auto& [position, code] : kUsPositions) {
        if (position == scancode)
            return code;
    }
    return KEYCODE_UNKNOWN;
}

int ClickCountFromSdl(Uint8 button, Uint8 clicks)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        // SDL goes on counting quick clicks, so a third or later one is also reported as a double.
        return clicks >= 2 ? kClickLeftDouble : kClickLeft;
    case SDL_BUTTON_RIGHT:
        return clicks >= 2 ? kClickRightDouble : kClickRight;
    case SDL_BUTTON_MIDDLE:
        return kClickMiddle;
    default:
        return 0;
    }
}

void TranslateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& out)
{
    using Kind = InputEvent::Kind;
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        InputEvent e = Event(Kind::MouseMove);
        e.x = event.motion.x;
        e.y = event.motion.y;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int clicks = ClickCountFromSdl(event.button.button, event.button.clicks);
        // Side buttons have no click count, so neither their press nor their release is passed on.
        if (clicks == 0)
            break;
        InputEvent e = Event(event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp);
        e.x = event.button.x;
        e.y = event.button.y;
        e.clickCount = clicks;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its values with the opposite sign; negating them gives one
        // direction for all devices, so a flipped -2 becomes 2.
        const int delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        // Purely horizontal scrolling has y = 0 and gives no event.
        if (delta == 0)
            break;
        InputEvent e = Event(Kind::MouseWheel);
        e.wheelDelta = delta;
        out.push_back(e);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int key = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        if (key == KEYCODE_UNKNOWN)
            break;
        InputEvent e = Event(event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
        e.key = key;
        // The key event goes in ahead of the character it may cause, so a reader sees KeyDown
        // before Char.
        out.push_back(e);
        // Text input gives nothing while Ctrl is held; the edit field wants these four.
        const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        // Alt is ruled out because AltGr can arrive as Ctrl+Alt, and typing a symbol with it must
        // not paste or undo. Releases are left out so that one press doesn't act twice.
        if (event.type == SDL_KEYDOWN && ctrl && !alt) {
            char32_t ch = 0;
            // Compares the translated key, not SDL's symbol, so the shortcuts also work on a
            // Cyrillic layout, where the key was found by position.
            if (key == KeyCodeForLetter('C'))
                ch = kCharCopy;
            else if (key == KeyCodeForLetter('X'))
                ch = kCharCut;
            else if (key == KeyCodeForLetter('V'))
                ch = kCharPaste;
            else if (key == KeyCodeForLetter('Z'))
                ch = kCharUndo;
            if (ch != 0) {
                InputEvent c = Event(Kind::Char);
                c.ch = ch;
                out.push_back(c);
            }
        }
        break;
    }
    case SDL_TEXTINPUT: {
        const std::string_view text(event.text.text);
        // The loop has no step of its own: NextCodePoint moves `pos` past the bytes it reads. A
        // two-byte "é" therefore gives one Char event, not two.
        for (std::size_t pos = 0; pos < text.size();) {
            InputEvent c = Event(Kind::Char);
            c.ch = NextCodePoint(text, pos);
            out.push_back(c);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back(Event(Kind::FocusLost));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(Event(Kind::FocusGained));
            break;
        case SDL_WINDOWEVENT_LEAVE:
            out.push_back(Event(Kind::MouseLeave));
            break;
        default:
            break;
        }
        break;
    case SDL_QUIT:
        out.push_back(Event(Kind::CloseRequest));
        break;
    default:
        break;
    }
}

} // namespace Sexy
