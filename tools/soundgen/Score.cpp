/*
 * Turns short text patterns into timed notes and chords for the tracks of a song. Text is cut into
 * tokens, and small parsers read a pitch, a length or a chord quality from them. Progression
 * yields chords, which BassLine, Arpeggio and Stabs walk through, restarting their pattern at each
 * chord, while Melody and Hits make notes straight from text. Beats are absolute throughout, so
 * separately built parts can be put together without shifting them.
 */
#include "tools/soundgen/Score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

// Splits at spaces and line breaks; a '|' is a token of its own.
std::vector<std::string_view> Tokens(std::string_view text)
{
    // The tokens are views into `text`, so they last only as long as its characters do. None is
    // empty, which Melody relies on when it looks at a token's last character.
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\n') {
            ++i;
            continue;
        }
        if (text[i] == '|') {
            tokens.push_back(text.substr(i++, 1));
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '|')
            ++i;
        tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// The same without the bar lines.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words = Tokens(text);
    std::erase(words, std::string_view("|"));
    return words;
}

[[noreturn]] void Malformed(std::string_view what, std::string_view token)
{
    throw std::invalid_argument(std::string(what) + " '" + std::string(token) + "'");
}

double ParseBeats(std::string_view text, std::string_view token)
{
    std::string digits(text);
    if (!digits.empty() && digits.front() == '.')
        digits.insert(digits.begin(), '0');
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the whole text, so "1x" fails. Zero is refused too: BassLine steps
    // forward by this length and would never reach the chord's end.
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0.0)
        Malformed("bad length in", token);
    return value;
}

// Pitch class of "C", "F#", "Bb" ...; `length` receives the characters used.
int ParsePitchClass(std::string_view text, std::size_t& length, std::string_view token)
{
    static const std::map<char, int> kNatural = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (text.empty() || !kNatural.contains(text[0]))
        Malformed("bad note name in", token);
    int pitchClass = kNatural.at(text[0]);
    length = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pitchClass += text[1] == '#' ? 1 : -1;
        length = 2;
    }
    // Adding 12 first keeps Cb from going negative: 0 - 1 + 12 = 11, while B# gives 24 % 12 = 0.
    return (pitchClass + 12) % 12;
}

// Splits "NAME:BEATS" into the name and, when given, the length.
std::string_view SplitLength(std::string_view token, double& beats)
{
    const std::size_t colon = token.find(':');
    // Without a colon `beats` is left alone, so the caller decides what holds then: the previous
    // length in Melody and BassLine, the default in Progression.
    if (colon == std::string_view::npos)
        return token;
    beats = ParseBeats(token.substr(colon + 1), token);
    return token.substr(0, colon);
}

std::vector<int> Quality(std::string_view name, std::string_view token)
{
    // Semitones above the root, in the order root, third (or the tone that replaces it), fifth,
    // then an added tone. DegreeInterval picks tones by these positions.
    static const std::map<std::string_view, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}}, {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},     {"dim", {0, 3, 6}},  {"aug", {0, 4, 8}},   {"add9", {0, 4, 7, 14}}};
    const auto found = kQualities.find(name);
    if (found == kQualities.end())
        Malformed("unknown chord quality in", token);
    return found->second;
}

int DegreeInterval(const Chord& chord, std::string_view degree, std::string_view token)
{
    const auto tone = [&chord](std::size_t index, int fallback) {
        return index < chord.intervals.size() ? chord.intervals[index] : fallback;
    };
    if (degree == "R")
        return 0;
    if (degree == "3")
        return tone(1, 4);
    if (degree == "5")
        return tone(2, 7);
    // The fourth tone counts as the seventh if it lies within the octave, so a "6" chord gives 9.
    // A triad, or add9 with its 14, falls back to a minor seventh, 10.
    if (degree == "7")
        return chord.intervals.size() > 3 && chord.intervals[3] < 12 ? chord.intervals[3] : 10;
    if (degree == "8")
        return 12;
    if (degree == "L")
        return tone(2, 7) - 12;
    Malformed("unknown bass degree in", token);
}

float HitVelocity(char c)
{
    switch (c) {
    case 'X':
        return 1.0f;
    case 'x':
        return 0.75f;
    case 'o':
        return 0.45f;
    default:
        return 0.0f;
    }
}

} // namespace

