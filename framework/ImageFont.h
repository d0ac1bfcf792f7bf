#pragma once

#include "framework/Color.h"
#include "framework/Font.h"

#include <memory>
#include <string>

namespace Sexy {

// A font read from a descriptor file (see framework/docs/fonts.md) and rendered with FreeType.
// Glyphs, with their outline and shadow, are rendered once and cached. Main thread only.
class ImageFont : public Font {
public:
    explicit ImageFont(const std::string& descriptorPath);
    ~ImageFont() override;
    ImageFont(const ImageFont&) = delete;
    ImageFont& operator=(const ImageFont&) = delete;

    // False when the descriptor, the face or the size cannot be used; such a font measures
    // and draws nothing.
    bool IsLoaded() const;

    int GetAscender() const override;
    int GetHeight() const override;
    int GetLineSpacing() const override;
    int GetExtraAscent() const override;
    int MeasureString(std::string_view utf8) const override;
    int MeasureChar(char32_t c) const override;
    void DrawString(Graphics& g, int x, int y, std::string_view utf8) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Sexy
