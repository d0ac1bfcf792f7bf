// The sound generator's synthesis, driven directly: the score notation, the tuning of the
// band's instruments and the circular rendering that lets songs loop.

#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Score.h"
#include "tools/soundgen/Song.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace soundgen;

// The fundamental of a stretch of the signal by normalised autocorrelation, refined between lags.
double EstimatePitch(const std::vector<float>& s, std::size_t from, std::size_t count, double low, double high)
{
    // Dividing by the energies of both windows keeps the result comparable between lags when a
    // note fades, so a quieter second window does not lower it. The tiny addend prevents a
    // division by zero on silence. The signal must extend beyond from + count by the longest lag
    // tried.
    const auto correlation = [&](std::size_t lag) {
        double sum = 0.0, energyA = 0.0, energyB = 0.0;
        for (std::size_t i = from; i < from + count; ++i) {
            sum += static_cast<double>(s[i]) * s[i + lag];
            energyA += static_cast<double>(s[i]) * s[i];
            energyB += static_cast<double>(s[i + lag]) * s[i + lag];
        }
        return sum / std::sqrt(energyA * energyB + 1e-30);
    };
    // A lag is a period in samples, so the highest frequency gives the shortest lag and the lowest
    // gives the longest.
    const auto shortest = static_cast<std::size_t>(kSampleRate / high);
    const auto longest = static_cast<std::size_t>(kSampleRate / low) + 1;
    // One extra lag is computed on either side of the range, because the peak search and the
    // refinement both read the neighbours of a lag.
    std::vector<double> r(longest + 2, 0.0);
    for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag)
        r[lag] = correlation(lag);
    // The first lag that comes close to the best one avoids picking a multiple of the period.
    double best = 0.0;
    for (std::size_t lag = shortest; lag <= longest; ++lag)
        best = std::max(best, r[lag]);
    // Two periods match almost as well as one, so taking the best lag outright could land an
    // octave too low. The search stops at the first local peak that reaches 90% of the best value.
    std::size_t lag = shortest;
    while (!(r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]))
        ++lag;
    const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
    // The top of a parabola through the three points gives the fraction of a lag. With a = 0.90, b
    // = 1.00 and c = 0.96 the offset is 0.5 * -0.06 / -0.14, about 0.21, towards the larger
    // neighbour.
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return kSampleRate / (static_cast<double>(lag) + offset);
}

// An octave is 1200 cents and a semitone 100; the result is negative when the frequency lies below
// the reference.
double Cents(double frequency, double reference) { return 1200.0 * std::log2(frequency / reference); }

TEST(SoundScore, MelodyCarriesLengthsHoldsRestsAndAccents)
{
    const std::vector<Note> notes = Melody("C4:1 D4 E4 - | r:2 F#5:2! | B#3:4 | Cb4:4 |", 8.0, 0.5f);
    ASSERT_EQ(notes.size(), 6u);
    struct Expected {
        double beat, beats;
        int pitch;
        float velocity;
    };
    // Beats count on from the start at 8. D4 takes over the length 1 from C4, the hold stretches
    // E4 to 2, and the rest fills beats 12 to 14 without producing a note. The accent raises 0.5
    // to 0.625. B#3 and Cb4 cross the octave border: 59 + 1 = 60 and 60 - 1 = 59.
    const Expected expected[] = {{8.0, 1.0, 60, 0.5f},    {9.0, 1.0, 62, 0.5f},  {10.0, 2.0, 64, 0.5f},
                                 {14.0, 2.0, 78, 0.625f}, {16.0, 4.0, 60, 0.5f}, {20.0, 4.0, 59, 0.5f}};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_DOUBLE_EQ(notes[i].beat, expected[i].beat);
        EXPECT_DOUBLE_EQ(notes[i].beats, expected[i].beats);
        EXPECT_EQ(notes[i].pitch, expected[i].pitch);
        EXPECT_FLOAT_EQ(notes[i].velocity, expected[i].velocity);
    }
}

