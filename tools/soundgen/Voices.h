#pragma once

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Signal.h"

#include <vector>

namespace soundgen {

// Plucked string (Karplus-Strong with a fractional delay, so high notes stay in tune).
// `decay` is the time in which the string falls to 1/e while held; after `gate` it is damped.
Signal Pluck(double frequency, double gate, double decay, double brightness, Noise& noise);

// One resonance of a struck body: frequency ratio to the fundamental, gain and 1/e decay time.
struct Mode {
    double ratio;
    double gain;
    double decay;
};

// Struck bodies (bells, bars, wood, metal) as a sum of decaying sines.
Signal Modal(double frequency, const std::vector<Mode>& modes, double seconds, double attack = 0.001);

// Two-operator FM bell: the modulation index falls with the note, so it starts bright.
Signal FmBell(double frequency, double ratio, double index, double decay, double seconds);

// Subtractive synthesiser voice: oscillators (optionally several detuned), a resonant
// low pass with its own envelope, an amplitude envelope, vibrato and a pitch scoop.
struct AnalogPatch {
    Oscillator::Wave wave = Oscillator::Wave::Saw;
    int unison = 1;
    double detuneCents = 0.0;
    double pulseWidth = 0.5;
    double subOctave = 0.0;      // gain of a square one octave down
    double cutoff = 2000.0;      // Hz, before the envelope and key tracking
    double cutoffEnvelope = 0.0; // Hz added at the start of the note
    double cutoffDecay = 0.2;    // 1/e time of that addition
    double keyTracking = 0.0;    // times the note's frequency, added to the cutoff
    double resonance = 0.7;
    Adsr amp;
    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.5;
    double vibratoDelay = 0.25;
    double scoop = 0.0;  // semitones below the note at its start
    double breath = 0.0; // band-passed noise at the pitch, for winds
};

Signal Analog(const AnalogPatch& patch, double frequency, double gate, Noise& noise);

} // namespace soundgen
