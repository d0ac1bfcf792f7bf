#include "framework/backend/TransformedBlit.h"

#include "framework/MemoryImage.h"
#include "framework/backend/PixelCombine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Sexy::Compositor {

namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;

// Coordinates are 32.32 fixed point: precise enough that stepping across a row drifts by far
// less than the tie margin below.
constexpr int kShift = 32;
constexpr i64 kOne = i64(1) << kShift;
constexpr i64 kHalf = kOne / 2;
// A nearest sample this close above a pixel boundary still takes the pixel before it, as pixman
// does, so that exact ties (a centre on a boundary) don't depend on rounding.
constexpr i64 kTie = kOne >> 20;
// Pixels sampled into the row buffer at a time.
constexpr int kChunk = 256;

struct Source {
    const u32* bits;
    int stride;
    int width;
    int height;
    bool pad;

    // A pixel, or transparent (or the nearest edge pixel when padding) outside the part.
    u32 At(i64 x, i64 y) const
    {
        if (pad) {
            x = std::clamp<i64>(x, 0, width - 1);
            y = std::clamp<i64>(y, 0, height - 1);
        } else if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return bits[y * stride + x];
    }
};

// Weight vectors by 8-bit fraction w: all lanes 256 - w, all lanes w, and 256 - w in the low
// half with w in the high half.
struct Weights {
    __m128i inverse[256];
    __m128i direct[256];
    __m128i split[256];

    Weights()
    {
        for (int w = 0; w < 256; ++w) {
            inverse[w] = _mm_set1_epi16(static_cast<short>(256 - w));
            direct[w] = _mm_set1_epi16(static_cast<short>(w));
            split[w] = _mm_unpacklo_epi64(inverse[w], direct[w]);
        }
    }
};
const Weights kWeights;

// Two pixels mixed from the unpacked taps (four 16-bit lanes per pixel) with 8-bit weights.
inline u32 Bilinear(__m128i top, __m128i bottom, u32 wx, u32 wy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(top, zero);
    const __m128i b = _mm_unpacklo_epi8(bottom, zero);
    const __m128i column = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(t, kWeights.inverse[wy]), _mm_mullo_epi16(b, kWeights.direct[wy])), 8);
    const __m128i weighted = _mm_mullo_epi16(column, kWeights.split[wx]);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
    return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
}

// Samples `count` destination pixels of one row into `out`, starting at (u, v) in part pixels.
// Sources are taken by value: `out` may alias an int member, which would reload it every pixel.
void FetchBilinear(const Source src, i64 u, i64 v, i64 du, i64 dv, int count, u32* out)
{
    const i64 maxX = src.width - 1;
    const i64 maxY = src.height - 1;
    const u32* const bits = src.bits;
    const i64 stride = src.stride;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const i64 su = u - kHalf;
        const i64 sv = v - kHalf;
        const i64 x0 = su >> kShift;
        const i64 y0 = sv >> kShift;
        const u32 wx = static_cast<u32>((su >> (kShift - 8)) & 0xff);
        const u32 wy = static_cast<u32>((sv >> (kShift - 8)) & 0xff);
        if (x0 >= 0 && y0 >= 0 && x0 < maxX && y0 < maxY) {
            const u32* p = bits + y0 * stride + x0;
            out[i] = Bilinear(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), wx, wy);
        } else if (!src.pad && (x0 < -1 || y0 < -1 || x0 > maxX || y0 > maxY)) {
            out[i] = 0;
        } else {
            const __m128i top =
                _mm_set_epi32(0, 0, static_cast<int>(src.At(x0 + 1, y0)), static_cast<int>(src.At(x0, y0)));
            const __m128i bottom =
                _mm_set_epi32(0, 0, static_cast<int>(src.At(x0 + 1, y0 + 1)), static_cast<int>(src.At(x0, y0 + 1)));
            out[i] = Bilinear(top, bottom, wx, wy);
        }
    }
}

// A small part copied with a border of one pixel each side, transparent or repeating its edge,
// so that every bilinear sample reads its four taps directly: on sprites a third of the pixels
// lie on the edge, and testing each tap there costs more than the copy.
struct Bordered {
    const u32* bits; // the part's own top-left pixel
    i64 stride;
    i64 width;
    i64 height;
    bool pad;
};

