/*
 * Renders a small picture turned or stretched once into a scratch cell, trims the empty border and
 * blits the kept result on later calls. Both draw methods reduce their request to a key and hand
 * Find a callback that runs on a miss. Find returns an entry, or null when the cell is too large
 * or empty, and the caller then draws directly. An entry pointer must be used before the next
 * Find, which may empty the whole table to make room.
 */
#include "services/TurnedSpriteCache.h"

#include "framework/Graphics.h"
#include "framework/Transform2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Sexy {

namespace {

// 1,048,576 pixels, or 4 MiB at four bytes a pixel.
constexpr std::int64_t kKeptPixelsMax = 1 << 20;
constexpr int kSlots = 8192; // a power of two; the table starts over at half full
// Pictures that turn larger than this are drawn directly: they are few, and would crowd out many.
constexpr int kLargestCell = 160;
constexpr double kTurn = 2 * std::numbers::pi;

// Part of the key, so that size step 64 with angle step 32 does not match a picture stretched to
// 64 x 32.
enum Kind : std::uint8_t { kTurnedNearest = 1, kTurnedSmooth, kStretchedNearest, kStretchedSmooth };

bool Finite(double v) { return std::isfinite(v); }

} // namespace

TurnedSpriteCache& TurnedSpriteCache::ForThisThread()
{
    thread_local TurnedSpriteCache cache;
    return cache;
}

TurnedSpriteCache::TurnedSpriteCache() : scratch(kLargestCell, kLargestCell), slots(kSlots) {}

int TurnedSpriteCache::AngleSteps(double halfDiagonal)
{
    // A step moves the corners by at most a pixel, so nothing lands more than half a pixel off;
    // a multiple of 8, so that the eighths of a turn are steps.
    const int steps = static_cast<int>(std::ceil(kTurn * std::min(halfDiagonal, 4096.0)));
    // A half diagonal of 10 gives 62.8, rounded up to 63 and then to 64 steps. The clamp to 4096
    // above keeps the conversion to int in range.
    return std::max(8, (steps + 7) / 8 * 8);
}

void TurnedSpriteCache::Reset()
{
    for (Entry& entry : slots)
        entry = Entry{};
    used = 0;
    keptPixels = 0;
}

// The key's content must not be 0, or the stored entry would read as a free slot.
template <typename Render>
const TurnedSpriteCache::Entry* TurnedSpriteCache::Find(const Key& key, int w, int h, Point origin, Render&& render)
{
    std::uint64_t hash = key.content * 0x9E3779B97F4A7C15ull;
    // The casts to unsigned 32 bits keep a negative b from spreading its sign bits over a.
    hash ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.a)) << 32 | static_cast<std::uint32_t>(key.b)) *
            0xC2B2AE3D27D4EB4Full;
    hash ^= key.kind;
    // The mask keeps the low 13 bits, so higher ones are folded in first.
    hash ^= hash >> 31;
    const auto mask = static_cast<std::uint64_t>(kSlots - 1);
    std::uint64_t slot = hash & mask;
    // At most half the slots are in use, so the probe meets a free one and ends.
    for (; slots[slot].key.content != 0; slot = (slot + 1) & mask)
        if (slots[slot].key == key)
            return &slots[slot];
    // Tested before the table can be emptied, so an oversized picture throws out no kept ones. It
    // also bounds the writes into the scratch picture.
    if (w <= 0 || h <= 0 || w > kLargestCell || h > kLargestCell)
        return nullptr;
    // Counts the whole cell before trimming, so the kept pixels cannot pass the limit.
    if (used >= kSlots / 2 || keptPixels + static_cast<std::int64_t>(w) * h > kKeptPixelsMax) {
        Reset();
        // After the reset the entry must take its home slot; further along, the next lookup would
        // stop at the free home slot and miss it.
        slot = hash & mask;
    }

    const Rect cell(0, 0, w, h);
    std::uint32_t* const bits = scratch.GetBits();
    for (int y = 0; y < h; ++y)
        std::fill_n(bits + static_cast<std::ptrdiff_t>(y) * kLargestCell, w, 0u);
    Graphics g(scratch);
    g.SetClipRect(cell);
    render(g, cell);

    // The bounds start inside out, so right stays below left when nothing was drawn. Such an entry
    // is stored without a picture, which spares rendering it again.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bits[static_cast<std::ptrdiff_t>(y) * kLargestCell + x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Entry& entry = slots[slot];
    entry.key = key;
    if (right >= left) {
        const int shownWidth = right - left + 1;
        const int shownHeight = bottom - top + 1;
        entry.shown = std::make_unique<MemoryImage>(shownWidth, shownHeight);
        std::uint32_t* to = entry.shown->GetBits();
        for (int y = top; y <= bottom; ++y, to += shownWidth)
            std::copy_n(bits + static_cast<std::ptrdiff_t>(y) * kLargestCell + left, shownWidth, to);
        keptPixels += static_cast<std::int64_t>(shownWidth) * shownHeight;
    }
    entry.offset = Point{left - origin.x, top - origin.y};
    ++used;
    return &entry;
}

