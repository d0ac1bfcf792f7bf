#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sexy {

class Font;

// Greedy wrap at spaces within wrapWidth pixels; "\n" always breaks; a word wider than the
// line stands alone on its line.
std::vector<std::string> WrapTextLines(const Font& font, std::string_view text, int wrapWidth);

} // namespace Sexy
