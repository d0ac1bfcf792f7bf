/*
 * Keeps one composed picture and redraws it only when its size, the background key, the plate list
 * or the pixels of a plate image differ from the last build; the returned reference holds until
 * such a rebuild replaces the picture.
 */
#include "battlefield/PlatedBackground.h"

#include "framework/Graphics.h"

#include <algorithm>

namespace Sexy {

const MemoryImage& PlatedBackground::Get(int width, int height, std::uint64_t backgroundKey,
                                         const std::vector<Plate>& plates,
                                         const std::function<void(Graphics&)>& drawBackground)
{
    std::vector<std::uint64_t> contents;
    contents.reserve(plates.size());
    // Plates compare by image pointer and position only, so the content ids are what reveal an
    // image repainted in place.
    for (const Plate& plate : plates)
        contents.push_back(plate.image != nullptr ? plate.image->GetContentId() : 0);
    if (picture != nullptr && picture->GetWidth() == width && picture->GetHeight() == height &&
        madeFor == backgroundKey && madeWith == plates && madeWithContents == contents)
        return *picture;

    picture = std::make_unique<MemoryImage>(width, height);
    picture->Clear(gColorBlack);
    Graphics g(*picture);
    drawBackground(g);
    for (const Plate& plate : plates)
        g.DrawImage(plate.image, plate.x, plate.y);
    // Begun black, the picture is opaque, so a frame copies it instead of blending it.
    picture->CheckOpaque();
    madeFor = backgroundKey;
    madeWith = plates;
    madeWithContents = std::move(contents);
    return *picture;
}

} // namespace Sexy
