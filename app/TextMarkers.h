#pragma once

#include <string>

namespace Sexy {

// The text with its first `marker` ("[LEVEL]", "[USER]", "[X]", "[N]") replaced by `value`; a
// text without the marker comes back unchanged.
inline std::string ReplaceFirstMarker(std::string text, const std::string& marker, const std::string& value)
{
    const std::string::size_type at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
    return text;
}

} // namespace Sexy