TEST(SoundScore, MalformedScoresAreRefused)
{
    // The cases cover an unknown note letter, an octave out of range, a missing octave, lengths
    // that are zero, not a number or negative, and a hold with no note before it. The last two
    // have bars of 3 and 5 beats, where a bar holds 4.
    const char* const melodies[] = {"H4", "C9", "C", "C4:0", "C4:x", "C4:-1", "- C4", "C4:3 |", "C4:2 D4:3 |"};
    for (const char* text : melodies)
        EXPECT_THROW(Melody(text, 0.0), std::invalid_argument) << text;
    EXPECT_THROW(Progression("C Cq", 0.0), std::invalid_argument);
    EXPECT_THROW(Progression("X", 0.0), std::invalid_argument);
    EXPECT_THROW(BassLine(Progression("C", 0.0), "R 9", 2), std::invalid_argument);
    EXPECT_THROW(Hits("x-?", 0.0, 0.25, 1), std::invalid_argument);
}

TEST(SoundScore, ChordsVoiceCloseAboveTheLowestNote)
{
    // A chord without a length lasts 4 beats: F#m7 covers 4 to 8, Bb:2 covers 8 to 10 and Gsus4
    // starts at 10. Roots count semitones from C, so F# is 6.
    const std::vector<Chord> chords = Progression("F#m7 Bb:2 Gsus4", 4.0);
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords[0].root, 6);
    EXPECT_EQ(chords[0].intervals, (std::vector<int>{0, 3, 7, 10}));
    EXPECT_DOUBLE_EQ(chords[1].beat, 8.0);
    EXPECT_DOUBLE_EQ(chords[1].beats, 2.0);
    EXPECT_DOUBLE_EQ(chords[2].beat, 10.0);
    EXPECT_EQ(chords[2].intervals, (std::vector<int>{0, 5, 7}));

    // The voicing climbs through the chord's notes from the first one at or above 60 and goes on
    // into the next octave when more voices are asked for, so the root need not be at the bottom.
    EXPECT_EQ(Voicing(chords[0], 60, 5), (std::vector<int>{61, 64, 66, 69, 73})); // C#4 E4 F#4 A4 C#5
    EXPECT_EQ(Voicing(chords[1], 60, 3), (std::vector<int>{62, 65, 70}));         // D4 F4 Bb4
}

TEST(SoundScore, PatternsFollowTheChords)
{
    const std::vector<Chord> chords = Progression("C G7", 0.0);
    std::vector<int> bass;
    for (const Note& note : BassLine(chords, "R:1 5 8 7", 2))
        bass.push_back(note.pitch);
    // Each chord runs through the pattern once, one beat per step, from its root in octave 2: 36
    // for C and 43 for G. The steps 5, 8 and 7 add 7, 12 and 10 semitones, so the plain C chord
    // gets a minor seventh too.
    EXPECT_EQ(bass, (std::vector<int>{36, 43, 48, 46, 43, 50, 55, 53}));

    // The pattern picks from the voicing 57, 60, 64 by index. Two beats in steps of half a beat
    // give four notes, one more than the pattern has.
    const std::vector<Note> arpeggio = Arpeggio(Progression("Am:2", 0.0), "0 2 1", 0.5, 57);
    ASSERT_EQ(arpeggio.size(), 4u);
    EXPECT_EQ(arpeggio[0].pitch, 57); // A3
    EXPECT_EQ(arpeggio[1].pitch, 64); // E4
    EXPECT_EQ(arpeggio[2].pitch, 60); // C4
    EXPECT_EQ(arpeggio[3].pitch, 57); // the pattern starts again
    EXPECT_DOUBLE_EQ(arpeggio[3].beat, 1.5);

    // A held stab lasts up to the next hit.
    const std::vector<Note> stabs = Stabs(Progression("C", 0.0), "x--x", 1.0, 60, 3, 0.0);
    // Two hits of three voices each make six notes, so index 3 is the first voice of the second
    // hit. That hit lasts until the chord ends at beat 4.
    ASSERT_EQ(stabs.size(), 6u);
    EXPECT_DOUBLE_EQ(stabs[0].beats, 3.0);
    EXPECT_DOUBLE_EQ(stabs[3].beat, 3.0);
    EXPECT_DOUBLE_EQ(stabs[3].beats, 1.0);

    const std::vector<Note> hits = Hits("X-o | x", 2.0, 0.25, 2);
    // Blanks and the bar line take no time, so one pass is four steps of 0.25, or one beat. It
    // holds three hits, and index 3 therefore opens the second pass at beat 3.
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_DOUBLE_EQ(hits[1].beat, 2.5);
    EXPECT_FLOAT_EQ(hits[1].velocity, 0.45f);
    EXPECT_DOUBLE_EQ(hits[3].beat, 3.0);
}

