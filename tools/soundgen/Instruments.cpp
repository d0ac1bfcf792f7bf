/*
 * Builds the instruments: each function returns a callable that takes a frequency, a gate and a
 * noise source and renders one note as a finished signal. Sustained and synthetic voices fill in
 * an AnalogPatch and pass it through FromPatch(); plucked, struck and drum sounds call their own
 * generators directly. The callables share one parameter list, so those that have no use for the
 * pitch, the gate or the noise leave that parameter unnamed.
 */
#include "tools/soundgen/Instruments.h"

#include "tools/soundgen/Drums.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

namespace {

using Wave = Oscillator::Wave;

// Captures the patch by value, because the caller's local patch is gone by the time a note is
// played.
Instrument FromPatch(const AnalogPatch& patch)
{
    return [patch](double frequency, double gate, Noise& noise) { return Analog(patch, frequency, gate, noise); };
}

} // namespace

Instrument Harp()
{
    return [](double frequency, double gate, Noise& noise) {
        // Harp strings ring on after the note; the player does not damp them.
        return Pluck(frequency, gate + 1.2, 1.4, 0.55, noise);
    };
}

// Passes the gate on unchanged, so unlike the harp it gets no extra ringing time.
Instrument Guitar()
{
    return [](double frequency, double gate, Noise& noise) { return Pluck(frequency, gate, 1.0, 0.75, noise); };
}

// Ignores the gate: a long written note sounds no longer than a short one.
Instrument Pizzicato()
{
    return [](double frequency, double, Noise& noise) { return Pluck(frequency, 0.25, 0.22, 0.45, noise); };
}

Instrument Flute()
{
    AnalogPatch p;
    p.wave = Wave::Triangle;
    p.cutoff = 1800.0;
    p.keyTracking = 2.0;
    p.resonance = 0.6;
    // Attack, decay, sustain level and release, in the order in which Adsr declares them. Here the
    // level peaks at 0.06 s and has fallen to about 0.91 at 0.36 s, on its way to 0.85.
    p.amp = {0.06, 0.3, 0.85, 0.18};
    p.vibratoDepth = 0.12;
    p.vibratoRate = 5.2;
    p.vibratoDelay = 0.2;
    p.breath = 0.35;
    return FromPatch(p);
}

Instrument Strings()
{
    AnalogPatch p;
    p.wave = Wave::Saw;
    p.unison = 3;
    p.detuneCents = 9.0;
    p.cutoff = 1400.0;
    p.keyTracking = 1.5;
    p.resonance = 0.6;
    // The slow attack needs room: a note held for only 0.1 s gets to 0.4 of full level before its
    // release begins. StringsStaccato() is the voice for fast passages.
    p.amp = {0.25, 0.5, 0.9, 0.45};
    p.vibratoDepth = 0.08;
    p.vibratoRate = 5.0;
    p.vibratoDelay = 0.3;
    return FromPatch(p);
}

Instrument StringsStaccato()
{
    AnalogPatch p;
    p.wave = Wave::Saw;
    p.unison = 3;
    p.detuneCents = 8.0;
    p.cutoff = 900.0;
    p.cutoffEnvelope = 2500.0;
    p.cutoffDecay = 0.06;
    p.keyTracking = 1.0;
    // The level drops towards 0.25 soon after the attack, so even a held note keeps its accent at
    // the front.
    p.amp = {0.008, 0.09, 0.25, 0.06};
    return FromPatch(p);
}

Instrument Brass()
{
    AnalogPatch p;
    p.wave = Wave::Saw;
    p.unison = 2;
    p.detuneCents = 6.0;
    p.cutoff = 500.0;
    p.cutoffEnvelope = 2600.0;
    p.cutoffDecay = 0.25;
    p.keyTracking = 1.2;
    p.resonance = 0.9;
    p.amp = {0.04, 0.3, 0.8, 0.15};
    p.vibratoDepth = 0.1;
    p.vibratoDelay = 0.35;
    p.scoop = 0.6;
    return FromPatch(p);
}

Instrument SoftPad()
{
    AnalogPatch p;
    p.wave = Wave::Triangle;
    p.unison = 3;
    p.detuneCents = 12.0;
    p.cutoff = 1100.0;
    p.resonance = 0.5;
    // With 0.9 s of release, chords overlap the ones that follow; leave time for that at the end
    // of a phrase.
    p.amp = {0.6, 1.0, 0.85, 0.9};
    return FromPatch(p);
}

