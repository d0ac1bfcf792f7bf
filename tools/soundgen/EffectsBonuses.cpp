#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Instruments.h"

namespace soundgen {

namespace {

// A glide of a soft saw chord with a closing or opening filter: tape slowing or catching up.
Signal TapeGlide(double seconds, double fromRatio, double toRatio, double cutoffFrom, double cutoffTo)
{
    Oscillator root(Wave::Saw), fifth(Wave::Saw, 0.3), octave(Wave::Saw, 0.6);
    Svf tone(cutoffFrom, 0.9);
    std::size_t frame = 0;
    return Render(seconds, [&](double t) {
        const double progress = std::min(1.0, t / seconds);
        const double ratio = fromRatio * std::pow(toRatio / fromRatio, progress);
        if (frame++ % 16 == 0)
            tone.Set(cutoffFrom * std::pow(cutoffTo / cutoffFrom, progress), 0.9);
        const double chord =
            root.Next(220.0 * ratio) + 0.6 * fifth.Next(330.0 * ratio) + 0.4 * octave.Next(440.0 * ratio);
        return Strike(t, 0.02, seconds * 0.5) * tone.LowPass(static_cast<float>(chord));
    });
}

// Fast glockenspiel-and-chip arpeggio over a noise sweep.
Signal Rush(std::initializer_list<double> notes, double fromHz, double toHz, double seconds, std::uint64_t seed)
{
    Noise noise(seed);
    Signal out = Chime(notes, 0.05, 0.18, seconds);
    double at = 0.0;
    for (const double note : notes) {
        Add(out, ChipLead()(MidiToHz(note), 0.04, noise), at, 0.25f);
        at += 0.05;
    }
    Add(out, Whoosh(seconds, fromHz, toHz, 1.2, seconds * 0.4, seconds * 0.25, noise), 0.0, 0.9f);
    return out;
}

} // namespace

// A bonus delivered home: a bright rising arpeggio.
Signal BonusCome() { return Chime({84.0, 88.0, 91.0, 96.0}, 0.065, 0.22, 0.75); }

// A bonus falls out of a monster: a soft bump and a sparkle.
Signal BonusDrop()
{
    Noise noise(SeedFromName("bonus_drop"));
    Signal out = Knock(320.0, noise);
    out.samples.resize(ToFrames(0.5));
    Add(out, Chime({86.0, 93.0}, 0.07, 0.18, 0.42), 0.03, 0.8f);
    return out;
}

// The mini-game's delivery: a pop and two bells.
Signal BonusDropInInventory()
{
    Oscillator pop(Wave::Sine);
    Signal out =
        Render(0.45, [&](double t) { return Strike(t, 0.002, 0.025) * pop.Next(Glide(t, 900.0, 300.0, 0.02)); });
    Add(out, Chime({84.0, 91.0}, 0.08, 0.2, 0.38), 0.04, 0.8f);
    return out;
}

// A bonus runs out: a soft falling chime.
Signal BonusEnding() { return Chime({91.0, 88.0, 84.0}, 0.11, 0.22, 0.72); }

// Monsters braked: everything sinks and darkens like a slowing tape.
Signal Slowdown() { return TapeGlide(1.0, 1.0, 0.5, 3000.0, 400.0); }

// The brake wears off: it catches up again.
Signal SlowdownEnd() { return TapeGlide(0.55, 0.55, 1.0, 500.0, 3000.0); }

// Loop while the heroes run fast: a running arpeggio of blips over a hum, one second long,
// every part a whole number of periods so that the end runs into the start.
Signal SpeedUpHero()
{
    constexpr double kNotes[] = {76.0, 79.0, 83.0, 88.0, 83.0, 79.0, 76.0, 71.0};
    constexpr double kSlot = 0.125;
    Signal out = Signal::Mono(1.0);
    for (std::size_t i = 0; i < 8; ++i) {
        Oscillator blip(Wave::Sine), overtone(Wave::Sine);
        const double f = MidiToHz(kNotes[i]);
        const Signal step = Render(kSlot - 0.004, [&](double t) {
            const double tail = std::min(1.0, (kSlot - 0.004 - t) / 0.02);
            return Strike(t, 0.002, 0.03) * tail * (blip.Next(f) + 0.3 * overtone.Next(f * 3.0));
        });
        Add(out, step, 0.002 + kSlot * static_cast<double>(i), 0.6f);
    }
    Oscillator hum(Wave::Sine), pulse(Wave::Sine, 0.75);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] += 0.12f * hum.Next(110.0) * (0.75f + 0.25f * pulse.Next(8.0));
    return out;
}

