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
// each kept trimmed in its own small picture, so that a particle costs a tinted blit of
// consecutive rows instead of a transformed draw.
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
        std::unique_ptr<MemoryImage> shown; // what shows of the picture; null when nothing does
        Point offset;                       // from the drawing position to the shown part's top-left
    };

    TurnedSpriteCache();
    // The entry for `key`, made by `render` into a cell of size w x h on first use; null when
    // the picture is too large to keep.
    template <typename Render> const Entry* Find(const Key& key, int w, int h, Point origin, Render&& render);
    void Reset();

    MemoryImage scratch;      // where a picture is made before what shows of it is kept
    std::vector<Entry> slots; // open addressing by the key's hash
    int used = 0;
    std::int64_t keptPixels = 0;
};

} // namespace Sexy
