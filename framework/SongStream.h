#pragma once

#include "framework/PcmConverter.h"
#include "framework/VorbisFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sexy {

// One song: an Ogg stream decoded a little ahead of the mixer, with its playing state and
// volume fade. Every member runs under the mixer's lock; the decoding cost of a Render is
// bounded by the frames it is asked for.
class SongStream {
public:
    explicit SongStream(std::unique_ptr<VorbisFile> file);

    // Adds this song to `accumulator` for `frames` frames at its volume times `musicGain`.
    void Render(float* accumulator, int frames, float musicGain);

    // Offsets in seconds; an offset past the end (or negative) means the start.
    void Start(double offsetSeconds, double volume, bool looping);
    // Starts where the song stands (a stopped song stands at 0), keeping its volume.
    void Continue(bool looping);
    void Stop();
    void Pause();
    void Resume();

    // Ends any fade.
    void SetVolume(double volume);
    void FadeTo(double target, double speedPerStep, bool stopWhenSilent);
    // One volume step of a running fade.
    void StepFade();

    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    double Volume() const { return volume_; }
    double PositionSeconds() const;

private:
    static constexpr size_t kChunkFrames = 1024;

    void Seek(double offsetSeconds);
    size_t Produce(int16_t* out, size_t frames);

    std::unique_ptr<VorbisFile> file_;
    PcmConverter converter_;
    std::vector<int16_t> decoded_;
    bool endOfData_ = false;
    int64_t positionFrames_ = 0; // at the mix rate

    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    double volume_ = 0.0;

    bool fading_ = false;
    double fadeOrigin_ = 0.0;
    double fadeTarget_ = 0.0;
    double fadeSpeed_ = 0.0;
    int64_t fadeSteps_ = 0;
    bool stopWhenSilent_ = false;
};

} // namespace Sexy
