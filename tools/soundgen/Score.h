#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace soundgen {

// Times are in beats from the start of the song; pitches are MIDI note numbers.
struct Note {
    double beat;
    double beats;
    int pitch;
    float velocity;
};

struct Chord {
    double beat;
    double beats;
    int root; // pitch class, 0 = C
    std::vector<int> intervals;
};

// "E5:1.5 F#5:.5 G5 r:2 -:1 | A5!" : a pitch or "r" (rest) or "-" (holds the previous note
// longer), an optional length in beats (else the previous length), "!" for an accent; each
// bar line checks that the bar before it holds `barBeats`. Throws std::invalid_argument on a
// malformed token or bar.
std::vector<Note> Melody(std::string_view text, double startBeat, float velocity = 0.8f, double barBeats = 4.0);

// "Em D C:2 B7:2": chord symbols (m, 7, m7, maj7, 6, m6, sus2, sus4, dim, aug, add9) with
// optional lengths, `beatsEach` by default.
std::vector<Chord> Progression(std::string_view text, double startBeat, double beatsEach = 4.0);

// Chord tones from `lowest` upwards within an octave, then on up: close voicings that move
// little from chord to chord.
std::vector<int> Voicing(const Chord& chord, int lowest, int count);

// A bass line repeated through each chord: "R:1 5:.5 8:.5 3 7 L r" (root, third, fifth,
// seventh, octave, fifth below, rest), with the root in `octave`.
std::vector<Note> BassLine(const std::vector<Chord>& chords, std::string_view pattern, int octave,
                           float velocity = 0.8f);

// Broken chords: `pattern` lists indices into the voicing from `lowest`, one every `step` beats.
std::vector<Note> Arpeggio(const std::vector<Chord>& chords, std::string_view pattern, double step, int lowest,
                           float velocity = 0.6f);

// Whole chords on the hits of `rhythm` (as for Hits), each `length` beats (0: up to the next hit
// or the chord's end).
std::vector<Note> Stabs(const std::vector<Chord>& chords, std::string_view rhythm, double step, int lowest, int voices,
                        double length, float velocity = 0.6f);

// Percussion hits, one character per `step` beats: 'X' accent, 'x' normal, 'o' ghost, '-' none
// (spaces and '|' are skipped); the pattern is played `repeats` times in a row.
std::vector<Note> Hits(std::string_view pattern, double startBeat, double step, int repeats, int pitch = 60);

void Append(std::vector<Note>& to, const std::vector<Note>& notes);
std::vector<Chord> Joined(std::initializer_list<std::vector<Chord>> parts);
std::vector<Note> Transposed(std::vector<Note> notes, int semitones, float velocityScale = 1.0f);

} // namespace soundgen
