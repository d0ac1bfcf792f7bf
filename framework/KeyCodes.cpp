/*
 * Turns key names from scripts into virtual-key numbers. KeyCodeFromName tries the computed forms
 * first: a single letter or digit, then F1 to F12, then Numpad0 to Numpad9. A name that has none
 * of these shapes is looked up in a table. Letter case is ignored throughout.
 */
#include "framework/KeyCodes.h"

#include <array>
#include <cctype>
#include <utility>

namespace Sexy {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for negative values, which a signed char holds for
    // bytes above 127.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Several names may share a code, as Esc and Escape do. The entry count is part of the type and
// must grow with the list.
constexpr std::array<std::pair<std::string_view, int>, 35> kNamedKeys{{
    {"Backspace", KEYCODE_BACK},
    {"Tab", KEYCODE_TAB},
    {"Enter", KEYCODE_RETURN},
    {"Return", KEYCODE_RETURN},
    {"Shift", KEYCODE_SHIFT},
    {"Ctrl", KEYCODE_CONTROL},
    {"Control", KEYCODE_CONTROL},
    {"Alt", KEYCODE_MENU},
    {"Pause", KEYCODE_PAUSE},
    {"CapsLock", KEYCODE_CAPITAL},
    {"Esc", KEYCODE_ESCAPE},
    {"Escape", KEYCODE_ESCAPE},
    {"Space", KEYCODE_SPACE},
    {"PageUp", KEYCODE_PRIOR},
    {"PageDown", KEYCODE_NEXT},
    {"End", KEYCODE_END},
    {"Home", KEYCODE_HOME},
    {"Left", KEYCODE_LEFT},
    {"Up", KEYCODE_UP},
    {"Right", KEYCODE_RIGHT},
    {"Down", KEYCODE_DOWN},
    {"Insert", KEYCODE_INSERT},
    {"Delete", KEYCODE_DELETE},
    {"Del", KEYCODE_DELETE},
    {"Semicolon", KEYCODE_SEMICOLON},
    {"Equals", KEYCODE_EQUALS},
    {"Comma", KEYCODE_COMMA},
    {"Minus", KEYCODE_MINUS},
    {"Period", KEYCODE_PERIOD},
    {"Slash", KEYCODE_SLASH},
    {"Backquote", KEYCODE_BACKQUOTE},
    {"LeftBracket", KEYCODE_LEFTBRACKET},
    {"Backslash", KEYCODE_BACKSLASH},
    {"RightBracket", KEYCODE_RIGHTBRACKET},
    {"Quote", KEYCODE_QUOTE},
}};

} // namespace

int KeyCodeFromName(std::string_view name)
{
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isdigit(c))
            return KeyCodeForDigit(c - '0');
        // KeyCodeForLetter counts from 'A', so 'c' is raised to 'C' first and gives 65 + 2 = 67.
        if (std::isalpha(c))
            return KeyCodeForLetter(static_cast<char>(std::toupper(c)));
    }
    // No table name of this length starts with F, so failing here hides none. "F12" builds n as 1,
    // then 12, and gives 123; "F13" is out of range.
    if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (const char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return KEYCODE_UNKNOWN;
            n = n * 10 + (c - '0');
        }
        return n >= 1 && n <= 12 ? KeyCodeForFunctionKey(n) : KEYCODE_UNKNOWN;
    }
    // The length test comes first, as it makes name[6] valid. "Numpad7" gives 96 + 7 = 103.
    if (name.size() == 7 && EqualsIgnoringCase(name.substr(0, 6), "Numpad") &&
        std::isdigit(static_cast<unsigned char>(name[6])))
        return KEYCODE_NUMPAD0 + (name[6] - '0');
    for (const auto& [keyName, code] : kNamedKeys) {
        if (EqualsIgnoringCase(name, keyName))
            return code;
    }
    return KEYCODE_UNKNOWN;
}

} // namespace Sexy