Bordered CopyBordered(const Source& src)
{
    thread_local std::vector<u32> copy;
    const int stride = src.width + 2;
    copy.resize(static_cast<std::size_t>(stride) * (src.height + 2));
    u32* const inner = copy.data() + stride + 1;
    for (int y = 0; y < src.height; ++y) {
        const u32* line = src.bits + static_cast<i64>(y) * src.stride;
        u32* row = inner + static_cast<i64>(y) * stride;
        std::copy(line, line + src.width, row);
        row[-1] = src.pad ? line[0] : 0;
        row[src.width] = src.pad ? line[src.width - 1] : 0;
    }
    const auto edgeRow = [&](u32* row, const u32* from) {
        if (src.pad)
            std::copy(from - 1, from + src.width + 1, row - 1);
        else
            std::fill(row - 1, row + src.width + 1, 0u);
    };
    edgeRow(inner - stride, inner);
    edgeRow(inner + static_cast<i64>(src.height) * stride, inner + static_cast<i64>(src.height - 1) * stride);
    return {inner, stride, src.width, src.height, src.pad};
}

void FetchBilinearBordered(const Bordered src, i64 u, i64 v, i64 du, i64 dv, int count, u32* out)
{
    const u32* const bits = src.bits;
    const i64 stride = src.stride;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const i64 su = u - kHalf;
        const i64 sv = v - kHalf;
        i64 x0 = su >> kShift;
        i64 y0 = sv >> kShift;
        if (src.pad) {
            // Beyond the border both taps are the same edge pixel, whatever the weights.
            x0 = std::clamp<i64>(x0, -1, src.width - 1);
            y0 = std::clamp<i64>(y0, -1, src.height - 1);
        } else if (static_cast<std::uint64_t>(x0 + 1) > static_cast<std::uint64_t>(src.width) ||
                   static_cast<std::uint64_t>(y0 + 1) > static_cast<std::uint64_t>(src.height)) {
            out[i] = 0;
            continue;
        }
        const u32* p = bits + y0 * stride + x0;
        out[i] = Bilinear(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)),
                          static_cast<u32>((su >> (kShift - 8)) & 0xff), static_cast<u32>((sv >> (kShift - 8)) & 0xff));
    }
}

void FetchNearest(const Source src, i64 u, i64 v, i64 du, i64 dv, int count, u32* out)
{
    const auto width = static_cast<std::uint64_t>(src.width);
    const auto height = static_cast<std::uint64_t>(src.height);
    const u32* const bits = src.bits;
    const i64 stride = src.stride;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const i64 x = (u - kTie) >> kShift;
        const i64 y = (v - kTie) >> kShift;
        if (static_cast<std::uint64_t>(x) < width && static_cast<std::uint64_t>(y) < height)
            out[i] = bits[y * stride + x];
        else
            out[i] = src.At(x, y);
    }
}

// Where along a row a coordinate moving `step` per pixel stays inside (lo, hi).
class Span {
public:
    Span(i64 step, i64 lo, i64 hi)
        : step(step), lo(lo), hi(hi), inverse(step != 0 ? 1.0 / static_cast<double>(step) : 0)
    {
    }

    // Narrows the columns [first, last] of a row whose coordinate starts at `start`, leaving
    // a pixel of slack each side for the per-pixel tests.
    void Narrow(i64 start, int& first, int& last) const
    {
        if (step == 0) {
            if (start <= lo || start >= hi)
                last = first - 1;
            return;
        }
        double a = static_cast<double>(lo - start) * inverse;
        double b = static_cast<double>(hi - start) * inverse;
        if (a > b)
            std::swap(a, b);
        // Truncation is within a pixel of floor and ceiling, which the slack covers.
        const double high = static_cast<double>(last) + 4;
        first = std::max(first, static_cast<int>(std::clamp(a, -4.0, high)) - 2);
        last = std::min(last, static_cast<int>(std::clamp(b, -4.0, high)) + 2);
    }

private:
    i64 step;
    i64 lo;
    i64 hi;
    double inverse;
};

