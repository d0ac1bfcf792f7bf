/*
 * Mixes a song's tracks into one stereo loop. Each note is rendered by its track's instrument and
 * added to a dry stereo mix and to two mono sends, in buffers longer than the song so that
 * releases can ring on. The three buffers are then folded to the loop's length, the sends go
 * through room and echo, and the wet sound joins the dry mix before the peak is set.
 */
#include "tools/soundgen/Song.h"

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

constexpr double kTailSeconds = 6.0;

// Folds everything past `loopFrames` back onto the start.
Signal FoldToLoop(const Signal& signal, std::size_t loopFrames)
{
    const auto channels = static_cast<std::size_t>(signal.channels);
    Signal loop{signal.channels,
                std::vector<float>(signal.samples.begin(),
                                   signal.samples.begin() + static_cast<std::ptrdiff_t>(loopFrames * channels))};
    // The divisor is a whole number of frames, so each sample stays in its channel, and a tail
    // longer than the loop wraps more than once. In a stereo loop of 4 frames, sample 9 lands on
    // sample 1, both on the right.
    for (std::size_t i = loopFrames * channels; i < signal.samples.size(); ++i)
        loop.samples[i % (loopFrames * channels)] += signal.samples[i];
    return loop;
}

// Runs an effect over two passes of a circular signal and keeps the second, so that the
// effect's state at the start is what the end of the loop leaves behind.
template <typename Effect> Signal Circular(const Signal& loop, Effect&& effect)
{
    Signal twice{loop.channels, loop.samples};
    twice.samples.insert(twice.samples.end(), loop.samples.begin(), loop.samples.end());
    const Signal wet = effect(twice);
    return Signal{
        loop.channels,
        std::vector<float>(wet.samples.begin() + static_cast<std::ptrdiff_t>(loop.samples.size()), wet.samples.end())};
}

double StartBeat(const Song& song, double beat)
{
    // With a swing of 0.1, a note on beat 3.5 moves to 3.6; notes on the beat and sixteenths at
    // .25 or .75 stay put.
    const double fraction = beat - std::floor(beat);
    return std::fabs(fraction - 0.5) < 1e-6 ? beat + song.swing : beat;
}

} // namespace

Signal RenderSong(const Song& song)
{
    const std::size_t loopFrames = ToFrames(song.Seconds());
    const std::size_t frames = loopFrames + ToFrames(kTailSeconds);
    Signal dry = Signal::Stereo(frames);
    Signal roomSend{1, std::vector<float>(frames)};
    Signal echoSend{1, std::vector<float>(frames)};
    // One generator serves the whole song in track and note order, so adding or moving a note can
    // change the random values that later notes get.
    Noise noise(SeedFromName(song.name));

    for (const Track& track : song.tracks) {
        // Constant-power panning: -1 gives an angle of 0 and sound on the left alone, 0 gives 45
        // degrees and about 0.707 on each side.
        const double angle = (track.pan + 1.0) * std::numbers::pi / 4.0;
        const auto left = static_cast<float>(std::cos(angle) * track.gain);
        const auto right = static_cast<float>(std::sin(angle) * track.gain);
        for (const Note& note : track.notes) {
            const double start = StartBeat(song, note.beat) * song.SecondsPerBeat();
            const std::size_t at = ToFrames(start);
            // This also keeps the unsigned `frames - at` below from wrapping around.
            if (at >= loopFrames)
                throw std::logic_error(song.name + ": a note starts after the end of the song, at beat " +
                                       std::to_string(note.beat));
            const Signal voice =
                track.instrument(MidiToHz(note.pitch), note.beats * track.legato * song.SecondsPerBeat(), noise);
            const auto velocity = static_cast<float>(note.velocity * (1.0 + track.humanize * noise.White()));
            const std::size_t count = std::min(voice.Frames(), frames - at);
            for (std::size_t i = 0; i < count; ++i) {
                const float s = voice.samples[i] * velocity;
                const std::size_t j = 2 * (at + i);
                dry.samples[j] += s * left;
                dry.samples[j + 1] += s * right;
                // The sends follow the track's gain but not its pan.
                roomSend.samples[at + i] += s * track.gain * track.reverb;
                echoSend.samples[at + i] += s * track.gain * track.echo;
            }
        }
    }

    Signal mix = FoldToLoop(dry, loopFrames);
    const Signal roomWet =
        Circular(FoldToLoop(roomSend, loopFrames), [&song](const Signal& s) { return Reverberate(s, song.room); });
    const Signal echoWet = Circular(FoldToLoop(echoSend, loopFrames), [&song](const Signal& s) {
        return Echo(s, song.echoBeats * song.SecondsPerBeat(), song.echoFeedback, 5000.0);
    });
    for (std::size_t i = 0; i < mix.samples.size(); ++i)
        mix.samples[i] += roomWet.samples[i] * song.reverbLevel + echoWet.samples[i];
    NormalizePeak(mix, 0.84f);
    return mix;
}

} // namespace soundgen