void TurnedSpriteCache::DrawTurned(Graphics& g, const Image& image, double radians, float size, float x, float y,
                                   bool smooth)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // Beyond these the drawing position leaves the range of whole pixels.
    constexpr double far = 1 << 24;
    // The position test is written as a negated "less than" so that NaN is turned away too.
    if (w <= 0 || h <= 0 || !Finite(radians) || !Finite(size) || !(std::abs(x) < far && std::abs(y) < far))
        return;
    const double sizeSteps = 2.0 * std::max(w, h);
    // A 32 x 16 picture has 64 steps per unit of size: size 0.51 gives 32.64, so step 33 and a
    // scale of 0.515625, or 16.5 pixels wide.
    const double sizeStep = std::floor(size * sizeSteps + 0.5);
    if (sizeStep == 0)
        return;
    const auto direct = [&] {
        Transform2D t;
        t.Rotate(radians);
        t.Scale(size, size);
        if (smooth)
            g.DrawImageTransformedSmooth(&image, t, x, y);
        else
            g.DrawImageTransformed(&image, t, x, y);
    };
    // Above a scale of 160 even a one-pixel picture outgrows the largest cell.
    if (std::abs(sizeStep) > kLargestCell * sizeSteps) {
        direct();
        return;
    }
    const double scale = sizeStep / sizeSteps;
    const double halfDiagonal =
        0.5 * std::abs(scale) * std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
    // The step count is not in the key because it follows from the picture's sides and the size
    // step, which the key covers as long as a content id stands for one picture size.
    const int steps = AngleSteps(halfDiagonal);
    double turns = radians / kTurn;
    // Brings the turn into one round: -0.25 becomes 0.75, step 48 of 64. A turn of 0.999 rounds to
    // step 64, which wraps to 0 below.
    turns -= std::floor(turns);
    int angleStep = static_cast<int>(turns * steps + 0.5);
    if (angleStep >= steps)
        angleStep -= steps;
    // The centre rounds to a pixel corner for even sides and to a pixel centre for odd ones, where
    // an unturned picture at its own size lands on whole pixels.
    const double phaseX = w % 2 == 0 ? 0.0 : 0.5;
    const double phaseY = h % 2 == 0 ? 0.0 : 0.5;
    // Room for the picture at any angle with its bilinear fringe.
    const int reach = static_cast<int>(std::ceil(halfDiagonal + std::abs(scale))) + 1;
    const Key key{image.GetContentId(), static_cast<std::int32_t>(sizeStep), angleStep,
                  smooth ? kTurnedSmooth : kTurnedNearest};
    const Entry* entry = Find(key, 2 * reach, 2 * reach, Point{reach, reach}, [&](Graphics& into, const Rect& cell) {
        Transform2D t;
        // Uses the rounded angle and scale, not the caller's, since the result serves every
        // request with this key.
        t.Rotate(angleStep * kTurn / steps);
        t.Scale(scale, scale);
        const auto cx = static_cast<float>(cell.x + reach + phaseX);
        const auto cy = static_cast<float>(cell.y + reach + phaseY);
        if (smooth)
            into.DrawImageTransformedSmooth(&image, t, cx, cy);
        else
            into.DrawImageTransformed(&image, t, cx, cy);
    });
    if (entry == nullptr) {
        direct();
        return;
    }
    // With an odd width, x = 10.3 gives column 10, which puts the centre at 10.5; with an even
    // width, x = 10.6 gives 11.
    if (entry->shown)
        g.DrawImage(entry->shown.get(), static_cast<int>(std::floor(x - phaseX + 0.5)) + entry->offset.x,
                    static_cast<int>(std::floor(y - phaseY + 0.5)) + entry->offset.y);
}

void TurnedSpriteCache::DrawStretched(Graphics& g, const Image& image, int x, int y, int w, int h)
{
    const bool smooth = g.Is3DEnabled();
    const Key key{image.GetContentId(), w, h, smooth ? kStretchedSmooth : kStretchedNearest};
    // A width or height of zero or less also comes back null and goes to the direct draw.
    const Entry* entry = Find(key, w, h, Point{}, [&](Graphics& into, const Rect& cell) {
        into.Set3DEnabled(smooth);
        into.DrawImageStretched(&image, cell.x, cell.y, w, h);
    });
    if (entry == nullptr)
        g.DrawImageStretched(&image, x, y, w, h);
    else if (entry->shown)
        g.DrawImage(entry->shown.get(), x + entry->offset.x, y + entry->offset.y);
}

} // namespace Sexy