// Mixes two rows: out = a * (256 - w) / 256 + b * w / 256.
void BlendRows(const u32* a, const u32* b, u32 w, int count, u32* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i iw = kWeights.inverse[w];
    const __m128i dw = kWeights.direct[w];
    const auto mix = [&](__m128i x, __m128i y) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, iw), _mm_mullo_epi16(y, dw)), 8);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
        const __m128i x = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a[i])), zero);
        const __m128i y = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b[i])), zero);
        out[i] = static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(mix(x, y), zero)));
    }
}

// Scaling (and mirroring) without rotation: the columns sampled are the same on every row, so
// they are worked out once, and each row mixes two source rows before sampling across.
void DrawScaled(MemoryImage& dest, const ImageDraw& draw, const Source& src, const Transform2D& inv, bool bilinear)
{
    constexpr double one = static_cast<double>(kOne);
    const Rect& area = draw.area;
    const RowCombiner combine(draw);
    const int w = src.width;
    const i64 du = std::llround(inv.m00 * one);
    const i64 dv = std::llround(inv.m11 * one);
    const i64 u0 = std::llround((inv.m00 * (area.x + 0.5) + inv.m02) * one);
    const i64 v0 = std::llround((inv.m11 * (area.y + 0.5) + inv.m12) * one);

    // Source rows padded by one pixel each side (transparent or repeated), so that every column
    // index from -1 to w is valid.
    thread_local std::vector<u32> buffers;
    thread_local std::vector<int> columns;
    thread_local std::vector<u32> weights;
    buffers.resize(static_cast<std::size_t>(w + 2) * 3 + static_cast<std::size_t>(area.width));
    columns.resize(static_cast<std::size_t>(area.width));
    weights.resize(static_cast<std::size_t>(area.width));
    u32* const top = buffers.data() + 1;
    u32* const bottom = top + (w + 2);
    u32* const mixed = bottom + (w + 2);
    u32* const out = mixed + (w + 1);

    int first = area.width;
    int last = -1;
    for (int i = 0; i < area.width; ++i) {
        const i64 u = u0 + du * i - (bilinear ? kHalf : kTie);
        const i64 x = u >> kShift;
        if (!src.pad && (x < (bilinear ? -1 : 0) || x >= w))
            continue;
        first = std::min(first, i);
        last = i;
        columns[i] = static_cast<int>(std::clamp<i64>(x, -1, w - 1));
        weights[i] = bilinear ? static_cast<u32>((u >> (kShift - 8)) & 0xff) : 0;
    }
    if (first > last)
        return;
    const int count = last - first + 1;

    const auto loadRow = [&](i64 y, u32* row) {
        if (src.pad)
            y = std::clamp<i64>(y, 0, src.height - 1);
        if (y < 0 || y >= src.height) {
            std::fill(row - 1, row + w + 1, 0u);
            return;
        }
        const u32* line = src.bits + y * src.stride;
        std::copy(line, line + w, row);
        row[-1] = src.pad ? line[0] : 0;
        row[w] = src.pad ? line[w - 1] : 0;
    };

    Prefetch(dest.GetBits() + static_cast<i64>(area.y) * dest.GetWidth() + area.x + first, count);
    i64 loaded[2] = {INT64_MIN, INT64_MIN};
    for (int j = 0; j < area.height; ++j) {
        const i64 v = v0 + dv * j - (bilinear ? kHalf : kTie);
        const i64 y = v >> kShift;
        if (!src.pad && (y < (bilinear ? -1 : 0) || y >= src.height))
            continue;
        u32* const target = dest.GetBits() + static_cast<i64>(area.y + j) * dest.GetWidth() + area.x + first;
        if (j + 1 < area.height)
            Prefetch(target + dest.GetWidth(), count);
        const u32* row = top;
        if (bilinear) {
            if (loaded[0] != y) {
                loadRow(y, top);
                loaded[0] = y;
            }
            if (loaded[1] != y + 1) {
                loadRow(y + 1, bottom);
                loaded[1] = y + 1;
            }
            BlendRows(top - 1, bottom - 1, static_cast<u32>((v >> (kShift - 8)) & 0xff), w + 2, mixed - 1);
            for (int i = first; i <= last; ++i) {
                const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + columns[i]));
                const __m128i weighted =
                    _mm_mullo_epi16(_mm_unpacklo_epi8(pair, _mm_setzero_si128()), kWeights.split[weights[i]]);
                const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
                out[i - first] = static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, _mm_setzero_si128())));
            }
        } else {
            if (loaded[0] != y) {
                loadRow(y, top);
                loaded[0] = y;
            }
            for (int i = first; i <= last; ++i)
                out[i - first] = row[columns[i]];
        }
        combine(target, out, count);
    }
}

} // namespace

