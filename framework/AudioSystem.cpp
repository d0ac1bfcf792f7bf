#include "framework/AudioSystem.h"

#include "framework/AudioDevice.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Sexy {

AudioSystem::AudioSystem() : lastBlock_(static_cast<size_t>(kFramesPerUpdate) * kMixChannels, 0) {}

AudioSystem::~AudioSystem() { Close(); }

bool AudioSystem::Open(bool headless)
{
    Close();
    open_ = true;
    soundManager_.SetRecordStartedSounds(headless);
    if (headless)
        return true;
    std::string error;
    device_ = AudioDevice::Open(mixer_, error);
    if (!device_) {
        std::fprintf(stderr, "Audio: %s; mixing without a device\n", error.c_str());
        return false;
    }
    return true;
}

void AudioSystem::Close()
{
    device_.reset();
    open_ = false;
}

void AudioSystem::StepFixedUpdate()
{
    musicInterface_.StepFades();
    if (IsHeadless())
        mixer_.Mix(lastBlock_.data(), kFramesPerUpdate);
}

} // namespace Sexy
