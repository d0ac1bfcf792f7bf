#pragma once

#include <string_view>

namespace Sexy {

class Graphics;

// A font the game measures text with and draws text through (Graphics::DrawString).
// Metrics are whole pixels.
class Font {
public:
    virtual ~Font() = default;

    // From the top of the line box to the baseline, padding included.
    virtual int GetAscender() const = 0;
    // The line box: ascender plus descent.
    virtual int GetHeight() const = 0;
    // From one baseline to the next.
    virtual int GetLineSpacing() const = 0;
    // Empty space at the top of the line box, counted in the ascender.
    virtual int GetExtraAscent() const { return 0; }

    // Sum of the advances of the UTF-8 text's characters (no kerning).
    virtual int MeasureString(std::string_view utf8) const = 0;
    // 0 when the font has no glyph for `c`.
    virtual int MeasureChar(char32_t c) const = 0;

    // One line of UTF-8 text, pen starting at x, baseline at y, in g's colour and blend mode.
    virtual void DrawString(Graphics& g, int x, int y, std::string_view utf8) const = 0;
};

} // namespace Sexy
