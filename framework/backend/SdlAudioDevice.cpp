#include "framework/AudioDevice.h"

#include "framework/AudioFormat.h"
#include "framework/Mixer.h"

#include <SDL.h>

#include <cstring>

namespace Sexy {

namespace {

void QuitAudio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last one out lets SDL free what it keeps for itself.
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(SDL_AudioDeviceID device) : device(device) { SDL_PauseAudioDevice(device, 0); }
    ~SdlAudioDevice() override
    {
        // Closing waits for a running callback, so the mixer is free afterwards.
        SDL_CloseAudioDevice(device);
        QuitAudio();
    }

private:
    SDL_AudioDeviceID device;
};

void SDLCALL FillAudio(void* userdata, Uint8* stream, int length)
{
    auto& mixer = *static_cast<Mixer*>(userdata);
    mixer.Mix(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(sizeof(int16_t) * kMixChannels));
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0) {
        QuitAudio();
        error = "no audio: only the dummy driver is available";
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMixChannels;
    wanted.samples = 1024;
    wanted.callback = FillAudio;
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the card wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        QuitAudio();
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>(device);
}

} // namespace Sexy
