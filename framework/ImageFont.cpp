#include "framework/ImageFont.h"

namespace Sexy {

struct ImageFont::Impl {};

ImageFont::ImageFont(const std::string&) {}
ImageFont::~ImageFont() = default;
bool ImageFont::IsLoaded() const { return false; }
int ImageFont::GetAscender() const { return 0; }
int ImageFont::GetHeight() const { return 0; }
int ImageFont::GetLineSpacing() const { return 0; }
int ImageFont::GetExtraAscent() const { return 0; }
int ImageFont::MeasureString(std::string_view) const { return 0; }
int ImageFont::MeasureChar(char32_t) const { return 0; }
void ImageFont::DrawString(Graphics&, int, int, std::string_view) const {}

} // namespace Sexy
