#pragma once

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Mastering.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Signal.h"
#include "tools/soundgen/Voices.h"

#include <initializer_list>

namespace soundgen {

using Wave = Oscillator::Wave;

// `seconds` of mono, one sample per call of `sampleAt(t)`; the callable may keep state.
template <typename SampleAt> Signal Render(double seconds, SampleAt&& sampleAt)
{
    Signal out = Signal::Mono(seconds);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<float>(sampleAt(static_cast<double>(i) / kSampleRate));
    return out;
}

// Small struck bells (glockenspiel bars) on the given MIDI notes, `spacing` seconds apart.
Signal Chime(std::initializer_list<double> notes, double spacing, double decay, double seconds);

// A band of noise whose centre glides from `fromHz` to `toHz`, shaped by Strike(attack, decay).
Signal Whoosh(double seconds, double fromHz, double toHz, double q, double attack, double decay, Noise& noise);

// A dry knock on wood.
Signal Knock(double frequency, Noise& noise);

// A struck piece of metal (blade, armour, coin), inharmonic and bright.
Signal Metal(double frequency, double decay, double seconds);

// A sung vowel: a buzzing source at `pitchAt(t)` through two formants.
template <typename PitchAt, typename LevelAt>
Signal Voice(double seconds, double formant1, double formant2, PitchAt&& pitchAt, LevelAt&& levelAt)
{
    Oscillator source(Wave::Saw);
    auto first = Biquad::BandPass(formant1, 5.0);
    auto second = Biquad::BandPass(formant2, 8.0);
    return Render(seconds, [&](double t) {
        const float s = source.Next(pitchAt(t));
        return levelAt(t) * (1.4 * first.Process(s) + 0.8 * second.Process(s));
    });
}

} // namespace soundgen
