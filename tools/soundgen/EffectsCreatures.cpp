/*
 * Makes the monster and villager sounds by sending a buzzing source through vowel formants, with
 * noise or struck partials added for the blows. Noise is seeded from the sound's name, so each run
 * repeats the same samples.
 */
#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/Effects.h"

#include <array>
#include <string>

namespace soundgen {

// A monster's last grunt: a growl that sinks, over a wet splat.
Signal Death(int variant)
{
    constexpr std::array<double, 3> kPitch = {260.0, 200.0, 330.0};
    constexpr std::array<double, 3> kFormant = {650.0, 820.0, 520.0};
    constexpr std::array<double, 3> kLength = {0.45, 0.52, 0.4};
    // Variants count from 1 and wrap after 3, so 4 takes the pitch of 1 but its own noise seed.
    // Values below 1 must not be passed, as a negative remainder would become a huge index.
    const auto v = static_cast<std::size_t>((variant - 1) % 3);
    Noise noise(SeedFromName("death" + std::to_string(variant)));
    Oscillator wobble(Wave::Sine);
    const double length = kLength[v];
    Signal out = Voice(
        length, kFormant[v], kFormant[v] * 2.6,
        [&](double t) {
            // Variant 1 sinks from 260 towards 91 Hz, wavering by 6 percent 28 times a second.
            return Glide(t, kPitch[v], kPitch[v] * 0.35, length * 0.5) * (1.0 + 0.06 * wobble.Next(28.0));
        },
        [&](double t) { return Strike(t, 0.01, length * 0.35); });
    auto splat = Biquad::LowPass(1400.0);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] += static_cast<float>(0.5 * Strike(static_cast<double>(i) / kSampleRate, 0.001, 0.04)) *
                          splat.Process(noise.White());
    return out;
}

// A villager stops and calls: "he-elp!" in two rising syllables.
Signal Help()
{
    const Curve pitch({{0.0, 340.0}, {0.11, 390.0}, {0.16, 430.0}, {0.3, 470.0}, {0.42, 360.0}});
    // Shares its time axis with the pitch: the dip to 0.15 at 0.13 s parts the syllables, and zero
    // is reached before the 0.46 s end.
    const Curve level({{0.0, 0.0}, {0.02, 1.0}, {0.1, 0.8}, {0.13, 0.15}, {0.16, 1.0}, {0.33, 0.8}, {0.44, 0.0}});
    return Voice(
        0.46, 550.0, 1900.0, [&](double t) { return pitch.At(t); }, [&](double t) { return level.At(t); });
}

// A villager caught: a low, dull blow and a falling sigh.
Signal Kill()
{
    Noise noise(SeedFromName("kill"));
    // The 0.85 s leave room for the sigh, which runs from 0.12 to 0.72 s.
    Signal out = Modal(98.0, {{1.0, 1.0, 0.25}, {1.47, 0.6, 0.18}, {2.09, 0.4, 0.12}, {2.9, 0.2, 0.08}}, 0.85, 0.002);
    Add(out, Whoosh(0.2, 900.0, 300.0, 0.8, 0.001, 0.05, noise), 0.0, 0.8f);
    Signal sigh = Voice(
        0.6, 400.0, 900.0, [](double t) { return Glide(t, 392.0, 300.0, 0.25); },
        [](double t) { return Strike(t, 0.04, 0.2); });
    Add(out, sigh, 0.12, 0.7f);
    return out;
}

} // namespace soundgen
