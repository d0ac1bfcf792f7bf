/*
 * Hands out content ids on demand and does the arithmetic of the cel grid.
 */
#include "framework/Image.h"

#include <algorithm>
#include <atomic>

namespace Sexy {

Image::Image(int w, int h) : width(std::max(w, 0)), height(std::max(h, 0)) {}

std::uint64_t Image::GetContentId() const
{
    static std::atomic<std::uint64_t> lastId{0};
    // The first id given is 1, so 0 never stands for content.
    if (!contentIdGiven) {
        contentId = lastId.fetch_add(1, std::memory_order_relaxed) + 1;
        contentIdGiven = true;
    }
    return contentId;
}

void Image::SetFrameGrid(int cols, int rows)
{
    numCols = std::max(cols, 1);
    numRows = std::max(rows, 1);
}

Rect Image::GetFrameRect(int frame) const
{
    if (frame < 0 || frame >= GetFrameCount())
        return {};
    const int fw = GetFrameWidth();
    const int fh = GetFrameHeight();
    // With 4 columns of 10 x 10 cels, frame 6 is {20, 10, 10, 10}.
    return {(frame % numCols) * fw, (frame / numCols) * fh, fw, fh};
}

} // namespace Sexy
