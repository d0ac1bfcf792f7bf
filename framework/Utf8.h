#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Sexy {

// Decodes the code point starting at `pos` and moves `pos` past it. Malformed bytes read as
// U+FFFD, one byte at a time.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);

// Whole-text conversions; malformed input reads as U+FFFD as above.
std::u32string ToUtf32(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);

} // namespace Sexy
