#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Instruments.h"

namespace soundgen {

namespace {

// Notes of the band's brass, for calls and fanfares.
Signal BrassNote(double note, double gate, Noise& noise) { return Brass()(MidiToHz(note), gate, noise); }

} // namespace

// The dragon takes wing: a long roar, a growl under a breath of fire.
Signal FeatureDragon()
{
    Noise noise(SeedFromName("feature_dragon"));
    Oscillator growl(Wave::Saw), flutter(Wave::Sine);
    Svf throat(400.0, 3.0), breath(1200.0, 0.8);
    const Curve level({{0.0, 0.0}, {0.12, 1.0}, {0.7, 0.85}, {1.4, 0.0}});
    std::size_t frame = 0;
    return Render(1.42, [&](double t) {
        if (frame++ % 16 == 0) {
            throat.Set(Glide(t, 520.0, 260.0, 0.6), 3.0);
            breath.Set(Glide(t, 2200.0, 700.0, 0.5), 0.8);
        }
        const double rumble = 1.0 + 0.35 * flutter.Next(23.0);
        const double voice = throat.BandPass(growl.Next(Glide(t, 95.0, 58.0, 0.7) * (1.0 + 0.02 * noise.White())));
        return level.At(t) * (0.9 * voice * rumble + 0.5 * breath.BandPass(noise.White()));
    });
}

// The gun fires: a heavy boom that rolls away.
Signal FeatureGun()
{
    Noise noise(SeedFromName("feature_gun"));
    Oscillator body(Wave::Sine);
    Svf blast(3000.0, 0.7);
    auto rumble = Biquad::LowPass(160.0);
    std::size_t frame = 0;
    return Render(1.2, [&](double t) {
        if (frame++ % 16 == 0)
            blast.Set(Glide(t, 3500.0, 180.0, 0.06), 0.7);
        const double boom = Strike(t, 0.001, 0.18) * body.Next(Glide(t, 95.0, 31.0, 0.08));
        const double flash = Strike(t, 0.0005, 0.09) * blast.LowPass(noise.White());
        const double roll = Strike(t, 0.05, 0.35) * rumble.Process(noise.White()) * 3.0;
        return boom + 0.8 * flash + roll;
    });
}

// The knight rides out: a short trumpet call.
Signal FeatureKnight()
{
    Noise noise(SeedFromName("feature_knight"));
    Signal out = Signal::Mono(1.05);
    constexpr double kNotes[] = {67.0, 72.0, 76.0, 79.0};
    constexpr double kTimes[] = {0.0, 0.12, 0.24, 0.36};
    for (std::size_t i = 0; i < 4; ++i)
        Add(out, BrassNote(kNotes[i], i == 3 ? 0.45 : 0.09, noise), kTimes[i], i == 3 ? 1.0f : 0.8f);
    Add(out, BrassNote(72.0, 0.45, noise), 0.36, 0.5f);
    return out;
}

// The knight falls: armour clattering down, then a sinking horn.
Signal FeatureKnightDead()
{
    Noise noise(SeedFromName("feature_knight_dead"));
    Signal out = Signal::Mono(1.35);
    constexpr double kHits[] = {0.0, 0.09, 0.16, 0.27};
    constexpr double kPitches[] = {620.0, 540.0, 710.0, 480.0};
    for (std::size_t i = 0; i < 4; ++i)
        Add(out, Metal(kPitches[i], 0.09, 0.3), kHits[i], 0.8f - 0.15f * static_cast<float>(i));
    Add(out, Whoosh(0.3, 3000.0, 900.0, 0.7, 0.001, 0.04, noise), 0.0, 0.6f);
    Add(out, BrassNote(67.0, 0.25, noise), 0.3, 0.6f);
    Add(out, BrassNote(62.0, 0.25, noise), 0.58, 0.55f);
    Add(out, BrassNote(58.0, 0.45, noise), 0.84, 0.5f);
    return out;
}

// A sword strikes: one bright clang.
Signal FeatureKnightFight()
{
    Noise noise(SeedFromName("feature_knight_fight"));
    Signal out = Metal(1350.0, 0.1, 0.3);
    Add(out, Metal(1980.0, 0.06, 0.2), 0.002, 0.5f);
    Add(out, Whoosh(0.05, 6000.0, 4000.0, 0.7, 0.0003, 0.008, noise), 0.0, 1.2f);
    return out;
}

// The bugaboo: a wobbling ghostly "boo" and a whistle that falls.
Signal FeatureScare()
{
    Oscillator wobble(Wave::Sine), whistle(Wave::Sine);
    Signal out = Voice(
        1.1, 320.0, 800.0,
        [&](double t) { return Glide(t, 190.0, 115.0, 0.5) * std::pow(2.0, 0.09 * wobble.Next(6.0)); },
        [](double t) { return Strike(t, 0.12, 0.35); });
    Signal ghost =
        Render(1.0, [&](double t) { return Strike(t, 0.2, 0.3) * whistle.Next(Glide(t, 760.0, 380.0, 0.5)); });
    Add(out, ghost, 0.05, 0.25f);
    return out;
}

// One step of the sun's ray: a short, bright sizzle.
Signal FeatureSun()
{
    Noise noise(SeedFromName("feature_sun"));
    Oscillator shimmer(Wave::Sine), chirp(Wave::Sine);
    auto fizz = Biquad::HighPass(5500.0);
    return Render(0.22, [&](double t) {
        const double crackle = fizz.Process(noise.White()) * (0.6 + 0.4 * shimmer.Next(60.0));
        const double ray = chirp.Next(2400.0 + 2500.0 * t);
        return Strike(t, 0.004, 0.06) * (0.7 * crackle + 0.35 * ray);
    });
}

} // namespace soundgen
