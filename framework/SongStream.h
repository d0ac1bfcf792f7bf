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
    explicit SongStream(std::unique_ptr<VorbisFile> song);

    // Adds this song to `accumulator` for `frames` frames at its volume times `musicGain`.
    void Render(float* accumulator, int frames, float musicGain);

    // Offsets in seconds; an offset past the end (or negative) means the start.
    void Start(double offsetSeconds, double startVolume, bool loop);
    // Starts where the song stands (a stopped song stands at 0), keeping its volume.
    void Continue(bool loop);
    void Stop();
    void Pause();
    void Resume();

    // Ends any fade.
    void SetVolume(double wanted);
    void FadeTo(double target, double speedPerStep, bool stopAtSilence);
    // One volume step of a running fade.
    void StepFade();

    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    double Volume() const { return volume; }
    double PositionSeconds() const;

private:
    static constexpr size_t kChunkFrames = 1024;

    void Seek(double offsetSeconds);
    size_t Produce(int16_t* out, size_t frames);

    std::unique_ptr<VorbisFile> file;
    PcmConverter converter;
    std::vector<int16_t> decoded;
    bool endOfData = false;
    int64_t positionFrames = 0; // at the mix rate

    bool playing = false;
    bool paused = false;
    bool looping = false;
    double volume = 0.0;

    bool fading = false;
    double fadeOrigin = 0.0;
    double fadeTarget = 0.0;
    double fadeSpeed = 0.0;
    int64_t fadeSteps = 0;
    bool stopWhenSilent = false;
};

} // namespace Sexy
