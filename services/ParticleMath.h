#pragma once

#include <cstdint>

namespace Sexy {

// The emitters' own generator: the run-time library's constants, state starting at 0, never
// seeded. Returns a + (b - a) x (bits 16-31 of the state) / 65535, so both ends are reachable.
class ParticleRandom {
public:
    float Next(float a, float b);
    uint32_t State() const { return state; }

private:
    uint32_t state = 0;
};

// The generator all emitters share (main thread only).
ParticleRandom& SharedParticleRandom();
float GetParticleRandom(float a, float b);

// The classic bit-trick estimate with one Newton step (factor 0.4999, as the effects were tuned).
float ComputeFastInverseSqrt(float v);
// A zero vector stays zero.
void NormalizeVector(float& x, float& y);

// A x 2^24 + R x 2^16 + G x 2^8 + B, each channel clamped to 0..1 first, so that a colour
// beyond the range cannot carry into its neighbour.
uint32_t ConvertColorToArgb(float red, float green, float blue, float alpha);

} // namespace Sexy
