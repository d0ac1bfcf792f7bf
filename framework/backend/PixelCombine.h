#pragma once

// SSE2 arithmetic on premultiplied ARGB pixels, four at a time, shared by our own blitters.
#include "framework/Compositor.h"

#include <cstdint>

#if !defined(__SSE2__)
#error "the sprite blitters are written for SSE2 (every x86-64 processor has it)"
#endif
#include <emmintrin.h>

namespace Sexy::Compositor {

// Asks for a destination span ahead of use: sprites land anywhere on a frame far larger than the
// caches, and waiting for its rows otherwise takes as long as all the arithmetic.
inline void Prefetch(const std::uint32_t* begin, int count)
{
    const char* p = reinterpret_cast<const char*>(begin);
    const char* end = reinterpret_cast<const char*>(begin + count);
    for (; p < end; p += 64)
        _mm_prefetch(p, _MM_HINT_T0);
    _mm_prefetch(end - 1, _MM_HINT_T0);
}

// x / 255 rounded, for each 16-bit lane holding at most 255 * 255 + 255: the same as
// (x + 128 + ((x + 128) >> 8)) >> 8, in two steps.
inline __m128i Div255(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }

// Each pixel's alpha copied to its four 16-bit lanes (two unpacked pixels).
inline __m128i SpreadAlpha(__m128i px16)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// A premultiplied tint, unpacked once into the four 16-bit lanes of each of two pixels.
struct UnpackedTint {
    explicit UnpackedTint(std::uint32_t argb)
        : colour(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(argb)), _mm_setzero_si128())),
          opaque(argb >> 24 == 255)
    {
    }

    __m128i colour;
    bool opaque;
};

// src + dest * (1 - src alpha) for two unpacked pixels; lanes above 255 (only from sources
// whose colour exceeds their alpha) saturate when packed.
inline __m128i OverUnpacked(__m128i d16, __m128i s16)
{
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), SpreadAlpha(s16));
    return _mm_add_epi16(s16, Div255(_mm_mullo_epi16(d16, inverse)));
}

// dest = src + dest * (1 - src alpha) for four pixels.
inline __m128i Over4(__m128i d, __m128i s)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(OverUnpacked(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero)),
                            OverUnpacked(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero)));
}

inline bool AllZero(__m128i s) { return _mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff; }

inline bool AllOpaque(__m128i s)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255))) == 0xffff;
}

// Four source pixels laid over or added onto four destination pixels. Empty sources leave the
// destination untouched.
template <bool Additive> inline void Combine4(std::uint32_t* dest, __m128i s)
{
    __m128i* out = reinterpret_cast<__m128i*>(dest);
    if constexpr (Additive) {
        // Cheaper done than tested.
        _mm_storeu_si128(out, _mm_adds_epu8(_mm_loadu_si128(out), s));
    } else if (!AllZero(s)) {
        _mm_storeu_si128(out, AllOpaque(s) ? s : Over4(_mm_loadu_si128(out), s));
    }
}

// Four source pixels, unpacked into two halves of 16-bit lanes, laid over or added onto four
// destination pixels.
template <bool Additive> inline void CombineUnpacked4(std::uint32_t* dest, __m128i lo, __m128i hi)
{
    __m128i* out = reinterpret_cast<__m128i*>(dest);
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_loadu_si128(out);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero);
    const __m128i dHi = _mm_unpackhi_epi8(d, zero);
    if constexpr (Additive)
        _mm_storeu_si128(out, _mm_packus_epi16(_mm_add_epi16(dLo, lo), _mm_add_epi16(dHi, hi)));
    else
        _mm_storeu_si128(out, _mm_packus_epi16(OverUnpacked(dLo, lo), OverUnpacked(dHi, hi)));
}

// The same as Combine4 with the source multiplied channel by channel by the tint on the way,
// kept in 16-bit lanes from the multiplication to the blend.
template <bool Additive> inline void CombineTinted4(std::uint32_t* dest, __m128i s, const UnpackedTint& tint)
{
    if (AllZero(s))
        return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint.colour));
    const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint.colour));
    if (!Additive && tint.opaque && AllOpaque(s))
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_packus_epi16(lo, hi));
    else
        CombineUnpacked4<Additive>(dest, lo, hi);
}

template <bool Additive, bool Tinted>
void CombineRow(std::uint32_t* dest, const std::uint32_t* src, int count, const UnpackedTint& tint)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if constexpr (Tinted)
            CombineTinted4<Additive>(dest + i, s, tint);
        else
            Combine4<Additive>(dest + i, s);
    }
    // The last one to three pixels as one group, copied in and out by hand so that nothing past
    // the row is touched (a library copy would cost more than the pixels).
    if (i < count) {
        const int n = count - i;
        std::uint32_t from[4] = {src[i], 0, 0, 0};
        std::uint32_t to[4] = {dest[i], 0, 0, 0};
        if (n > 1) {
            from[1] = src[i + 1];
            to[1] = dest[i + 1];
        }
        if (n > 2) {
            from[2] = src[i + 2];
            to[2] = dest[i + 2];
        }
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if constexpr (Tinted)
            CombineTinted4<Additive>(to, s, tint);
        else
            Combine4<Additive>(to, s);
        dest[i] = to[0];
        if (n > 1)
            dest[i + 1] = to[1];
        if (n > 2)
            dest[i + 2] = to[2];
    }
}

// The row loop that a draw's blend mode and tint call for, with the tint unpacked once.
class RowCombiner {
public:
    explicit RowCombiner(const ImageDraw& draw) : tint(draw.tint), row(Choose(draw)) {}

    // `src` laid over or added onto `dest`.
    void operator()(std::uint32_t* dest, const std::uint32_t* src, int count) const { row(dest, src, count, tint); }

private:
    using Row = void (*)(std::uint32_t*, const std::uint32_t*, int, const UnpackedTint&);

    static Row Choose(const ImageDraw& draw)
    {
        if (draw.op == Op::Add)
            return draw.tinted ? &CombineRow<true, true> : &CombineRow<true, false>;
        return draw.tinted ? &CombineRow<false, true> : &CombineRow<false, false>;
    }

    UnpackedTint tint;
    Row row;
};

} // namespace Sexy::Compositor
