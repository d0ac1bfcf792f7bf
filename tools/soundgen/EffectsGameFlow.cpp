#include "tools/soundgen/Drums.h"
#include "tools/soundgen/EffectKit.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Instruments.h"

namespace soundgen {

namespace {

struct Step {
    double at;
    double note;
    double gate;
    float gain;
};

// A short phrase on one of the band's instruments.
Signal Phrase(const Instrument& instrument, std::initializer_list<Step> steps, double seconds, Noise& noise)
{
    Signal out = Signal::Mono(seconds);
    for (const Step& step : steps)
        Add(out, instrument(MidiToHz(step.note), step.gate, noise), step.at, step.gain);
    return out;
}

} // namespace

// Two seconds before a wave: a war horn over two drum beats.
Signal BeginWave()
{
    Noise noise(SeedFromName("begin_wave"));
    Signal out =
        Phrase(Brass(), {{0.05, 50.0, 0.45, 0.9f}, {0.6, 57.0, 0.6, 1.0f}, {0.6, 50.0, 0.6, 0.5f}}, 1.45, noise);
    Add(out, Tom(70.0, 0.3, noise), 0.0, 0.9f);
    Add(out, Tom(70.0, 0.3, noise), 0.55, 0.9f);
    return out;
}

// A tower is begun: three hammer blows on wood.
Signal BuildBegin()
{
    Noise noise(SeedFromName("build_begin"));
    Signal out = Signal::Mono(0.6);
    for (const double at : {0.0, 0.17, 0.34})
        Add(out, Knock(520.0 - 120.0 * at, noise), at);
    return out;
}

// The work is done: a last blow and a bright chord.
Signal BuildEnd()
{
    Noise noise(SeedFromName("build_end"));
    Signal out = Knock(480.0, noise);
    out.samples.resize(ToFrames(0.9));
    for (const double note : {84.0, 88.0, 91.0})
        Add(out, Chime({note}, 0.0, 0.3, 0.8), 0.09, 0.45f);
    return out;
}

// The level is lost: a slow, falling minor phrase.
Signal GameOver()
{
    Noise noise(SeedFromName("gameover"));
    Signal out = Phrase(
        Flute(), {{0.0, 69.0, 0.26, 0.9f}, {0.3, 67.0, 0.26, 0.85f}, {0.6, 65.0, 0.26, 0.8f}, {0.9, 64.0, 0.4, 0.85f}},
        1.48, noise);
    Add(out,
        Phrase(Strings(),
               {{0.0, 57.0, 0.75, 0.5f}, {0.0, 60.0, 0.75, 0.4f}, {0.85, 52.0, 0.35, 0.5f}, {0.85, 56.0, 0.35, 0.4f}},
               1.48, noise),
        0.0);
    return out;
}

// The level is won: a fanfare.
Signal Win()
{
    Noise noise(SeedFromName("win"));
    Signal out = Phrase(Brass(),
                        {{0.0, 72.0, 0.08, 0.8f},
                         {0.11, 72.0, 0.08, 0.8f},
                         {0.22, 72.0, 0.08, 0.8f},
                         {0.34, 79.0, 0.6, 1.0f},
                         {0.34, 76.0, 0.6, 0.6f},
                         {0.34, 72.0, 0.6, 0.6f}},
                        1.48, noise);
    Add(out, Chime({84.0, 88.0, 91.0, 96.0}, 0.04, 0.35, 1.1), 0.34, 0.4f);
    Add(out, Timpani(65.4, 0.4, noise), 0.34, 0.5f);
    return out;
}

// The level-end dialog: a cheerful marimba jingle.
Signal Win2()
{
    Noise noise(SeedFromName("win2"));
    return Phrase(Marimba(),
                  {{0.0, 72.0, 0.1, 0.8f},
                   {0.1, 76.0, 0.1, 0.8f},
                   {0.2, 79.0, 0.1, 0.8f},
                   {0.3, 76.0, 0.1, 0.7f},
                   {0.42, 84.0, 0.3, 1.0f},
                   {0.42, 79.0, 0.3, 0.5f}},
                  1.15, noise);
}

} // namespace soundgen
