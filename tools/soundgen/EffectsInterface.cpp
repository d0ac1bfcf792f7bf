#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/Effects.h"

namespace soundgen {

// A crisp, short button tick.
Signal Click1()
{
    Noise noise(SeedFromName("click1"));
    Signal out = Modal(1900.0, {{1.0, 1.0, 0.009}, {2.3, 0.45, 0.005}, {3.9, 0.2, 0.003}}, 0.11, 0.0003);
    auto snap = Biquad::HighPass(3000.0);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] += static_cast<float>(0.4 * Strike(static_cast<double>(i) / kSampleRate, 0.0002, 0.002)) *
                          snap.Process(noise.White());
    return out;
}

// A softer, rounder "tock" with a little upward lift, for the title menu.
Signal Click2()
{
    Noise noise(SeedFromName("click2"));
    Signal out = Knock(880.0, noise);
    out.samples.resize(ToFrames(0.14));
    Add(out, Modal(1320.0, {{1.0, 0.6, 0.03}, {2.0, 0.15, 0.015}}, 0.1, 0.002), 0.022);
    return out;
}

// A refusal: two short, dissonant buzzer beeps.
Signal Alarm()
{
    Oscillator low(Wave::Square), high(Wave::Square);
    auto tone = Biquad::LowPass(2400.0);
    const Curve gate(
        {{0.0, 0.0}, {0.005, 1.0}, {0.12, 1.0}, {0.13, 0.0}, {0.18, 0.0}, {0.185, 1.0}, {0.31, 1.0}, {0.33, 0.0}});
    return Render(0.36, [&](double t) { return gate.At(t) * 0.5 * tone.Process(low.Next(311.0) + high.Next(330.0)); });
}

// Coins poured into a purse.
Signal Sell()
{
    Signal out = Signal::Mono(0.6);
    constexpr double kTimes[] = {0.0, 0.055, 0.1, 0.17, 0.24};
    constexpr double kPitches[] = {2650.0, 3100.0, 2400.0, 2900.0, 3350.0};
    for (std::size_t i = 0; i < 5; ++i) {
        const Signal coin = Modal(
            kPitches[i], {{1.0, 0.7, 0.09}, {1.47, 0.5, 0.07}, {2.09, 0.4, 0.05}, {2.56, 0.3, 0.04}}, 0.35, 0.0003);
        Add(out, coin, kTimes[i], i == 0 ? 1.0f : 0.7f);
    }
    return out;
}

// A pick-up: a quick rising "bloop" with a sparkle.
Signal Take()
{
    Oscillator blip(Wave::Sine);
    Signal out = Render(0.26, [&](double t) {
        const double f = 480.0 * std::pow(3.0, std::min(1.0, t / 0.07));
        return Strike(t, 0.002, 0.05) * blip.Next(f);
    });
    Add(out, Chime({96.0}, 0.0, 0.08, 0.22), 0.035, 0.5f);
    return out;
}

} // namespace soundgen
