#pragma once

#include "framework/Image.h"

namespace Sexy {

// Sizes of a picture that may be missing: a missing one measures 0 (one frame column), so the
// layout stays usable and nothing is drawn.
inline int WidthOf(const Image* image) { return image != nullptr ? image->GetWidth() : 0; }
inline int HeightOf(const Image* image) { return image != nullptr ? image->GetHeight() : 0; }
inline int FrameWidthOf(const Image* image) { return image != nullptr ? image->GetFrameWidth() : 0; }
inline int FrameColumnsOf(const Image* image) { return image != nullptr ? image->numCols : 1; }

} // namespace Sexy
