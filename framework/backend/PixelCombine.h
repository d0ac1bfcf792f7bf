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
          inverseAlpha(_mm_set1_epi16(static_cast<short>(255 - (argb >> 24)))), opaque(argb >> 24 == 255)
    {
    }

    __m128i colour;
    __m128i inverseAlpha; // what of the destination an opaque source pixel, tinted, leaves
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

// Four destination pixels with four source pixels laid over or added.
template <bool Additive> inline __m128i Blend4(__m128i d, __m128i s)
{
    return Additive ? _mm_adds_epu8(d, s) : Over4(d, s);
}

// The same with the source unpacked into two halves of 16-bit lanes.
template <bool Additive> inline __m128i BlendUnpacked4(__m128i d, __m128i lo, __m128i hi)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i dLo = _mm_unpacklo_epi8(d, zero);
    const __m128i dHi = _mm_unpackhi_epi8(d, zero);
    if constexpr (Additive)
        return _mm_packus_epi16(_mm_add_epi16(dLo, lo), _mm_add_epi16(dHi, hi));
    else
        return _mm_packus_epi16(OverUnpacked(dLo, lo), OverUnpacked(dHi, hi));
}

// The source multiplied channel by channel by the tint, kept in 16-bit lanes for the blend.
inline void TintUnpacked(__m128i s, const UnpackedTint& tint, __m128i& lo, __m128i& hi)
{
    const __m128i zero = _mm_setzero_si128();
    lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint.colour));
    hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint.colour));
}

template <bool Additive> inline __m128i BlendTinted4(__m128i d, __m128i s, const UnpackedTint& tint)
{
    __m128i lo, hi;
    TintUnpacked(s, tint, lo, hi);
    return BlendUnpacked4<Additive>(d, lo, hi);
}

// Four pixels of `dest` under four source pixels, in place, skipping what needs no work: empty
// sources, and the destination under opaque ones.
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

template <bool Additive> inline void CombineTinted4(std::uint32_t* dest, __m128i s, const UnpackedTint& tint)
{
    if (AllZero(s))
        return;
    __m128i lo, hi;
    TintUnpacked(s, tint, lo, hi);
    __m128i* out = reinterpret_cast<__m128i*>(dest);
    if (Additive || !AllOpaque(s)) {
        _mm_storeu_si128(out, BlendUnpacked4<Additive>(_mm_loadu_si128(out), lo, hi));
    } else if (tint.opaque) {
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    } else {
        // Opaque pixels tinted all take the tint's alpha, so what they leave needs no shuffling.
        const __m128i zero = _mm_setzero_si128();
        const __m128i d = _mm_loadu_si128(out);
        const __m128i keptLo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), tint.inverseAlpha));
        const __m128i keptHi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), tint.inverseAlpha));
        _mm_storeu_si128(out, _mm_packus_epi16(_mm_add_epi16(lo, keptLo), _mm_add_epi16(hi, keptHi)));
    }
}

// One to three pixels (the rest of a group zero) gathered into a vector in registers: through
// memory, the wide load would wait for the narrow stores to finish.
inline __m128i GatherTail(const std::uint32_t* p, int n)
{
    return _mm_set_epi32(0, n > 2 ? static_cast<int>(p[2]) : 0, n > 1 ? static_cast<int>(p[1]) : 0,
                         static_cast<int>(p[0]));
}

inline void ScatterTail(std::uint32_t* p, int n, __m128i v)
{
    p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    if (n > 1)
        p[1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 4)));
    if (n > 2)
        p[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}

// Inlined into the loops over whole sprites, so that its constants stay in registers from row to row.
template <bool Additive, bool Tinted>
[[gnu::always_inline]] inline void CombineRow(std::uint32_t* dest, const std::uint32_t* src, int count,
                                              const UnpackedTint& tint)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if constexpr (Tinted)
            CombineTinted4<Additive>(dest + i, s, tint);
        else
            Combine4<Additive>(dest + i, s);
    }
    // The last one to three pixels as one group, touching nothing past the row.
    if (i < count) {
        const int n = count - i;
        const __m128i s = GatherTail(src + i, n);
        const __m128i d = GatherTail(dest + i, n);
        ScatterTail(dest + i, n, Tinted ? BlendTinted4<Additive>(d, s, tint) : Blend4<Additive>(d, s));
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
