#pragma once

#include "framework/Geometry.h"
#include "framework/MemoryImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sexy {

class Graphics;
class Image;

// Particle pictures turned and scaled once for each step of angle and size they are drawn at,
// kept in one atlas, so that a particle costs a tinted blit instead of a transformed draw.
// Angles come in steps that move the picture's corners by at most half a pixel, sizes in steps
// that change its extent by half a pixel, and positions round to whole pixels (to pixel centres
// along odd sides). The graphics'
// colour, tint and blend mode apply as to any draw. One cache per thread.
class TurnedSpriteCache {
public:
    static TurnedSpriteCache& ForThisThread();

    // As Graphics::DrawImageTransformedSmooth (or, without `smooth`, DrawImageTransformed on
    // graphics without 3D) of `image` turned by `radians` and scaled by `size` about its centre,
    // placed on (x, y).
    void DrawTurned(Graphics& g, const Image& image, double radians, float size, float x, float y, bool smooth);
    // As Graphics::DrawImageStretched of the whole image to w x h at (x, y), without 3D.
    void DrawStretched(Graphics& g, const Image& image, int x, int y, int w, int h);

    // The number of angle steps a turn is cut into for a picture of the given half diagonal.
    static int AngleSteps(double halfDiagonal);

private:
    struct Key {
        std::uint64_t content = 0; // Image::GetContentId of the picture; 0 marks a free slot
        std::int32_t a = 0;        // size step, or stretched width
        std::int32_t b = 0;        // angle step, or stretched height
        std::uint8_t kind = 0;     // turned nearest, turned smooth, stretched

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Key key;
        Rect shown;   // in the atlas
        Point offset; // from the drawing position to the shown part's top-left
    };

    TurnedSpriteCache();
    // The entry for `key`, made by `render` into a cell of size w x h on first use; null when
    // the picture is too large to keep.
    template <typename Render> const Entry* Find(const Key& key, int w, int h, Point origin, Render&& render);
    void Reset();

    MemoryImage atlas;
    std::vector<Entry> slots; // open addressing by the key's hash
    int used = 0;
    // The next free place in the atlas: shelves of cells, left to right.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
};

} // namespace Sexy