std::vector<Note> Melody(std::string_view text, double startBeat, float velocity, double barBeats)
{
    std::vector<Note> notes;
    double beat = startBeat;
    // Kept outside the loop so that a length carries over to later tokens, even across a bar line.
    double beats = 1.0;
    double barStart = startBeat;
    for (std::string_view token : Tokens(text)) {
        if (token == "|") {
            // The tolerance absorbs rounding in sums of fractions. The test runs at a bar line, so
            // the text has to end with '|' to have its last bar checked.
            if (std::fabs(beat - barStart - barBeats) > 1e-9)
                Malformed("a bar that does not add up, before beat", std::to_string(beat - startBeat));
            barStart = beat;
            continue;
        }
        bool accent = false;
        // The mark comes after the length, as in "A5:1!", so it has to go before SplitLength reads
        // the number.
        if (token.back() == '!') {
            accent = true;
            token.remove_suffix(1);
        }
        const std::string_view name = SplitLength(token, beats);
        if (name == "r") {
            // A rest.
        } else if (name == "-") {
            if (notes.empty())
                Malformed("a hold with no note before it:", token);
            // No new note begins: the last one is stretched, and `beat` moves on below as it does
            // for a rest.
            notes.back().beats += beats;
        } else {
            std::size_t used = 0;
            const int pitchClass = ParsePitchClass(name, used, token);
            if (used + 1 != name.size() || name[used] < '0' || name[used] > '8')
                Malformed("bad octave in", token);
            // C4 is 12 * 5 + 0 = 60. Cb5 first gives 72 + 11 = 83 and the correction takes it to
            // 71, the same as B4; B#4 first gives 60 and is raised to 72, the same as C5.
            const int pitch = 12 * (name[used] - '0' + 1) + pitchClass;
            // A note spelled Cb or B# belongs to the neighbouring octave.
            const int correction = (name[0] == 'C' && pitchClass == 11)  ? -12
                                   : (name[0] == 'B' && pitchClass == 0) ? 12
                                                                         : 0;
            notes.push_back({beat, beats, pitch + correction, accent ? std::min(1.0f, velocity * 1.25f) : velocity});
        }
        beat += beats;
    }
    return notes;
}

std::vector<Chord> Progression(std::string_view text, double startBeat, double beatsEach)
{
    std::vector<Chord> chords;
    double beat = startBeat;
    for (const std::string_view token : Words(text)) {
        // Reset for each symbol, so the 2 in "C:2" does not carry over to the next chord.
        double beats = beatsEach;
        const std::string_view name = SplitLength(token, beats);
        std::size_t used = 0;
        const int root = ParsePitchClass(name, used, token);
        chords.push_back({beat, beats, root, Quality(name.substr(used), token)});
        beat += beats;
    }
    return chords;
}

std::vector<int> Voicing(const Chord& chord, int lowest, int count)
{
    std::vector<int> classes;
    // The remainder folds wide intervals into one octave: the 14 of add9 becomes 2 above the root.
    for (const int interval : chord.intervals)
        classes.push_back((chord.root + interval) % 12);
    std::vector<int> pitches;
    // Climbs by semitones and keeps the chord tones, so the lowest pitch need not be the root.
    // From 52, Em gives 52, 55, 59, 64 and C gives 52, 55, 60, 64: a single voice moves. The chord
    // needs at least one interval for the search to end.
    for (int pitch = lowest; static_cast<int>(pitches.size()) < count; ++pitch)
        if (std::find(classes.begin(), classes.end(), pitch % 12) != classes.end())
            pitches.push_back(pitch);
    return pitches;
}

std::vector<Note> BassLine(const std::vector<Chord>& chords, std::string_view pattern, int octave, float velocity)
{
    const std::vector<std::string_view> tokens = Words(pattern);
    std::vector<Note> notes;
    for (const Chord& chord : chords) {
        // Octave 2 with root D gives 12 * 3 + 2 = 38.
        const int root = 12 * (octave + 1) + chord.root;
        double beat = chord.beat;
        double beats = 1.0;
        // The small margin keeps rounding from squeezing in one more note at the chord's end.
        for (std::size_t i = 0; beat < chord.beat + chord.beats - 1e-9; ++i) {
            const std::string_view token = tokens[i % tokens.size()];
            const std::string_view degree = SplitLength(token, beats);
            // A note that would run into the next chord is cut at the boundary.
            const double length = std::min(beats, chord.beat + chord.beats - beat);
            if (degree != "r")
                notes.push_back({beat, length, root + DegreeInterval(chord, degree, token), velocity});
            beat += beats;
        }
    }
    return notes;
}

