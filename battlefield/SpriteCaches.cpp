#include "battlefield/SpriteCaches.h"

#include "framework/Graphics.h"
#include "framework/Transform2D.h"

#include <cmath>

namespace Sexy {

const MemoryImage* ShadowCache::Get(const Image* shade, float width, float height, bool smooth)
{
    if (shade == nullptr || shade->GetWidth() <= 0 || shade->GetHeight() <= 0 || width <= 0 || height <= 0)
        return nullptr;
    if (shade != source) {
        entries.clear();
        source = shade;
    }
    const int width100 = static_cast<int>(std::lround(width * 100));
    const int height100 = static_cast<int>(std::lround(height * 100));
    for (const Entry& entry : entries)
        if (entry.width100 == width100 && entry.height100 == height100 && entry.smooth == smooth)
            return entry.image.get();

    // Two pixels of room for the filter's fringe.
    const int w = static_cast<int>(std::ceil(width)) + 2;
    const int h = static_cast<int>(std::ceil(height)) + 2;
    auto image = std::make_unique<MemoryImage>(w, h);
    Graphics g(*image);
    g.Set3DEnabled(smooth);
    Transform2D scale;
    scale.Scale(width / static_cast<float>(shade->GetWidth()), height / static_cast<float>(shade->GetHeight()));
    if (smooth)
        g.DrawImageTransformedSmooth(shade, scale, static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    else
        g.DrawImageTransformed(shade, scale, static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    entries.push_back(Entry{width100, height100, smooth, std::move(image)});
    return entries.back().image.get();
}

const MemoryImage& SpriteStripCache::Get(const MemoryImage& strip, int cels, int width, int height, bool mirrored,
                                         bool smooth)
{
    const int celWidth = cels > 0 ? strip.GetWidth() / cels : 0;
    if (cels <= 0 || width <= 0 || height <= 0 || (!mirrored && width == celWidth && height == strip.GetHeight()))
        return strip;
    for (const Entry& entry : entries)
        if (entry.strip == &strip && entry.width == width && entry.height == height && entry.mirrored == mirrored &&
            entry.smooth == smooth)
            return *entry.image;

    auto image = std::make_unique<MemoryImage>(width * cels, height);
    Graphics g(*image);
    g.Set3DEnabled(smooth);
    for (int cel = 0; cel < cels; ++cel)
        g.DrawImageMirror(&strip, Rect(cel * width, 0, width, height),
                          Rect(cel * celWidth, 0, celWidth, strip.GetHeight()), mirrored);
    entries.push_back(Entry{&strip, width, height, mirrored, smooth, std::move(image)});
    return *entries.back().image;
}

} // namespace Sexy
