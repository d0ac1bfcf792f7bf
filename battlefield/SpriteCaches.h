#pragma once

#include "framework/Geometry.h"
#include "framework/MemoryImage.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Sexy {

class Graphics;
class Image;

// A picture and the bounds of what shows in it (its pixels that are not fully transparent), so
// that a blit touches only those.
struct TrimmedPicture {
    const MemoryImage* image = nullptr;
    Rect shown; // in the picture's own pixels

    int GetWidth() const { return image->GetWidth(); }
    int GetHeight() const { return image->GetHeight(); }
    // Looks as Graphics::DrawImage of the whole picture with its top-left at (x, y).
    void Draw(Graphics& g, int x, int y) const;
};

// Equal cels one under the other, with the bounds of what shows in each cel. Stacked, each cel's
// rows follow one another in memory, so that a blit reads it as one stream.
struct TrimmedStrip {
    const MemoryImage* image = nullptr;
    int celHeight = 0;
    std::vector<Rect> shown; // one per cel, from the cel's own top-left

    // Looks as Graphics::DrawImage of the whole of cel `cel` with its top-left at (x, y).
    void DrawCel(Graphics& g, int cel, int x, int y) const;
};

// The shadow picture scaled once for each size a unit is drawn at, so that hundreds of
// monsters cost a plain blit each instead of a scaled draw.
class ShadowCache {
public:
    // The shade scaled to width x height, centred in the returned picture; null without a shade.
    const TrimmedPicture* Get(const Image* shade, float width, float height, bool smooth);
    // The shade as Graphics::DrawImage stretches it over a width x height rectangle, which the
    // returned picture is; null without a shade.
    const TrimmedPicture* GetStretched(const Image* shade, int width, int height, bool smooth);

private:
    struct Entry {
        // The size as the key: in hundredths of a pixel, or when stretched in whole pixels.
        int keyWidth = 0;
        int keyHeight = 0;
        bool smooth = false;
        bool stretched = false;
        std::unique_ptr<MemoryImage> image;
        TrimmedPicture trimmed;
    };

    // Null, or the entry of that size, with the entries emptied first when the shade changed.
    const TrimmedPicture* Find(const Image* shade, int keyWidth, int keyHeight, bool smooth, bool stretched);
    const TrimmedPicture* Add(std::unique_ptr<MemoryImage> image, int keyWidth, int keyHeight, bool smooth,
                              bool stretched);

    const Image* source = nullptr;
    std::uint64_t sourceContent = 0;
    std::deque<Entry> entries; // what Get returns stays where it is
};

// Sprite strips (cels side by side) redrawn once at each size and facing a unit is drawn at:
// cel k of the copy holds cel k of the strip scaled to width x height, mirrored on request.
class SpriteStripCache {
public:
    const TrimmedStrip& Get(const MemoryImage& strip, int cels, int width, int height, bool mirrored, bool smooth);

private:
    struct Key {
        const MemoryImage* strip = nullptr;
        std::uint64_t stripContent = 0;
        int cels = 0;
        int width = 0;
        int height = 0;
        bool mirrored = false;
        bool smooth = false;

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        std::unique_ptr<MemoryImage> image;
        TrimmedStrip trimmed;
    };

    // Hundreds of monsters look up every frame among as many sizes and facings; what Get
    // returns stays where it is.
    std::unordered_map<Key, Entry, KeyHash> entries;
};

} // namespace Sexy