void DrawTransformed(MemoryImage& dest, const ImageDraw& draw, const Transform2D& inv)
{
    const Image& image = *draw.image;
    const Source src{image.GetBits() + static_cast<i64>(draw.part.y) * image.GetWidth() + draw.part.x, image.GetWidth(),
                     draw.part.width, draw.part.height, draw.edges == Edges::Pad};
    // A part squeezed below 1/2^24 of a pixel is invisible, and larger factors would overflow
    // the fixed-point coordinates.
    constexpr double limit = 1 << 24;
    for (const double m : {inv.m00, inv.m01, inv.m10, inv.m11})
        if (!(std::abs(m) < limit))
            return;
    const bool bilinear = draw.filter == Filter::Bilinear;
    if (inv.m01 == 0 && inv.m10 == 0) {
        DrawScaled(dest, draw, src, inv, bilinear);
        return;
    }
    const Rect& area = draw.area;
    const RowCombiner combine(draw);

    constexpr double one = static_cast<double>(kOne);
    const i64 du = std::llround(inv.m00 * one);
    const i64 dv = std::llround(inv.m10 * one);
    // Beyond these a destination pixel takes nothing from the part.
    const i64 margin = bilinear ? kHalf : kTie;
    const Span across(du, -margin, (static_cast<i64>(src.width) << kShift) + margin);
    const Span down(dv, -margin, (static_cast<i64>(src.height) << kShift) + margin);

    const i64 duRow = std::llround(inv.m01 * one);
    const i64 dvRow = std::llround(inv.m11 * one);
    const double cx = area.x + 0.5;
    const double cy = area.y + 0.5;
    i64 uRow = std::llround((inv.m00 * cx + inv.m01 * cy + inv.m02) * one);
    i64 vRow = std::llround((inv.m10 * cx + inv.m11 * cy + inv.m12) * one);

    // Larger parts are seldom drawn small enough for the copy to pay.
    constexpr i64 smallPart = 64 * 64;
    const bool bordered = bilinear && static_cast<i64>(src.width) * src.height <= smallPart;
    const Bordered copy = bordered ? CopyBordered(src) : Bordered{};

    Prefetch(dest.GetBits() + static_cast<i64>(area.y) * dest.GetWidth() + area.x, area.width);
    u32 row[kChunk];
    for (int y = area.y; y < area.y + area.height; ++y, uRow += duRow, vRow += dvRow) {
        i64 u = uRow;
        i64 v = vRow;
        int first = 0;
        int last = area.width - 1;
        if (!src.pad) {
            across.Narrow(u, first, last);
            down.Narrow(v, first, last);
            first = std::max(first, 0);
        }
        u += du * first;
        v += dv * first;
        u32* out = dest.GetBits() + static_cast<i64>(y) * dest.GetWidth() + area.x;
        if (y + 1 < area.y + area.height)
            Prefetch(out + dest.GetWidth(), area.width);
        for (int x = first; x <= last; x += kChunk) {
            const int count = std::min(kChunk, last - x + 1);
            if (bordered)
                FetchBilinearBordered(copy, u, v, du, dv, count, row);
            else if (bilinear)
                FetchBilinear(src, u, v, du, dv, count, row);
            else
                FetchNearest(src, u, v, du, dv, count, row);
            u += du * count;
            v += dv * count;
            combine(out + x, row, count);
        }
    }
}

} // namespace Sexy::Compositor
