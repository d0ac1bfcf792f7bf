#pragma once

#include <cstddef>
#include <string_view>

namespace Sexy {

// Decodes the code point starting at `pos` and moves `pos` past it. Malformed bytes read as
// U+FFFD, one byte at a time.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);

} // namespace Sexy
