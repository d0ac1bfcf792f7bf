/*
 * Converts text between UTF-8 and UTF-32 one code point at a time. ToUtf32 loops over
 * NextCodePoint, which moves the position itself, and ToUtf8 loops over AppendUtf8. Both
 * directions write U+FFFD in place of what Unicode does not allow, so callers get no failure to
 * handle.
 */
#include "framework/Utf8.h"

namespace Sexy {

// Needs pos < s.size(), as the lead byte is read without a check. Every path moves pos by at least
// one, which is what ends the loop in ToUtf32.
char32_t NextCodePoint(std::string_view s, std::size_t& pos)
{
    constexpr char32_t replacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        return replacement;
    }
    // Only the lead byte is skipped here, so the bytes after it are read again on their own: a
    // text ending in E2 82 gives two U+FFFD.
    if (pos + length > s.size()) {
        ++pos;
        return replacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return replacement;
        }
        // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by length, this turns down overlong forms: C0 80 decodes to 0, below the 0x80 that
    // needs two bytes.
    constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return replacement;
    }
    pos += length;
    return cp;
}

std::u32string ToUtf32(std::string_view utf8)
{
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();)
        out.push_back(NextCodePoint(utf8, pos));
    return out;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string ToUtf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

} // namespace Sexy
