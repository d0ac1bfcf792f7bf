#pragma once

#include "framework/MemoryImage.h"

#include <memory>
#include <string>

namespace Sexy::ImageLib {

// Decodes a PNG or JPEG picture, alpha from the file. Tries `path` as given, then with ".png",
// ".jpg" and ".jpeg" appended. Null when none exists or the file is broken. Safe on any thread.
std::unique_ptr<MemoryImage> LoadImage(const std::string& path);

// Writes the image as PNG (through a temporary file, then renamed); false on failure.
bool WritePNG(const MemoryImage& image, const std::string& path);

} // namespace Sexy::ImageLib
