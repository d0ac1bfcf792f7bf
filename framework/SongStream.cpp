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

SongStream::SongStream(std::unique_ptr<VorbisFile> file)
    : file_(std::move(file)), converter_(file_->Rate(), file_->Channels()),
      decoded_(kChunkFrames * static_cast<size_t>(file_->Channels()))
{
}

void SongStream::Render(float* accumulator, int frames, float musicGain)
{
    if (!playing_ || paused_)
        return;
    const float gain = static_cast<float>(volume_) * musicGain;
    int16_t block[kChunkFrames * kMixChannels];
    size_t done = 0;
    const size_t wanted = static_cast<size_t>(frames);
    bool rewound = false;
    while (done < wanted) {
        const size_t produced = Produce(block, std::min(kChunkFrames, wanted - done));
        if (produced == 0) {
            // A rewound song that still yields nothing is empty: looping it would never end.
            if (!looping_ || rewound) {
                Stop();
                return;
            }
            Seek(0.0);
            rewound = true;
            continue;
        }
        rewound = false;
        if (gain > 0.0f) {
            float* target = accumulator + done * kMixChannels;
            for (size_t i = 0; i < produced * kMixChannels; ++i)
                target[i] += static_cast<float>(block[i]) * gain;
        }
        done += produced;
        positionFrames_ += static_cast<int64_t>(produced);
    }
}

size_t SongStream::Produce(int16_t* out, size_t frames)
{
    size_t written = converter_.Pull(out, frames);
    while (written < frames && !endOfData_) {
        const long got = file_->Read(decoded_.data(), static_cast<long>(kChunkFrames));
        if (got <= 0) {
            // A damaged stretch ends the song as its end would.
            endOfData_ = true;
            converter_.Finish();
        } else {
            converter_.Push(decoded_.data(), static_cast<size_t>(got));
        }
        written += converter_.Pull(out + written * kMixChannels, frames - written);
    }
    return written;
}

void SongStream::Seek(double offsetSeconds)
{
    int64_t frame = std::llround(offsetSeconds * static_cast<double>(file_->Rate()));
    if (!(offsetSeconds >= 0.0) || frame >= file_->TotalFrames())
        frame = 0;
    if (!file_->SeekFrame(frame)) {
        frame = 0;
        file_->SeekFrame(0);
    }
    converter_.Reset();
    endOfData_ = false;
    positionFrames_ = std::llround(static_cast<double>(frame) * kMixRate / static_cast<double>(file_->Rate()));
}

void SongStream::Start(double offsetSeconds, double volume, bool looping)
{
    Seek(offsetSeconds);
    playing_ = true;
    paused_ = false;
    looping_ = looping;
    volume_ = std::clamp(volume, 0.0, 1.0);
    fading_ = false;
}

void SongStream::Continue(bool looping)
{
    playing_ = true;
    paused_ = false;
    looping_ = looping;
}

void SongStream::Stop()
{
    playing_ = false;
    paused_ = false;
    fading_ = false;
    volume_ = 0.0;
    Seek(0.0);
}

void SongStream::Pause()
{
    if (playing_)
        paused_ = true;
}

void SongStream::Resume() { paused_ = false; }

void SongStream::SetVolume(double volume)
{
    volume_ = std::clamp(volume, 0.0, 1.0);
    fading_ = false;
}

void SongStream::FadeTo(double target, double speedPerStep, bool stopWhenSilent)
{
    fading_ = true;
    fadeOrigin_ = volume_;
    fadeTarget_ = target;
    fadeSpeed_ = speedPerStep;
    fadeSteps_ = 0;
    stopWhenSilent_ = stopWhenSilent;
}

void SongStream::StepFade()
{
    if (!fading_ || !playing_ || paused_)
        return;
    ++fadeSteps_;
    // Computed from the fade's origin rather than summed, so each step's volume is exact.
    const double travelled = fadeSpeed_ > 0.0 ? fadeSpeed_ * static_cast<double>(fadeSteps_) : 1.0;
    const bool rising = fadeTarget_ > fadeOrigin_;
    double volume = rising ? fadeOrigin_ + travelled : fadeOrigin_ - travelled;
    const bool arrived = rising ? volume >= fadeTarget_ - kFadeSnap : volume <= fadeTarget_ + kFadeSnap;
    if (arrived)
        volume = fadeTarget_;
    volume_ = volume;
    if (!arrived)
        return;
    fading_ = false;
    if (stopWhenSilent_ && volume_ <= 0.0)
        Stop();
}

double SongStream::PositionSeconds() const { return static_cast<double>(positionFrames_) / kMixRate; }

} // namespace Sexy
