// Caches of scaled and mirrored sprites and of shadows, so that a frame draws each unit with
// one plain copy.

#include "battlefield/SpriteCaches.h"

#include "framework/Graphics.h"
#include "framework/Transform2D.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// The bounds of the pixels inside `area` that are not all zero: blending or adding a zero pixel
// changes nothing.
Rect ShownBounds(const MemoryImage& image, const Rect& area)
{
    const std::uint32_t* const bits = image.GetBits();
    int left = area.x + area.width, right = area.x - 1, top = area.y + area.height, bottom = area.y - 1;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * image.GetWidth();
        for (int x = area.x; x < area.x + area.width; ++x)
            if (row[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < left ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

void TrimmedPicture::Draw(Graphics& g, int x, int y) const
{
    if (!shown.IsEmpty())
        g.DrawImage(image, x + shown.x, y + shown.y, shown);
}

void TrimmedStrip::DrawCel(Graphics& g, int cel, int x, int y) const
{
    if (cel < 0 || cel >= static_cast<int>(shown.size()))
        return;
    const Rect& r = shown[static_cast<std::size_t>(cel)];
    if (!r.IsEmpty())
        g.DrawImage(image, x + r.x, y + r.y, Rect(cel * celWidth + r.x, r.y, r.width, r.height));
}

const TrimmedPicture* ShadowCache::Get(const Image* shade, float width, float height, bool smooth)
{
    if (shade == nullptr || shade->GetWidth() <= 0 || shade->GetHeight() <= 0 || width <= 0 || height <= 0)
        return nullptr;
    if (shade != source || shade->GetContentId() != sourceContent) {
        entries.clear();
        source = shade;
        sourceContent = shade->GetContentId();
    }
    const int width100 = static_cast<int>(std::lround(width * 100));
    const int height100 = static_cast<int>(std::lround(height * 100));
    for (const Entry& entry : entries)
        if (entry.width100 == width100 && entry.height100 == height100 && entry.smooth == smooth)
            return &entry.trimmed;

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
    const TrimmedPicture trimmed{image.get(), ShownBounds(*image, Rect(0, 0, w, h))};
    entries.push_back(Entry{width100, height100, smooth, std::move(image), trimmed});
    return &entries.back().trimmed;
}

const TrimmedStrip& SpriteStripCache::Get(const MemoryImage& strip, int cels, int width, int height, bool mirrored,
                                          bool smooth)
{
    const int celWidth = cels > 0 ? strip.GetWidth() / cels : 0;
    const bool asItIs =
        cels <= 0 || width <= 0 || height <= 0 || (!mirrored && width == celWidth && height == strip.GetHeight());
    if (asItIs) {
        // The key of the strip itself, whatever was asked.
        width = celWidth;
        height = strip.GetHeight();
        mirrored = false;
        smooth = false;
    }
    const std::uint64_t content = strip.GetContentId();
    for (const Entry& entry : entries)
        if (entry.strip == &strip && entry.stripContent == content && entry.cels == cels && entry.width == width &&
            entry.height == height && entry.mirrored == mirrored && entry.smooth == smooth)
            return entry.trimmed;

    Entry entry{&strip, content, cels, width, height, mirrored, smooth, nullptr, {}};
    if (!asItIs) {
        entry.image = std::make_unique<MemoryImage>(width * cels, height);
        Graphics g(*entry.image);
        g.Set3DEnabled(smooth);
        for (int cel = 0; cel < cels; ++cel)
            g.DrawImageMirror(&strip, Rect(cel * width, 0, width, height),
                              Rect(cel * celWidth, 0, celWidth, strip.GetHeight()), mirrored);
    }
    const MemoryImage& image = entry.image ? *entry.image : strip;
    entry.trimmed.image = &image;
    entry.trimmed.celWidth = width;
    for (int cel = 0; cel < std::max(cels, 1); ++cel) {
        Rect r = ShownBounds(image, Rect(cel * width, 0, width, height));
        if (!r.IsEmpty())
            r.x -= cel * width;
        entry.trimmed.shown.push_back(r);
    }
    entries.push_back(std::move(entry));
    return entries.back().trimmed;
}

} // namespace Sexy
