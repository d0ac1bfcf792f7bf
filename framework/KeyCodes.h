#pragma once

#include <string_view>

namespace Sexy {

// Key codes are Windows virtual-key numbers, the numbering the game's handlers compare against.
enum KeyCode : int {
    KEYCODE_UNKNOWN = 0,
    KEYCODE_BACK = 8,
    KEYCODE_TAB = 9,
    KEYCODE_RETURN = 13,
    KEYCODE_SHIFT = 16,
    KEYCODE_CONTROL = 17,
    KEYCODE_MENU = 18, // Alt
    KEYCODE_PAUSE = 19,
    KEYCODE_CAPITAL = 20,
    KEYCODE_ESCAPE = 27,
    KEYCODE_SPACE = 32,
    KEYCODE_PRIOR = 33, // Page Up
    KEYCODE_NEXT = 34,  // Page Down
    KEYCODE_END = 35,
    KEYCODE_HOME = 36,
    KEYCODE_LEFT = 37,
    KEYCODE_UP = 38,
    KEYCODE_RIGHT = 39,
    KEYCODE_DOWN = 40,
    KEYCODE_INSERT = 45,
    KEYCODE_DELETE = 46,
    KEYCODE_0 = 48, // digits run 48..57
    KEYCODE_A = 65, // letters run 65..90
    KEYCODE_Z = 90,
    KEYCODE_NUMPAD0 = 96, // keypad digits run 96..105
    KEYCODE_MULTIPLY = 106,
    KEYCODE_ADD = 107,
    KEYCODE_SUBTRACT = 109,
    KEYCODE_DECIMAL = 110,
    KEYCODE_DIVIDE = 111,
    KEYCODE_F1 = 112, // F1..F12 run 112..123
    KEYCODE_F12 = 123,
    KEYCODE_NUMLOCK = 144,
    KEYCODE_SCROLL = 145,
    KEYCODE_SEMICOLON = 186,
    KEYCODE_EQUALS = 187,
    KEYCODE_COMMA = 188,
    KEYCODE_MINUS = 189,
    KEYCODE_PERIOD = 190,
    KEYCODE_SLASH = 191,
    KEYCODE_BACKQUOTE = 192,
    KEYCODE_LEFTBRACKET = 219,
    KEYCODE_BACKSLASH = 220,
    KEYCODE_RIGHTBRACKET = 221,
    KEYCODE_QUOTE = 222,
};

constexpr int KeyCodeForDigit(int digit) { return KEYCODE_0 + digit; }
constexpr int KeyCodeForLetter(char upperLetter) { return KEYCODE_A + (upperLetter - 'A'); }
constexpr int KeyCodeForFunctionKey(int n) { return KEYCODE_F1 + (n - 1); }

// Names as scripts write them ("Enter", "Esc", "Space", "Left", "A", "7", "F1", ...), any
// letter case; KEYCODE_UNKNOWN for a name we do not know.
int KeyCodeFromName(std::string_view name);

// Characters delivered through OnKeyChar for the clipboard shortcuts.
inline constexpr char32_t kCharCopy = 3;   // Ctrl+C
inline constexpr char32_t kCharPaste = 22; // Ctrl+V
inline constexpr char32_t kCharCut = 24;   // Ctrl+X
inline constexpr char32_t kCharUndo = 26;  // Ctrl+Z

// Mouse click counts as handlers receive them; a release carries its press's count.
inline constexpr int kClickLeft = 1;
inline constexpr int kClickLeftDouble = 2;
inline constexpr int kClickRight = -1;
inline constexpr int kClickRightDouble = -2;
inline constexpr int kClickMiddle = 3;

} // namespace Sexy
