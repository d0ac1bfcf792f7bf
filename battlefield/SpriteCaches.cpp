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
    // The box starts inside out, so the first nonzero pixel sets all four edges and an area
    // without one ends with right < left. For x = 0 and width 4 it starts at left 4, right -1;
    // pixels in columns 1 and 2 give left 1, right 2, width 2.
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
    // Source and destination shift by the same offset: with shown at (3, 5), a draw at (100, 50)
    // starts at (103, 55).
    if (!shown.IsEmpty())
        g.DrawImage(image, x + shown.x, y + shown.y, shown);
}

void TrimmedStrip::DrawCel(Graphics& g, int cel, int x, int y) const
{
    // This also covers the strip without cels that SpriteStripCache::Get returns for unusable
    // input, whose image is null.
    if (cel < 0 || cel >= static_cast<int>(shown.size()))
        return;
    const Rect& r = shown[static_cast<std::size_t>(cel)];
    // r.y counts from the cel's top, so only the source row adds the cel's offset: cel 2 of height
    // 40 with r.y = 6 reads from row 86 but lands at y + 6.
    if (!r.IsEmpty())
        g.DrawImage(image, x + r.x, y + r.y, Rect(r.x, cel * celHeight + r.y, r.width, r.height));
}

const TrimmedPicture* ShadowCache::Find(const Image* shade, int keyWidth, int keyHeight, bool smooth, bool stretched)
{
    // Clearing frees the pictures, so pointers returned for the previous shade or its earlier
    // pixels end here. The shade must not be null; both callers check that first.
    if (shade != source || shade->GetContentId() != sourceContent) {
        entries.clear();
        source = shade;
        sourceContent = shade->GetContentId();
    }
    for (const Entry& entry : entries)
        if (entry.keyWidth == keyWidth && entry.keyHeight == keyHeight && entry.smooth == smooth &&
            entry.stretched == stretched)
            return &entry.trimmed;
    return nullptr;
}

const TrimmedPicture* ShadowCache::Add(std::unique_ptr<MemoryImage> image, int keyWidth, int keyHeight, bool smooth,
                                       bool stretched)
{
    const TrimmedPicture trimmed{image.get(), ShownBounds(*image, Rect(0, 0, image->GetWidth(), image->GetHeight()))};
    // Moving the unique_ptr leaves the picture at its address, so the raw pointer in `trimmed`
    // stays good. Appending to a deque moves no entry, which keeps earlier results valid.
    entries.push_back(Entry{keyWidth, keyHeight, smooth, stretched, std::move(image), trimmed});
    return &entries.back().trimmed;
}

const TrimmedPicture* ShadowCache::Get(const Image* shade, float width, float height, bool smooth)
{
    if (shade == nullptr || shade->GetWidth() <= 0 || shade->GetHeight() <= 0 || width <= 0 || height <= 0)
        return nullptr;
    // Sizes that round to the same hundredth share a picture, drawn at whichever was asked first:
    // 24.0 and 24.004 both give 2400.
    const int width100 = static_cast<int>(std::lround(width * 100));
    const int height100 = static_cast<int>(std::lround(height * 100));
    if (const TrimmedPicture* found = Find(shade, width100, height100, smooth, false))
        return found;

    // Two pixels of room for the filter's fringe.
    const int w = static_cast<int>(std::ceil(width)) + 2;
    // A height of 24.3 gives 25 + 2 = 27 rows, so the picture is larger than the size asked for
    // and has to be placed by its own dimensions.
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
    return Add(std::move(image), width100, height100, smooth, false);
}

const TrimmedPicture* ShadowCache::GetStretched(const Image* shade, int width, int height, bool smooth)
{
    if (shade == nullptr || shade->GetWidth() <= 0 || shade->GetHeight() <= 0 || width <= 0 || height <= 0)
        return nullptr;
    // The last argument keeps the two units apart: 200 is 200 pixels here, but 2.00 pixels for
    // Get.
    if (const TrimmedPicture* found = Find(shade, width, height, smooth, true))
        return found;
    auto image = std::make_unique<MemoryImage>(width, height);
    Graphics g(*image);
    g.Set3DEnabled(smooth);
    g.DrawImage(shade, Rect(0, 0, width, height), Rect(0, 0, shade->GetWidth(), shade->GetHeight()));
    return Add(std::move(image), width, height, smooth, true);
}

