/*
 * Mixes one song into the accumulator: Render takes frames from Produce, which tops up the
 * converter from the Vorbis file, and scales them by the current volume. Start, Stop and looping
 * go through Seek, so that the file, the converter and the position move together. FadeTo only
 * notes the terms of a fade; StepFade has to be called for the volume to move, and it may stop the
 * song.
 */
#include "framework/SongStream.h"

#include "framework/AudioFormat.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

namespace {

// Volumes within this of a fade's end are taken as arrived, so that a fade of 0.004 per
// step reaches 0 after exactly 250 steps despite rounding.
constexpr double kFadeSnap = 1e-9;

} // namespace

// The class must declare file before converter and decoded, since members are initialised in that
// order and both read from it here.
SongStream::SongStream(std::unique_ptr<VorbisFile> song)
    : file(std::move(song)), converter(file->Rate(), file->Channels()),
      decoded(kChunkFrames * static_cast<size_t>(file->Channels()))
{
}

void SongStream::Render(float* accumulator, int frames, float musicGain)
{
    if (!playing || paused)
        return;
    const float gain = static_cast<float>(volume) * musicGain;
    int16_t block[kChunkFrames * kMixChannels];
    size_t done = 0;
    const size_t wanted = static_cast<size_t>(frames);
    bool rewound = false;
    while (done < wanted) {
        const size_t produced = Produce(block, std::min(kChunkFrames, wanted - done));
        if (produced == 0) {
            // A rewound song that still yields nothing is empty: looping it would never end.
            if (!looping || rewound) {
                Stop();
                return;
            }
            Seek(0.0);
            rewound = true;
            continue;
        }
        rewound = false;
        // At zero gain the frames are still decoded and counted, so a silent song keeps moving and
        // comes back in at the right place.
        if (gain > 0.0f) {
            float* target = accumulator + done * kMixChannels;
            for (size_t i = 0; i < produced * kMixChannels; ++i)
                target[i] += static_cast<float>(block[i]) * gain;
        }
        done += produced;
        positionFrames += static_cast<int64_t>(produced);
    }
}

size_t SongStream::Produce(int16_t* out, size_t frames)
{
    // Frames left in the converter by an earlier call go out first; the file is read only when
    // they fall short.
    size_t written = converter.Pull(out, frames);
    while (written < frames && !endOfData) {
        const long got = file->Read(decoded.data(), static_cast<long>(kChunkFrames));
        if (got <= 0) {
            // A damaged stretch ends the song as its end would.
            endOfData = true;
            converter.Finish();
        } else {
            converter.Push(decoded.data(), static_cast<size_t>(got));
        }
        written += converter.Pull(out + written * kMixChannels, frames - written);
    }
    return written;
}

void SongStream::Seek(double offsetSeconds)
{
    int64_t frame = std::llround(offsetSeconds * static_cast<double>(file->Rate()));
    // Written as a negation so that NaN, which fails the comparison, also goes to the start.
    if (!(offsetSeconds >= 0.0) || frame >= file->TotalFrames())
        frame = 0;
    if (!file->SeekFrame(frame)) {
        frame = 0;
        file->SeekFrame(0);
    }
    converter.Reset();
    endOfData = false;
    // Converts file frames to mix frames: in a 22050 Hz file, frame 11025 is half a second in and
    // becomes kMixRate / 2.
    positionFrames = std::llround(static_cast<double>(frame) * kMixRate / static_cast<double>(file->Rate()));
}

void SongStream::Start(double offsetSeconds, double startVolume, bool loop)
{
    Seek(offsetSeconds);
    playing = true;
    paused = false;
    looping = loop;
    volume = std::clamp(startVolume, 0.0, 1.0);
    fading = false;
}

void SongStream::Continue(bool loop)
{
    playing = true;
    paused = false;
    looping = loop;
}

void SongStream::Stop()
{
    playing = false;
    paused = false;
    fading = false;
    // The zero volume outlasts the stop: a Continue without SetVolume or a fade plays silently.
    volume = 0.0;
    Seek(0.0);
}

void SongStream::Pause()
{
    if (playing)
        paused = true;
}

void SongStream::Resume() { paused = false; }

void SongStream::SetVolume(double wanted)
{
    volume = std::clamp(wanted, 0.0, 1.0);
    fading = false;
}

void SongStream::FadeTo(double target, double speedPerStep, bool stopAtSilence)
{
    fading = true;
    fadeOrigin = volume;
    fadeTarget = target;
    fadeSpeed = speedPerStep;
    fadeSteps = 0;
    stopWhenSilent = stopAtSilence;
}

void SongStream::StepFade()
{
    if (!fading || !playing || paused)
        return;
    ++fadeSteps;
    // Computed from the fade's origin rather than summed, so each step's volume is exact.
    const double travelled = fadeSpeed > 0.0 ? fadeSpeed * static_cast<double>(fadeSteps) : 1.0;
    const bool rising = fadeTarget > fadeOrigin;
    // From 0.8 down to 0.3 at 0.1 per step, step 3 gives 0.5 and step 5 arrives. A speed of 0 or
    // less travels 1.0 at once, which covers the whole volume range.
    double next = rising ? fadeOrigin + travelled : fadeOrigin - travelled;
    const bool arrived = rising ? next >= fadeTarget - kFadeSnap : next <= fadeTarget + kFadeSnap;
    if (arrived)
        next = fadeTarget;
    volume = next;
    if (!arrived)
        return;
    fading = false;
    if (stopWhenSilent && volume <= 0.0)
        Stop();
}

double SongStream::PositionSeconds() const { return static_cast<double>(positionFrames) / kMixRate; }

} // namespace Sexy
