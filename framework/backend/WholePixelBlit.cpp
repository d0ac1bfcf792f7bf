/*
 * Draws pictures and coverage masks that land on whole pixels, without rotation or scaling. Both
 * entry points clip their area first, turn its top-left corner into a destination and a source
 * pointer, and then walk down row by row. An untiled picture that needs blending goes through one
 * call to a row loop picked by operation and tint. Tiled or plainly copied pictures are handled
 * run by run instead, because a row may have to restart at the part's left edge. Masks share the
 * blending arithmetic but take their weights from bytes.
 */
#include "framework/backend/WholePixelBlit.h"

#include "framework/MemoryImage.h"
#include "framework/backend/PixelCombine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Sexy::Compositor {

namespace {

// v modulo n, never negative.
int Wrap(int v, int n)
{
    // The remainder takes the sign of v, so -5 modulo 8 comes out as -5 and is lifted to 3. n must
    // be positive.
    const int r = v % n;
    return r < 0 ? r + n : r;
}

// Four coverage values spread over the 16-bit lanes of the four pixels they weigh, in two halves.
inline void SpreadCoverage(std::uint32_t four, __m128i& lo, __m128i& hi)
{
    // Each byte is widened to 16 bits and then doubled twice: bytes a, b, c, d become a a a a b b
    // b b in lo and c c c c d d d d in hi. The lowest byte belongs to the leftmost pixel.
    const __m128i zero = _mm_setzero_si128();
    const __m128i wide = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
    const __m128i pairs = _mm_unpacklo_epi16(wide, wide);
    lo = _mm_unpacklo_epi32(pairs, pairs);
    hi = _mm_unpackhi_epi32(pairs, pairs);
}

// Four destination pixels painted with `color` weighed by four coverage values.
template <bool Additive> inline __m128i Covered4(__m128i d, std::uint32_t four, const UnpackedTint& color)
{
    // A colour lane times a weight is at most 255 * 255 = 65025, which still fits an unsigned
    // 16-bit lane, so keeping only the low half of the product loses nothing.
    __m128i weightLo, weightHi;
    SpreadCoverage(four, weightLo, weightHi);
    return BlendUnpacked4<Additive>(d, Div255(_mm_mullo_epi16(color.colour, weightLo)),
                                    Div255(_mm_mullo_epi16(color.colour, weightHi)));
}

template <bool Additive>
void CoverageRow(std::uint32_t* dest, const std::uint8_t* coverage, int count, const UnpackedTint& color)
{
    // Whole groups of four go first; the one to three pixels left over are gathered apart, so that
    // neither buffer is touched past the row's end.
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, coverage + i, sizeof four);
        // No coverage leaves the destination unchanged in both modes, so the load and store are
        // skipped.
        if (four == 0)
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(dest + i);
        // An opaque colour at full coverage replaces what is below, so the old pixels need not be
        // read. Adding always needs them.
        if (!Additive && color.opaque && four == 0xffffffffu)
            _mm_storeu_si128(out, _mm_packus_epi16(color.colour, color.colour));
        else
            _mm_storeu_si128(out, Covered4<Additive>(_mm_loadu_si128(out), four, color));
    }
    if (i < count) {
        const int n = count - i;
        // The bytes not filled in stay zero. With n = 3 the coverage lands at bits 0, 8 and 16,
        // the order the four-byte copy gives on x86.
        std::uint32_t four = 0;
        for (int k = 0; k < n; ++k)
            four |= static_cast<std::uint32_t>(coverage[i + k]) << (8 * k);
        if (four != 0)
            ScatterTail(dest + i, n, Covered4<Additive>(GatherTail(dest + i, n), four, color));
    }
}

// Rows of `src` laid over or added onto rows of `dest`, the next destination row asked for ahead
// of each: one call for a whole sprite, so that the row loop keeps its constants in registers.
template <bool Additive, bool Tinted>
void CombineRows(std::uint32_t* dest, int destStride, const std::uint32_t* src, int srcStride, int width, int height,
                 const UnpackedTint& tint)
{
    for (int y = 0; y < height; ++y, dest += destStride, src += srcStride) {
        if (y + 1 < height)
            Prefetch(dest + destStride, width);
        CombineRow<Additive, Tinted>(dest, src, width, tint);
    }
}

using Rows = void (*)(std::uint32_t*, int, const std::uint32_t*, int, int, int, const UnpackedTint&);

