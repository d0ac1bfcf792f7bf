#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Sexy {

enum class ImageFileKind { Png, Jpeg };

// The most pixels a picture may have: far above the game's largest, and bounded so that a file
// claiming a huge size is refused before its decoder asks for the memory.
inline constexpr int64_t kMaxImagePixels = 64LL * 1024 * 1024;
inline constexpr int kMaxImageSide = 16384;

// The kind and size a PNG or JPEG file states; false with the reason for any other file and
// for a size beyond the bounds above.
bool ReadImageHeader(std::string_view bytes, ImageFileKind& kind, int& width, int& height, std::string& error);

} // namespace Sexy
