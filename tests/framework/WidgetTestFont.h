#pragma once

#include "TempFolder.h"

#include "framework/ImageFont.h"

#include <memory>
#include <string>

// A DejaVu font at a given pixel size, from a descriptor written into a temporary folder.
inline std::unique_ptr<Sexy::ImageFont> MakeTestFont(const TempFolder& folder, int size = 14)
{
    const std::string path = folder.Write("font" + std::to_string(size) + ".txt",
                                          "face = DejaVu Sans\nsize = " + std::to_string(size) + "\n");
    return std::make_unique<Sexy::ImageFont>(path);
}