std::vector<Note> Arpeggio(const std::vector<Chord>& chords, std::string_view pattern, double step, int lowest,
                           float velocity)
{
    std::vector<int> indices;
    for (const std::string_view token : Words(pattern)) {
        int index = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
        if (error != std::errc() || end != token.data() + token.size() || index < 0)
            Malformed("bad arpeggio index", token);
        indices.push_back(index);
    }
    const int highest = *std::max_element(indices.begin(), indices.end());
    std::vector<Note> notes;
    for (const Chord& chord : chords) {
        // Sized by the highest index, so that each index in the pattern has a pitch.
        const std::vector<int> voicing = Voicing(chord, lowest, highest + 1);
        std::size_t i = 0;
        for (double beat = chord.beat; beat < chord.beat + chord.beats - 1e-9; beat += step, ++i)
            notes.push_back({beat, step, voicing[static_cast<std::size_t>(indices[i % indices.size()])], velocity});
    }
    return notes;
}

std::vector<Note> Stabs(const std::vector<Chord>& chords, std::string_view rhythm, double step, int lowest, int voices,
                        double length, float velocity)
{
    // Spaces and bar lines are taken out first, so that they use up no time and the index wraps
    // around real steps.
    std::string steps;
    for (const char c : rhythm)
        if (c != ' ' && c != '|')
            steps.push_back(c);
    std::vector<Note> notes;
    for (const Chord& chord : chords) {
        const std::vector<int> voicing = Voicing(chord, lowest, voices);
        const double end = chord.beat + chord.beats;
        std::size_t i = 0;
        for (double beat = chord.beat; beat < end - 1e-9; beat += step, ++i) {
            const float hit = HitVelocity(steps[i % steps.size()]);
            if (hit == 0.0f)
                continue;
            double held = length;
            if (held <= 0.0) {
                held = step;
                // With "X--x--x-" and a step of 0.5, the first hit grows from 0.5 to 1.5 beats,
                // where the next 'x' stops it. The search wraps round the pattern but does not go
                // past the chord.
                for (std::size_t j = i + 1; beat + held < end - 1e-9 && HitVelocity(steps[j % steps.size()]) == 0.0f;
                     ++j)
                    held += step;
            }
            for (const int pitch : voicing)
                notes.push_back({beat, std::min(held, end - beat), pitch, velocity * hit});
        }
    }
    return notes;
}

std::vector<Note> Hits(std::string_view pattern, double startBeat, double step, int repeats, int pitch)
{
    std::vector<Note> notes;
    double beat = startBeat;
    for (int r = 0; r < repeats; ++r)
        for (const char c : pattern) {
            if (c == ' ' || c == '|')
                continue;
            // A velocity of 0 stands for '-' and for unknown characters alike, so the next test
            // tells them apart.
            if (HitVelocity(c) > 0.0f)
                notes.push_back({beat, step, pitch, HitVelocity(c)});
            else if (c != '-')
                Malformed("bad hit", std::string_view(&c, 1));
            beat += step;
        }
    return notes;
}

// The result is not sorted by time; RenderSong places each note by its own beat.
void Append(std::vector<Note>& to, const std::vector<Note>& notes) { to.insert(to.end(), notes.begin(), notes.end()); }

std::vector<Chord> Joined(std::initializer_list<std::vector<Chord>> parts)
{
    std::vector<Chord> chords;
    // Beats are not shifted: each part must already start where it belongs in the song.
    for (const std::vector<Chord>& part : parts)
        chords.insert(chords.end(), part.begin(), part.end());
    return chords;
}

std::vector<Note> Transposed(std::vector<Note> notes, int semitones, float velocityScale)
{
    // Works on its own copy, so one melody can serve several tracks. The scaled velocity is not
    // limited to 1.
    for (Note& note : notes) {
        note.pitch += semitones;
        note.velocity *= velocityScale;
    }
    return notes;
}

} // namespace soundgen
