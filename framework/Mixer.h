#pragma once

#include "framework/AudioFormat.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Sexy {

class SongStream;

// Sums the playing sounds and songs into stereo s16 with float accumulation and clipping.
// It has a lock of its own: the audio device's callback mixes on its thread, while the
// main thread starts and stops voices and changes songs.
class Mixer {
public:
    static constexpr int kVoiceCount = 64;

    // Mixes `frames` frames into `out` (interleaved stereo).
    void Mix(int16_t* out, int frames);

    // One voice per sound instance slot. The sound must outlive the voice's use of it:
    // stop the voice before freeing the sound.
    void StartVoice(int voice, const PcmSound* sound, bool looping);
    void StopVoice(int voice);
    bool IsVoicePlaying(int voice) const;
    void StopAllVoices();

    void SetEffectsGain(float gain);
    void SetMusicGain(float gain);

    // Songs are mixed while registered. Their state is shared with the callback: change it
    // only while holding Lock().
    void AddSong(SongStream* song);
    void RemoveSong(SongStream* song);
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(mutex); }

private:
    struct Voice {
        const PcmSound* sound = nullptr;
        size_t frame = 0;
        bool looping = false;
    };

    void MixVoice(Voice& voice, float* mix, int frames) const;

    mutable std::mutex mutex;
    std::array<Voice, kVoiceCount> voices{};
    std::vector<SongStream*> songs;
    std::vector<float> accumulator;
    float effectsGain = 1.0f;
    float musicGain = 1.0f;
};

} // namespace Sexy