TEST(SoundVoices, TheBandPlaysInTune)
{
    struct Case {
        const char* name;
        Instrument instrument;
    };
    const Case cases[] = {{"harp", Harp()},        {"guitar", Guitar()},      {"pizzicato", Pizzicato()},
                          {"flute", Flute()},      {"strings", Strings()},    {"brass", Brass()},
                          {"pad", SoftPad()},      {"warm bass", WarmBass()}, {"pluck bass", PluckBass()},
                          {"saw lead", SawLead()}, {"chip lead", ChipLead()}, {"marimba", Marimba()}};
    for (const Case& c : cases)
        for (const double frequency : {110.0, 440.0, 1046.5}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(frequency) + " Hz");
            // A fresh generator with the same argument for each note keeps a result independent of
            // the cases that ran before it.
            Noise noise(7);
            const Signal note = c.instrument(frequency, 0.8, noise);
            // The pitch estimate needs enough signal: it starts at 0.08 s, spans 0.12 s and adds
            // the longest lag, about 0.0145 s at 110 Hz, which ends near 0.215 s.
            ASSERT_GT(note.Frames(), ToFrames(0.25));
            const double heard =
                EstimatePitch(note.samples, ToFrames(0.08), ToFrames(0.12), frequency / 1.6, frequency * 1.6);
            EXPECT_NEAR(Cents(heard, frequency), 0.0, 12.0) << "heard " << heard << " Hz";
        }
}

// An instrument that rings a sine for two seconds, whatever the note's length.
Signal RingingSine(double frequency, double, Noise&)
{
    Signal out = Signal::Mono(2.0);
    for (std::size_t i = 0; i < out.Frames(); ++i)
        out.samples[i] = static_cast<float>(
            0.5 * std::sin(2.0 * 3.141592653589793 * frequency * static_cast<double>(i) / kSampleRate));
    return out;
}

TEST(SoundSong, WhatRingsPastTheEndIsLaidOverTheStart)
{
    Song song;
    song.name = "test";
    song.bpm = 120.0;
    song.bars = 1; // two seconds
    Track& track = song.AddTrack(RingingSine, 1.0f, 0.0f, 0.0f);
    track.humanize = 0.0f;
    // At 120 beats a minute the note starts at 1.5 s and its sine rings until 3.5 s. The loop is 2
    // s long, so the last 1.5 s have to fold back onto its start.
    track.notes = Melody("r:3 A4:1", 0.0);

    const Signal loop = RenderSong(song);
    ASSERT_EQ(loop.channels, 2);
    ASSERT_EQ(loop.Frames(), ToFrames(2.0));
    // Nothing starts in the first beat and a half, yet the last note sounds there.
    double early = 0.0;
    // Samples of the two channels alternate, so 2 * i reads the left one. The 0.4 s examined lie
    // well before the note's own start.
    for (std::size_t i = 0; i < ToFrames(0.4); ++i)
        early = std::max(early, static_cast<double>(std::fabs(loop.samples[2 * i])));
    EXPECT_GT(early, 0.5);
    // The sine runs on across the seam as between any two of its samples.
    const double steepest = 2.0 * 3.141592653589793 * 440.0 / kSampleRate * 0.84;
    // Compares the first frame with the last in each channel. A sine's largest step between
    // samples is 2 * pi * frequency / rate times its amplitude, here taken as 0.84, with 1% of
    // slack; a tail that was cut off or laid down at the wrong place could jump further than that.
    for (int c = 0; c < 2; ++c)
        EXPECT_LE(std::fabs(loop.samples[static_cast<std::size_t>(c)] -
                            loop.samples[loop.samples.size() - 2 + static_cast<std::size_t>(c)]),
                  steepest * 1.01);
}

} // namespace
