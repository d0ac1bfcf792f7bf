#pragma once

#include "framework/MemoryImage.h"

#include <memory>
#include <vector>

namespace Sexy {

class Image;

// The shadow picture scaled once for each size a unit is drawn at, so that hundreds of
// monsters cost a plain blit each instead of a scaled draw.
class ShadowCache {
public:
    // The shade scaled to width x height, centred in the returned picture; null without a shade.
    const MemoryImage* Get(const Image* shade, float width, float height, bool smooth);

private:
    struct Entry {
        int width100 = 0; // the size in hundredths of a pixel, as the key
        int height100 = 0;
        bool smooth = false;
        std::unique_ptr<MemoryImage> image;
    };

    const Image* source = nullptr;
    std::vector<Entry> entries;
};

// Sprite strips redrawn once at each size and facing a unit is drawn at: cel k of the copy
// holds cel k of the strip scaled to width x height, mirrored on request.
class SpriteStripCache {
public:
    // The strip itself when nothing changes.
    const MemoryImage& Get(const MemoryImage& strip, int cels, int width, int height, bool mirrored, bool smooth);

private:
    struct Entry {
        const MemoryImage* strip = nullptr;
        int width = 0;
        int height = 0;
        bool mirrored = false;
        bool smooth = false;
        std::unique_ptr<MemoryImage> image;
    };

    std::vector<Entry> entries;
};

} // namespace Sexy
