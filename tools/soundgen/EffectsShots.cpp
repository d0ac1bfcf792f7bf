/*
 * Synthesizes four kinds of shot sound, each in numbered variants. A function picks its pitches or
 * decays from tables of three and seeds its noise from kind and variant, so a variant repeats
 * exactly from call to call. Two kinds mix finished layers into one signal; the other two render
 * frame by frame, with oscillators and filters kept outside the lambda so that their state carries
 * over from one frame to the next.
 */
#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/Effects.h"

#include <array>
#include <string>

namespace soundgen {

namespace {

Noise NoiseFor(const char* kind, int variant)
{
    return Noise(SeedFromName(std::string(kind) + std::to_string(variant)));
}

// Variants count from 1: 1, 2 and 3 give 0, 1 and 2, and 4 starts again at 0. The variant must be
// at least 1, since 0 would give -1 and turn into a huge index.
std::size_t Index(int variant) { return static_cast<std::size_t>((variant - 1) % 3); }

} // namespace

// A crossbow: the string's twang and the bolt's hiss.
Signal ShootSimple(int variant)
{
    constexpr std::array<double, 3> kString = {196.0, 220.0, 175.0};
    constexpr std::array<double, 3> kHiss = {3200.0, 2800.0, 3600.0};
    Noise noise = NoiseFor("shoot_simple", variant);
    Signal out = Signal::Mono(0.26);
    Add(out, Pluck(kString[Index(variant)], 0.16, 0.12, 0.7, noise), 0.0, 1.0f);
    Add(out, Whoosh(0.22, kHiss[Index(variant)], 1100.0, 1.5, 0.01, 0.05, noise), 0.005, 1.6f);
    return out;
}

// A mortar: a low thump with a burst of dirt.
Signal ShootGround(int variant)
{
    constexpr std::array<double, 3> kStart = {120.0, 135.0, 108.0};
    constexpr std::array<double, 3> kDecay = {0.08, 0.07, 0.095};
    Noise noise = NoiseFor("shoot_ground", variant);
    Oscillator body(Wave::Sine);
    Svf dirt(1500.0, 0.7);
    const double start = kStart[Index(variant)], decay = kDecay[Index(variant)];
    return Render(0.3, [&](double t) {
        // The cutoff sinks towards 250 Hz as the dirt settles: 2500 Hz at the start, about 1078 Hz
        // after 0.04 s.
        dirt.Set(Glide(t, 2500.0, 250.0, 0.04), 0.7);
        const double thump = Strike(t, 0.001, decay) * body.Next(Glide(t, start, 42.0, 0.05));
        const double burst = Strike(t, 0.0005, 0.035) * dirt.LowPass(noise.White());
        return thump + 0.7 * burst;
    });
}

// A magic bolt for flyers: a rising, buzzing zap with sparks.
Signal ShootAir(int variant)
{
    constexpr std::array<double, 3> kFrom = {520.0, 600.0, 460.0};
    constexpr std::array<double, 3> kTo = {1900.0, 2300.0, 1700.0};
    Noise noise = NoiseFor("shoot_air", variant);
    Oscillator buzz(Wave::Square);
    Oscillator ring(Wave::Sine);
    Svf tone(2500.0, 2.0);
    auto sparks = Biquad::HighPass(6000.0);
    const double from = kFrom[Index(variant)], to = kTo[Index(variant)];
    return Render(0.24, [&](double t) {
        // Rises by equal ratios, not equal steps, so the pitch climbs evenly to the ear: from 520
        // to 1900 Hz it passes 994 Hz at 0.05 s. The min() holds it at the target from 0.1 s on.
        const double f = from * std::pow(to / from, std::min(1.0, t / 0.1));
        tone.Set(f * 2.0, 2.0);
        const double zap = tone.LowPass(buzz.Next(f)) * 0.6 + 0.5 * ring.Next(f * 1.5);
        return Strike(t, 0.003, 0.06) * zap + Strike(t, 0.002, 0.03) * 0.4 * sparks.Process(noise.White());
    });
}

// A frost bolt: glassy, inharmonic ringing over a breath of cold air.
Signal ShootBrake(int variant)
{
    constexpr std::array<double, 3> kPitch = {1480.0, 1660.0, 1320.0};
    Noise noise = NoiseFor("shoot_brake", variant);
    const double pitch = kPitch[Index(variant)];
    Signal out =
        Modal(pitch, {{1.0, 0.6, 0.07}, {1.34, 0.45, 0.06}, {1.93, 0.35, 0.05}, {2.61, 0.3, 0.04}, {3.7, 0.2, 0.03}},
              0.28, 0.004);
    Add(out, Whoosh(0.26, 7000.0, 3500.0, 0.8, 0.02, 0.06, noise), 0.0, 0.9f);
    Add(out, Modal(pitch * 2.02, {{1.0, 0.3, 0.04}, {1.5, 0.2, 0.03}}, 0.2, 0.002), 0.04);
    return out;
}

} // namespace soundgen
