/*
 * Number helpers for particles: a repeatable random sequence, approximate vector normalisation and
 * colour packing.
 */
#include "services/ParticleMath.h"

#include <bit>

namespace Sexy {

float ParticleRandom::Next(float a, float b)
{
    // Unsigned arithmetic wraps by design. The first call gives state 2531011, whose high half is
    // 38, so Next(0, 1) returns about 0.00058.
    state = state * 214013u + 2531011u;
    const double unit = static_cast<double>(state >> 16) / 65535.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

ParticleRandom& SharedParticleRandom()
{
    static ParticleRandom shared;
    return shared;
}

float GetParticleRandom(float a, float b) { return SharedParticleRandom().Next(a, b); }

float ComputeFastInverseSqrt(float v)
{
    const int32_t i = std::bit_cast<int32_t>(v);
    // For v = 0 the estimate is large but finite, so NormalizeVector multiplies zeros by it and
    // gets zeros.
    const float y = std::bit_cast<float>(0x5f3759df - (i >> 1));
    return y * (1.5f - (v * 0.4999f) * y * y);
}

void NormalizeVector(float& x, float& y)
{
    const float scale = ComputeFastInverseSqrt(x * x + y * y);
    x *= scale;
    y *= scale;
}

uint32_t ConvertColorToArgb(float red, float green, float blue, float alpha)
{
    auto channel = [](float v) -> uint32_t {
        // Written as a negation so that NaN also gives 0.
        if (!(v > 0.0f))
            return 0;
        return v >= 1.0f ? 255u : static_cast<uint32_t>(v * 255.0f);
    };
    return (channel(alpha) << 24) | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

} // namespace Sexy
