#pragma once

#include "framework/MemoryImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Sexy {

class Graphics;
class Image;

// The level's background with the build plates of the placed towers blended on, over black as a
// frame begins: made again only when a plate or the background changes, so that a frame copies
// one picture instead of blending every plate over the background.
class PlatedBackground {
public:
    struct Plate {
        const Image* image = nullptr;
        int x = 0;
        int y = 0;

        friend bool operator==(const Plate&, const Plate&) = default;
    };

    // The picture of width x height that `drawBackground` and then `plates`, in their order,
    // draw over black; `backgroundKey` differs whenever `drawBackground` would draw other pixels.
    const MemoryImage& Get(int width, int height, std::uint64_t backgroundKey, const std::vector<Plate>& plates,
                           const std::function<void(Graphics&)>& drawBackground);

private:
    std::unique_ptr<MemoryImage> picture;
    std::uint64_t madeFor = 0;
    std::vector<Plate> madeWith;
    std::vector<std::uint64_t> madeWithContents; // each plate picture's pixels then
};

} // namespace Sexy
