/*
 * Turns a WAV file held in memory into 16-bit stereo samples at 44100 Hz. The header is checked
 * before SDL loads the data, and an SDL audio stream then converts format, channels and rate in
 * one pass.
 */
#include "framework/WavDecoder.h"

#include "framework/WavHeader.h"

#include <SDL.h>

#include <memory>

namespace Sexy {

namespace {

struct WavFree {
    void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};
struct StreamFree {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

} // namespace

bool DecodeWav(const std::vector<uint8_t>& bytes, PcmSound& out, std::string& error)
{
    WavHeader header;
    if (!ReadWavHeader(bytes, header, error))
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `source` on failure too, so it must not be closed again here.
    if (SDL_LoadWAV_RW(source, 1, &spec, &raw, &length) == nullptr) {
        error = std::string("damaged WAV data (") + SDL_GetError() + ")";
        return false;
    }
    const std::unique_ptr<Uint8, WavFree> data(raw);
    const std::unique_ptr<SDL_AudioStream, StreamFree> stream(
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, 44100));
    // The flush pushes out the tail the stream holds back for resampling; without it the sound's
    // end could be missing from the available count.
    if (!stream || SDL_AudioStreamPut(stream.get(), data.get(), static_cast<int>(length)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        error = std::string("unsupported WAV format (") + SDL_GetError() + ")";
        return false;
    }
    const int available = SDL_AudioStreamAvailable(stream.get());
    out.samples.resize(static_cast<size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream.get(), out.samples.data(), available);
    if (got < 0) {
        error = std::string("WAV conversion failed (") + SDL_GetError() + ")";
        return false;
    }
    // Drops any incomplete frame: with two channels, 10 bytes are 5 samples, of which 4 stay.
    out.samples.resize(static_cast<size_t>(got) / sizeof(int16_t) / kMixChannels * kMixChannels);
    return true;
}

} // namespace Sexy