const TrimmedStrip& SpriteStripCache::Get(const MemoryImage& strip, int cels, int width, int height, bool mirrored,
                                          bool smooth)
{
    static const TrimmedStrip kNoCels;
    // Whole division leaves surplus columns unused: a strip 130 wide with 4 cels has cels of 32,
    // and the last 2 columns are never read.
    const int celWidth = cels > 0 ? strip.GetWidth() / cels : 0;
    if (celWidth <= 0 || strip.GetHeight() <= 0)
        return kNoCels;
    // One unusable dimension replaces both, so the cel falls back to its native size rather than a
    // distorted one.
    if (width <= 0 || height <= 0) {
        width = celWidth;
        height = strip.GetHeight();
    }
    const bool asItIs = !mirrored && width == celWidth && height == strip.GetHeight();
    if (asItIs)
        smooth = false; // one key for the strip as it is, whatever was asked
    // With the content id in the key, a repainted strip gets a new entry instead of its outdated
    // copy.
    const Key key{&strip, strip.GetContentId(), cels, width, height, mirrored, smooth};
    if (const auto found = entries.find(key); found != entries.end())
        return found->second.trimmed;

    Entry entry{std::make_unique<MemoryImage>(width, height * cels), {}};
    MemoryImage& image = *entry.image;
    if (asItIs) {
        // Copied pixel for pixel: the cels look exactly as drawn from the strip.
        const std::uint32_t* from = strip.GetBits();
        std::uint32_t* to = image.GetBits();
        // A source row spans the whole strip, a target row just one cel. With 4 cels of 32 x 40,
        // row 3 of cel 2 goes from 3 * 128 + 64 = 448 to (80 + 3) * 32 = 2656.
        for (int cel = 0; cel < cels; ++cel)
            for (int y = 0; y < height; ++y)
                std::copy_n(from + static_cast<std::ptrdiff_t>(y) * strip.GetWidth() + cel * width, width,
                            to + static_cast<std::ptrdiff_t>(cel * height + y) * width);
    } else {
        Graphics g(image);
        g.Set3DEnabled(smooth);
        // Each cel is drawn by itself, so mirroring flips it in place and keeps the cels in order;
        // flipping the whole strip would reverse them.
        for (int cel = 0; cel < cels; ++cel)
            g.DrawImageMirror(&strip, Rect(0, cel * height, width, height),
                              Rect(cel * celWidth, 0, celWidth, strip.GetHeight()), mirrored);
    }
    entry.trimmed.image = &image;
    entry.trimmed.celHeight = height;
    // An empty cel still gets its rectangle, because DrawCel uses the cel number as the index.
    // Bounds found in the stacked picture are moved back to the cel's own top: row 86 in cel 2 of
    // height 40 becomes 6.
    for (int cel = 0; cel < cels; ++cel) {
        Rect r = ShownBounds(image, Rect(0, cel * height, width, height));
        if (!r.IsEmpty())
            r.y -= cel * height;
        entry.trimmed.shown.push_back(r);
    }
    // The map keeps its elements in place when it rehashes, so references handed out earlier
    // survive this insertion.
    return entries.emplace(key, std::move(entry)).first->second.trimmed;
}

std::size_t SpriteStripCache::KeyHash::operator()(const Key& key) const
{
    std::uint64_t hash = reinterpret_cast<std::uintptr_t>(key.strip) * 0x9E3779B97F4A7C15ull;
    // The two flags pack into distinct values from 0 to 3. Equality still compares the whole key,
    // so a hash collision costs time but cannot return the wrong strip.
    for (const std::uint64_t part :
         {key.stripContent, static_cast<std::uint64_t>(key.cels), static_cast<std::uint64_t>(key.width),
          static_cast<std::uint64_t>(key.height), static_cast<std::uint64_t>(key.mirrored * 2 + key.smooth)})
        hash = (hash ^ part) * 0xC2B2AE3D27D4EB4Full;
    // Multiplication carries only upwards, so the high bits are folded down to make the low bits
    // depend on them too.
    return static_cast<std::size_t>(hash ^ hash >> 29);
}

} // namespace Sexy
