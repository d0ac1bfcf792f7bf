/*
 * Renders single notes as mono signals in four ways: a noise burst circulating in a delay loop, a
 * sum of decaying sines, a modulated sine, and filtered oscillators. Each method fixes the length
 * first, fills the samples one by one and ends with FadeEdges, so that a note cut off before
 * silence does not click. Pluck and Analog draw from the caller's Noise, so the order of calls on
 * one generator affects the result.
 */
#include "tools/soundgen/Voices.h"

#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

Signal Pluck(double frequency, double gate, double decay, double brightness, Noise& noise)
{
    constexpr double kRelease = 0.08;
    Signal out = Signal::Mono(gate + kRelease);
    const std::size_t frames = out.Frames();

    // The averaging in the loop adds half a sample of delay.
    const double loopDelay = std::max(1.5, kSampleRate / frequency - 0.5);
    // At a rate of 48000, 440 Hz has a period of 109.09 samples, so loopDelay is 108.59, whole is
    // 108 and fraction 0.59. The lower limit of 1.5 keeps whole at 1 or more, so the loop never
    // reads the sample it is about to write.
    const auto whole = static_cast<std::size_t>(loopDelay);
    const double fraction = loopDelay - static_cast<double>(whole);
    const std::size_t excitation = whole + 1;

    // A burst of noise, darker for a soft pluck, without the DC that would hang in the loop.
    std::vector<float> burst(excitation);
    // Squaring gives finer control at the dark end: brightness 0.5 yields 3200, and 1 yields
    // 12200.
    OnePole tone(200.0 + brightness * brightness * 12000.0);
    double mean = 0.0;
    for (float& b : burst) {
        b = tone.Process(noise.White());
        mean += b;
    }
    mean /= static_cast<double>(excitation);
    for (float& b : burst)
        b = static_cast<float>(b - mean);

    // The gain applies once per trip round the loop. In `decay` seconds there are decay *
    // frequency trips, which multiply to 1/e. After the gate the time is 0.02 s, so the 0.08 s
    // release brings the string down to about e^-4, or 2 percent.
    const double heldGain = std::exp(-1.0 / (decay * frequency));
    const double dampedGain = std::exp(-1.0 / (0.02 * frequency));
    const std::size_t gateFrames = ToFrames(gate);
    std::vector<float>& y = out.samples;
    // Before the start the string is silent; the test also keeps the unsigned subtraction from
    // wrapping.
    const auto past = [&y](std::size_t n, std::size_t back) { return n >= back ? y[n - back] : 0.0f; };
    for (std::size_t n = 0; n < frames; ++n) {
        const double gain = n < gateFrames ? heldGain : dampedGain;
        // The weights add up to 1 and blend the two-point average with the fractional delay. For
        // 440 Hz above they are 0.205, 0.5 and 0.295 at 108, 109 and 110 samples, a mean delay of
        // 109.09.
        const double feedback =
            0.5 * (1.0 - fraction) * past(n, whole) + 0.5 * past(n, whole + 1) + 0.5 * fraction * past(n, whole + 2);
        const double input = n < excitation ? burst[n] : 0.0;
        y[n] = static_cast<float>(input + gain * feedback);
    }
    FadeEdges(out, 0.0005, 0.004);
    return out;
}

Signal Modal(double frequency, const std::vector<Mode>& modes, double seconds, double attack)
{
    Signal out = Signal::Mono(seconds);
    for (const Mode& mode : modes) {
        const double f = frequency * mode.ratio;
        // Partials close to or above half the sample rate would fold back as false lower tones, so
        // they are left out.
        if (f >= kSampleRate * 0.45)
            continue;
        Oscillator sine(Oscillator::Wave::Sine);
        StrikeEnvelope envelope(attack, mode.decay);
        for (float& sample : out.samples)
            sample += static_cast<float>(mode.gain * envelope.Next()) * sine.Next(f);
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

Signal FmBell(double frequency, double ratio, double index, double decay, double seconds)
{
    Signal out = Signal::Mono(seconds);
    double carrier = 0.0, modulator = 0.0;
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double envelope = Strike(t, 0.002, decay);
        // The modulation fades 2.5 times as fast as the loudness, so the tail approaches a pure
        // sine.
        const double depth = index * Strike(t, 0.002, decay * 0.4);
        // The index is in radians and phases are in cycles, hence the division by two pi.
        const double phase = carrier + depth * SineCycles(modulator) / (2.0 * std::numbers::pi);
        out.samples[i] = static_cast<float>(envelope) * SineCycles(phase);
        carrier += frequency / kSampleRate;
        modulator += frequency * ratio / kSampleRate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

Signal Analog(const AnalogPatch& patch, double frequency, double gate, Noise& noise)
{
    Signal out = Signal::Mono(patch.amp.Length(gate));
    const int unison = std::max(1, patch.unison);
    std::vector<Oscillator> oscillators;
    std::vector<double> detune;
    for (int v = 0; v < unison; ++v) {
        // Spread voices evenly over +-detune; random start phases keep unisons from beating in step.
        const double spread = unison == 1 ? 0.0 : (2.0 * v / (unison - 1) - 1.0) * patch.detuneCents;
        // With three voices and 12 cents the spreads are -12, 0 and +12; the outer ratio is
        // 2^(12/1200), about 1.007. A single voice skips the division by unison - 1, which would
        // be zero.
        detune.push_back(std::pow(2.0, spread / 1200.0));
        oscillators.emplace_back(patch.wave, unison == 1 ? 0.0 : noise.Uniform(), patch.pulseWidth);
    }
    Oscillator sub(Oscillator::Wave::Square);
    Oscillator vibrato(Oscillator::Wave::Sine);
    Svf filter(patch.cutoff, patch.resonance);
    Svf breathBand(frequency * 2.0, 2.0);
    // Voices with random phases add in power rather than amplitude, so the square root keeps
    // loudness roughly equal for any count.
    const float voiceGain = 1.0f / std::sqrt(static_cast<float>(unison));

    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double semitones = 0.0;
        if (patch.scoop > 0.0 && t < 0.4)
            semitones -= patch.scoop * std::exp(-t / 0.04);
        if (patch.vibratoDepth > 0.0) {
            const double fadeIn = std::clamp((t - patch.vibratoDelay) / 0.3, 0.0, 1.0);
            semitones += patch.vibratoDepth * fadeIn * vibrato.Next(patch.vibratoRate);
        }
        const double f = semitones == 0.0 ? frequency : frequency * std::exp2(semitones / 12.0);

        float sample = 0.0f;
        for (int v = 0; v < unison; ++v)
            sample += oscillators[static_cast<std::size_t>(v)].Next(f * detune[static_cast<std::size_t>(v)]);
        sample *= voiceGain;
        if (patch.subOctave > 0.0)
            sample += static_cast<float>(patch.subOctave) * sub.Next(f * 0.5);
        if (patch.breath > 0.0)
            sample += static_cast<float>(patch.breath) * breathBand.BandPass(noise.White());

        // The cutoff moves slowly enough to be refreshed every 16 samples. Sample 0 is included,
        // so the note starts with the envelope fully open. cutoffDecay must not be zero, as t = 0
        // would then give 0/0.
        if (i % 16 == 0) {
            const double cutoff =
                patch.cutoff + patch.keyTracking * f + patch.cutoffEnvelope * std::exp(-t / patch.cutoffDecay);
            filter.Set(cutoff, patch.resonance);
        }
        out.samples[i] = filter.LowPass(sample) * static_cast<float>(patch.amp.Level(t, gate));
    }
    FadeEdges(out, 0.0, 0.003);
    return out;
}

} // namespace soundgen