// Towers quickened: a fast arpeggio racing up.
Signal SpeedUpTowers()
{
    return Rush({72.0, 76.0, 79.0, 84.0, 88.0, 91.0}, 500.0, 6000.0, 0.8, SeedFromName("speed_up_towers"));
}

// The quickening ends: the arpeggio runs back down.
Signal SpeedUpTowersEnding()
{
    return Rush({91.0, 88.0, 84.0, 79.0}, 5000.0, 700.0, 0.6, SeedFromName("speed_up_towers_ending"));
}

// Towers strengthened: a swelling low brass chord over a rising sub.
Signal StrengthUpTowers()
{
    Noise noise(SeedFromName("strength_up_towers"));
    Signal out = Signal::Mono(0.95);
    for (const double note : {48.0, 55.0, 60.0, 64.0})
        Add(out, Brass()(MidiToHz(note), 0.55, noise), 0.0, 0.45f);
    Oscillator sub(Wave::Sine);
    const Signal rise =
        Render(0.9, [&](double t) { return Strike(t, 0.3, 0.25) * sub.Next(55.0 * std::pow(2.0, t / 0.6)); });
    Add(out, rise, 0.0, 0.7f);
    Add(out, Chime({84.0, 91.0}, 0.0, 0.25, 0.5), 0.42, 0.5f);
    return out;
}

// The strength ebbs: a falling, closing tone.
Signal StrengthUpTowersEnding()
{
    Oscillator tone(Wave::Saw);
    Svf filter(2000.0, 1.2);
    std::size_t frame = 0;
    return Render(0.62, [&](double t) {
        if (frame++ % 16 == 0)
            filter.Set(Glide(t, 2200.0, 250.0, 0.2), 1.2);
        return Strike(t, 0.01, 0.22) * filter.LowPass(tone.Next(Glide(t, 220.0, 70.0, 0.25)));
    });
}

// The monster killer: lightning cracks, then thunder rolls.
Signal Storm()
{
    Noise noise(SeedFromName("storm"));
    auto crack = Biquad::HighPass(1800.0);
    Svf rumble(300.0, 0.8);
    OnePole swell(3.0);
    std::size_t frame = 0;
    return Render(1.5, [&](double t) {
        if (frame++ % 16 == 0)
            rumble.Set(Glide(t, 450.0, 110.0, 0.4), 0.8);
        double flashes = 0.0;
        for (const double at : {0.0, 0.035, 0.07, 0.12})
            flashes += Strike(t - at, 0.0005, 0.012);
        const double crackle = flashes * crack.Process(noise.White());
        const double roll = Strike(t, 0.06, 0.45) * rumble.LowPass(noise.White()) *
                            (0.6 + 8.0 * std::fabs(swell.Process(noise.White())));
        return 0.6 * crackle + 2.2 * roll;
    });
}

// Loop of the wave clock: tick and tock, one second, silent at both ends.
Signal Timer()
{
    Signal out = Signal::Mono(1.0);
    Add(out, Modal(2300.0, {{1.0, 1.0, 0.012}, {2.7, 0.4, 0.006}}, 0.12, 0.0005), 0.002);
    Add(out, Modal(1650.0, {{1.0, 1.0, 0.014}, {2.7, 0.4, 0.007}}, 0.12, 0.0005), 0.502, 0.85f);
    // The clockwork's ratchet whirrs softly between tick and tock, so the loop never falls silent.
    for (int step = 1; step < 20; ++step)
        if (step != 10)
            Add(out, Modal(3400.0 + 150.0 * (step % 3), {{1.0, 1.0, 0.004}}, 0.03, 0.0003), step * 0.05, 0.07f);
    return out;
}

} // namespace soundgen