// Operation and tint are tested once per draw here, which keeps both tests out of the row and
// pixel loops.
Rows ChooseRows(const ImageDraw& draw)
{
    if (draw.op == Op::Add)
        return draw.tinted ? &CombineRows<true, true> : &CombineRows<true, false>;
    return draw.tinted ? &CombineRows<false, true> : &CombineRows<false, false>;
}

} // namespace

void DrawWholePixels(MemoryImage& dest, const ImageDraw& draw)
{
    const Image& image = *draw.image;
    const Rect& part = draw.part;
    // Where the part's top-left pixel lands.
    const int left = static_cast<int>(draw.partToDest.m02);
    const int top = static_cast<int>(draw.partToDest.m12);
    const bool tile = draw.edges == Edges::Tile;
    // An untiled part covers only its own rectangle: with left = 20 and a width of 30, an area
    // from 0 to 100 shrinks to 20 to 50. A tiled part repeats over the whole area. Neither case
    // clips to dest, so draw.area must already lie inside it.
    const Rect area = tile ? draw.area : draw.area.Intersection(Rect(left, top, part.width, part.height));
    // The check on part also keeps Wrap from dividing by zero.
    if (area.IsEmpty() || part.IsEmpty())
        return;
    const int stride = image.GetWidth();
    const std::uint32_t* const bits = image.GetBits() + static_cast<std::ptrdiff_t>(part.y) * stride + part.x;
    // An opaque picture laid over replaces what it covers: copied, not blended.
    const bool copy = !draw.tinted && draw.op == Op::Over && image.IsOpaque();
    const int destStride = dest.GetWidth();
    if (!tile && !copy) {
        std::uint32_t* target = dest.GetBits() + static_cast<std::ptrdiff_t>(area.y) * destStride + area.x;
        Prefetch(target, area.width);
        ChooseRows(draw)(target, destStride,
                         bits + static_cast<std::ptrdiff_t>(area.y - top) * stride + (area.x - left), stride,
                         area.width, area.height, UnpackedTint(draw.tint));
        return;
    }
    const RowCombiner blend(draw);
    const auto combine = [copy, &blend](std::uint32_t* to, const std::uint32_t* from, int count) {
        if (copy)
            std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
        else
            blend(to, from, count);
    };
    // Only a copy that covers the entire destination may give up the old pixels; a blend reads
    // them and a smaller area must keep those around it.
    const bool wholeDest = copy && area == Rect(0, 0, dest.GetWidth(), dest.GetHeight());
    std::uint32_t* target = (wholeDest ? dest.GetBitsForOverwrite() : dest.GetBits()) +
                            static_cast<std::ptrdiff_t>(area.y) * destStride + area.x;
    Prefetch(target, area.width);
    for (int y = area.y; y < area.y + area.height; ++y, target += destStride) {
        if (y + 1 < area.y + area.height)
            Prefetch(target + destStride, area.width);
        const std::uint32_t* row =
            bits + static_cast<std::ptrdiff_t>(tile ? Wrap(y - top, part.height) : y - top) * stride;
        if (!tile) {
            combine(target, row + (area.x - left), area.width);
            continue;
        }
        // Each pass draws up to the part's right edge. With left = 5, a part 8 wide and an area
        // from 0 to 20, the runs are 5 pixels from column 3, then 8 and 7 from column 0.
        for (int x = 0; x < area.width;) {
            const int from = Wrap(area.x + x - left, part.width);
            const int count = std::min(part.width - from, area.width - x);
            combine(target + x, row + from, count);
            x += count;
        }
    }
}

void DrawCoverageMask(MemoryImage& dest, const CoverageMask& mask, int x, int y, const Rect& area, std::uint32_t color,
                      Op op)
{
    const Rect inside = area.Intersection(Rect(x, y, mask.width, mask.height));
    if (inside.IsEmpty() || mask.data == nullptr)
        return;
    const UnpackedTint colour(color);
    const int destStride = dest.GetWidth();
    std::uint32_t* target = dest.GetBits() + static_cast<std::ptrdiff_t>(inside.y) * destStride + inside.x;
    // When clipping cuts the mask's left or top, reading starts further in: x = -3 with an area
    // beginning at 0 starts at mask column 3. mask.stride counts bytes, one for each pixel.
    const std::uint8_t* coverage = mask.data + static_cast<std::ptrdiff_t>(inside.y - y) * mask.stride + (inside.x - x);
    for (int row = 0; row < inside.height; ++row, target += destStride, coverage += mask.stride) {
        if (op == Op::Add)
            CoverageRow<true>(target, coverage, inside.width, colour);
        else
            CoverageRow<false>(target, coverage, inside.width, colour);
    }
}

} // namespace Sexy::Compositor
