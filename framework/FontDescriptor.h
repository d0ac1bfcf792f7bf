#pragma once

#include "framework/Color.h"

#include <optional>
#include <string>

namespace Sexy {

// The settings a font descriptor file holds (format: framework/docs/fonts.md).
struct FontDescriptor {
    std::string face; // fontconfig pattern
    std::string file; // font file, already joined to the descriptor's folder; wins over `face`
    int size = 0;
    bool bold = false;
    int outline = 0;
    Color outlineColor = gColorBlack;
    int shadowX = 0;
    int shadowY = 0;
    Color shadowColor = gColorBlack;
    int lineSpacing = 0;
    int ascentPadding = 0;
};

// Reads and checks a descriptor; on any fault writes the reason to stderr and gives nothing.
std::optional<FontDescriptor> ReadFontDescriptor(const std::string& path);

} // namespace Sexy
