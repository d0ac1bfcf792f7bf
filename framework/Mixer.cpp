/*
 * Mixes the active voices and the registered songs into 16-bit output. Mix sums into a float
 * buffer and rounds and clips only at the end, so loud sums do not wrap. A voice counts as playing
 * while its sound pointer is set, and reaching the end without looping clears it. The public
 * methods here take the mutex themselves, and it is not recursive, so do not call them while
 * holding Lock().
 */
#include "framework/Mixer.h"

#include "framework/SongStream.h"

#include <algorithm>
#include <cmath>

namespace Sexy {

void Mixer::Mix(int16_t* out, int frames)
{
    if (frames <= 0)
        return;
    const auto lock = Lock();
    const size_t samples = static_cast<size_t>(frames) * kMixChannels;
    // Only grows, so blocks no larger than an earlier one need no allocation.
    if (accumulator.size() < samples)
        accumulator.resize(samples);
    float* mix = accumulator.data();
    std::fill_n(mix, samples, 0.0f);
    for (Voice& voice : voices) {
        if (voice.sound != nullptr)
            MixVoice(voice, mix, frames);
    }
    for (SongStream* song : songs)
        song->Render(mix, frames, musicGain);
    // Two samples of 30000 and 10000 come out as 32767.
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lrint(mix[i]), -32768L, 32767L));
}

// Runs under the lock taken by Mix. The loop lets a short sound repeat inside one block: a looping
// sound of 100 frames fills a block of 256 as 100, 100 and 56, and the next block goes on at frame
// 56.
void Mixer::MixVoice(Voice& voice, float* mix, int frames) const
{
    const PcmSound& sound = *voice.sound;
    const size_t length = sound.FrameCount();
    size_t done = 0;
    while (done < static_cast<size_t>(frames)) {
        if (voice.frame >= length) {
            // The length test also ends an empty looping sound, which would otherwise never
            // advance. A sound that ends exactly with a block is cleared in the next one and
            // counts as playing until then.
            if (!voice.looping || length == 0) {
                voice.sound = nullptr;
                return;
            }
            voice.frame = 0;
        }
        const size_t count = std::min(length - voice.frame, static_cast<size_t>(frames) - done);
        // Muted sounds still advance, so that they end when they would have.
        if (effectsGain > 0.0f) {
            const int16_t* source = sound.samples.data() + voice.frame * kMixChannels;
            float* target = mix + done * kMixChannels;
            for (size_t i = 0; i < count * kMixChannels; ++i)
                target[i] += static_cast<float>(source[i]) * effectsGain;
        }
        voice.frame += count;
        done += count;
    }
}

void Mixer::StartVoice(int voice, const PcmSound* sound, bool looping)
{
    const auto lock = Lock();
    // Replaces whatever the voice was playing and starts at frame 0. An index out of range,
    // negative ones included, makes at() throw.
    voices.at(static_cast<size_t>(voice)) = Voice{sound, 0, looping};
}

void Mixer::StopVoice(int voice)
{
    const auto lock = Lock();
    voices.at(static_cast<size_t>(voice)).sound = nullptr;
}

bool Mixer::IsVoicePlaying(int voice) const
{
    const auto lock = Lock();
    return voices.at(static_cast<size_t>(voice)).sound != nullptr;
}

void Mixer::StopAllVoices()
{
    const auto lock = Lock();
    for (Voice& voice : voices)
        voice.sound = nullptr;
}

void Mixer::SetEffectsGain(float gain)
{
    const auto lock = Lock();
    effectsGain = std::clamp(gain, 0.0f, 1.0f);
}

void Mixer::SetMusicGain(float gain)
{
    const auto lock = Lock();
    musicGain = std::clamp(gain, 0.0f, 1.0f);
}

void Mixer::AddSong(SongStream* song)
{
    const auto lock = Lock();
    songs.push_back(song);
}

void Mixer::RemoveSong(SongStream* song)
{
    const auto lock = Lock();
    // Mix holds the lock for a whole block, so once this returns the mixer no longer uses the song
    // and it may be destroyed.
    std::erase(songs, song);
}

} // namespace Sexy
