/*
 * Synthesises percussion as mono signals, mixing oscillators or modal partials with filtered noise
 * under short strike envelopes. Most voices fill their buffer sample by sample and fade its end as
 * the last step, so that a tail still sounding there does not click. The noise generator belongs
 * to the caller and moves on with each draw, so voices sharing one come out differently if their
 * order changes. Oscillators, filters and envelopes keep state too, and are created anew for each
 * hit.
 */
#include "tools/soundgen/Drums.h"

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Voices.h"

#include <array>
#include <cmath>

namespace soundgen {

namespace {

// The cast makes this a floating-point division, so times between whole seconds survive.
double TimeOf(std::size_t frame) { return static_cast<double>(frame) / kSampleRate; }

// Six detuned squares: the metallic ring under hats and cymbals.
class MetalRing {
public:
    // Moves all six oscillators on by one sample, so it must be called exactly once per output
    // sample. Dividing by their number keeps the sum within the range of a single one.
    float Next()
    {
        float sum = 0.0f;
        for (std::size_t i = 0; i < kRatios.size(); ++i)
            sum += oscillators_[i].Next(kBase * kRatios[i]);
        return sum / static_cast<float>(kRatios.size());
    }

private:
    static constexpr double kBase = 410.0;
    // Ratios that are not whole numbers keep the squares from fusing into one pitch. The highest
    // fundamental is only about 1598 Hz (410 * 3.897); what passes the voices' higher filters is
    // mostly the squares' harmonics.
    static constexpr std::array<double, 6> kRatios = {1.0, 1.483, 1.801, 2.546, 2.631, 3.897};
    // Needs as many entries as kRatios, since Next walks both with one index.
    std::array<Oscillator, 6> oscillators_ = {
        Oscillator(Oscillator::Wave::Square), Oscillator(Oscillator::Wave::Square),
        Oscillator(Oscillator::Wave::Square), Oscillator(Oscillator::Wave::Square),
        Oscillator(Oscillator::Wave::Square), Oscillator(Oscillator::Wave::Square)};
};

} // namespace

Signal Kick(double punch, Noise& noise)
{
    Signal out = Signal::Mono(0.45);
    Oscillator body(Oscillator::Wave::Sine);
    auto click = Biquad::HighPass(2500.0);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const double t = TimeOf(i);
        // The pitch falls towards 46 Hz, from 210 Hz at punch 1. Punch also scales the beater, so
        // at 0 only a sine starting from 150 Hz remains.
        const double f = Glide(t, 150.0 + 60.0 * punch, 46.0, 0.035);
        const double beater = click.Process(noise.White()) * Strike(t, 0.0005, 0.004) * 0.5 * punch;
        out.samples[i] = static_cast<float>(Strike(t, 0.001, 0.16) * body.Next(f) + beater);
    }
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Signal Snare(double tone, Noise& noise)
{
    Signal out = Signal::Mono(0.32);
    Oscillator drum(Oscillator::Wave::Triangle);
    auto wires = Biquad::HighPass(1500.0);
    auto presence = Biquad::Peak(4500.0, 1.0, 4.0);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const double t = TimeOf(i);
        // Tone scales the drum alone; at 0 only the wires are left. The rattle has the longer
        // decay and outlasts the pitch.
        const double body = tone * Strike(t, 0.001, 0.05) * drum.Next(Glide(t, 260.0, 185.0, 0.02));
        const double rattle = presence.Process(wires.Process(noise.White())) * Strike(t, 0.001, 0.075);
        out.samples[i] = static_cast<float>(0.7 * body + 0.8 * rattle);
    }
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Signal HiHat(double decay, Noise& noise)
{
    // The length follows the decay: 0.05 gives 0.32 s.
    Signal out = Signal::Mono(decay * 6.0 + 0.02);
    MetalRing ring;
    auto air = Biquad::HighPass(7000.0);
    auto shine = Biquad::BandPass(10000.0, 1.0);
    StrikeEnvelope envelope(0.0005, decay);
    for (float& sample : out.samples) {
        const double metal = shine.Process(ring.Next());
        const double hiss = air.Process(noise.White());
        sample = static_cast<float>(envelope.Next() * (0.8 * metal + 0.6 * hiss));
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

Signal Clap(Noise& noise)
{
    Signal out = Signal::Mono(0.3);
    auto band = Biquad::BandPass(1200.0, 1.4);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const double t = TimeOf(i);
        // Three hands a few milliseconds apart, then the room.
        double envelope = 0.0;
        // The hands fall at 0, 11 and 22 ms. Taking the maximum instead of the sum keeps
        // overlapping strikes from adding up. Strike is given negative times before a hand falls
        // and must not be positive there.
        for (int hand = 0; hand < 3; ++hand)
            envelope = std::max(envelope, Strike(t - hand * 0.011, 0.0008, 0.006));
        // The room enters at 33 ms, where a fourth hand would fall.
        envelope = std::max(envelope, 0.7 * Strike(t - 0.033, 0.001, 0.07));
        out.samples[i] = static_cast<float>(envelope) * band.Process(noise.White()) * 2.5f;
    }
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Signal Shaker(Noise& noise)
{
    Signal out = Signal::Mono(0.12);
    auto band = Biquad::HighPass(5000.0);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const double t = TimeOf(i);
        // The 12 ms attack, far slower than in the other voices, makes a swish instead of a hit.
        out.samples[i] = static_cast<float>(Strike(t, 0.012, 0.025)) * band.Process(noise.White());
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

Signal Tom(double frequency, double decay, Noise& noise)
{
    Signal out = Signal::Mono(decay * 5.0);
    Oscillator skin(Oscillator::Wave::Sine);
    Oscillator overtone(Oscillator::Wave::Sine);
    auto thud = Biquad::LowPass(1800.0);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const double t = TimeOf(i);
        // The skin starts 1.6 times too high and settles: a 70 Hz tom begins at 112 Hz.
        const double f = Glide(t, frequency * 1.6, frequency, 0.04);
        // The overtone follows the same glide and is damped twice, here and by the envelope of the
        // whole body.
        const double body = skin.Next(f) + 0.3 * overtone.Next(f * 1.59) * Strike(t, 0.001, decay * 0.3);
        const double hit = thud.Process(noise.White()) * Strike(t, 0.0005, 0.012);
        out.samples[i] = static_cast<float>(Strike(t, 0.001, decay) * body * 0.8 + 0.6 * hit);
    }
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Signal Woodblock(double frequency)
{
    // Each row is a partial's frequency ratio, level and decay. At 800 Hz they lie at 800, 2208
    // and 4320 Hz, the higher ones dying sooner.
    return Modal(frequency, {{1.0, 1.0, 0.035}, {2.76, 0.45, 0.018}, {5.4, 0.2, 0.01}}, 0.2, 0.0005);
}

Signal Cymbal(double decay, Noise& noise)
{
    Signal out = Signal::Mono(decay * 4.0);
    MetalRing ring;
    auto air = Biquad::HighPass(4500.0);
    auto body = Biquad::BandPass(6500.0, 0.7);
    // One envelope shapes both ring and hiss, so they fade together.
    StrikeEnvelope envelope(0.002, decay);
    for (float& sample : out.samples)
        sample =
            static_cast<float>(envelope.Next() * (0.5 * body.Process(ring.Next()) + 0.7 * air.Process(noise.White())));
    FadeEdges(out, 0.0, 0.05);
    return out;
}

Signal Timpani(double frequency, double decay, Noise& noise)
{
    Signal out = Modal(frequency,
                       {{1.0, 1.0, decay},
                        {1.504, 0.5, decay * 0.7},
                        {1.742, 0.3, decay * 0.5},
                        {2.0, 0.25, decay * 0.4},
                        {2.245, 0.15, decay * 0.3}},
                       decay * 4.0, 0.003);
    auto mallet = Biquad::LowPass(900.0);
    // The mallet's noise is laid over the finished partials, and the loop takes its length from
    // them.
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] += static_cast<float>(Strike(TimeOf(i), 0.001, 0.02)) * mallet.Process(noise.White());
    FadeEdges(out, 0.0, 0.05);
    return out;
}

} // namespace soundgen