Instrument WarmBass()
{
    AnalogPatch p;
    p.wave = Wave::Saw;
    p.subOctave = 0.0;
    p.cutoff = 260.0;
    p.cutoffEnvelope = 700.0;
    p.cutoffDecay = 0.12;
    p.keyTracking = 1.0;
    p.resonance = 0.8;
    p.amp = {0.006, 0.25, 0.65, 0.08};
    return FromPatch(p);
}

Instrument PluckBass()
{
    AnalogPatch p;
    p.wave = Wave::Square;
    p.cutoff = 220.0;
    p.cutoffEnvelope = 1400.0;
    p.cutoffDecay = 0.05;
    p.keyTracking = 0.8;
    p.resonance = 1.1;
    p.amp = {0.003, 0.18, 0.3, 0.06};
    return FromPatch(p);
}

Instrument SawLead()
{
    AnalogPatch p;
    p.wave = Wave::Saw;
    p.unison = 2;
    p.detuneCents = 7.0;
    p.cutoff = 900.0;
    p.cutoffEnvelope = 2200.0;
    p.cutoffDecay = 0.15;
    p.keyTracking = 1.5;
    p.resonance = 1.0;
    p.amp = {0.01, 0.25, 0.7, 0.12};
    p.vibratoDepth = 0.15;
    p.vibratoDelay = 0.3;
    return FromPatch(p);
}

Instrument ChipLead()
{
    AnalogPatch p;
    p.wave = Wave::Pulse;
    p.pulseWidth = 0.25;
    p.cutoff = 5000.0;
    p.keyTracking = 2.0;
    p.amp = {0.004, 0.12, 0.45, 0.05};
    p.vibratoDepth = 0.18;
    p.vibratoRate = 6.5;
    p.vibratoDelay = 0.15;
    return FromPatch(p);
}

Instrument Celesta()
{
    return [](double frequency, double, Noise&) { return FmBell(frequency, 3.5, 1.6, 0.5, 1.6); };
}

Instrument Marimba()
{
    return [](double frequency, double, Noise&) {
        // The upper partials die away much sooner than the first, which leaves a dull tone after a
        // bright knock. A 440 Hz note also rings at about 1729 and 4048 Hz.
        return Modal(frequency, {{1.0, 1.0, 0.28}, {3.93, 0.25, 0.06}, {9.2, 0.06, 0.02}}, 0.9, 0.001);
    };
}

Instrument Glockenspiel()
{
    return [](double frequency, double, Noise&) {
        // The ratios are those of a freely vibrating bar, so the overtones are not whole multiples
        // of the note.
        return Modal(frequency, {{1.0, 1.0, 0.7}, {2.76, 0.35, 0.25}, {5.40, 0.18, 0.12}, {8.93, 0.08, 0.06}}, 1.8,
                     0.0008);
    };
}

// The punch is fixed when the instrument is built; the note's pitch and gate change nothing.
Instrument KickDrum(double punch)
{
    return [punch](double, double, Noise& noise) { return Kick(punch, noise); };
}

Instrument SnareDrum(double tone)
{
    return [tone](double, double, Noise& noise) { return Snare(tone, noise); };
}

// Differs from OpenHat() only in the first argument to HiHat(), 0.025 against 0.16.
Instrument ClosedHat()
{
    return [](double, double, Noise& noise) { return HiHat(0.025, noise); };
}

Instrument OpenHat()
{
    return [](double, double, Noise& noise) { return HiHat(0.16, noise); };
}

Instrument HandClap()
{
    return [](double, double, Noise& noise) { return Clap(noise); };
}

Instrument ShakerEgg()
{
    return [](double, double, Noise& noise) { return Shaker(noise); };
}

Instrument TomDrum(double decay)
{
    return [decay](double frequency, double, Noise& noise) { return Tom(frequency, decay, noise); };
}

Instrument WoodBlock()
{
    return [](double frequency, double, Noise&) { return Woodblock(frequency); };
}

Instrument CrashCymbal()
{
    return [](double, double, Noise& noise) { return Cymbal(0.7, noise); };
}

Instrument TimpaniDrum()
{
    return [](double frequency, double, Noise& noise) { return Timpani(frequency, 0.6, noise); };
}

} // namespace soundgen
