/*
 * Keeps fades and mixing going whether or not a device could be opened.
 */
#include "framework/AudioSystem.h"

#include "framework/AudioDevice.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Sexy {

// 441 frames of two channels make 882 samples, zeroed until the first mix.
AudioSystem::AudioSystem() : lastBlock(static_cast<size_t>(kFramesPerUpdate) * kMixChannels, 0) {}

AudioSystem::~AudioSystem() { Close(); }

bool AudioSystem::Open(bool headless)
{
    Close();
    // Set before the device is tried, so a failed open leaves IsHeadless true and the fixed update
    // mixing.
    open = true;
    soundManager.SetRecordStartedSounds(headless);
    if (headless)
        return true;
    std::string error;
    device = AudioDevice::Open(mixer, error);
    if (!device) {
        std::fprintf(stderr, "Audio: %s; mixing without a device\n", error.c_str());
        return false;
    }
    return true;
}

void AudioSystem::Close()
{
    device.reset();
    open = false;
}

void AudioSystem::StepFixedUpdate()
{
    musicInterface.StepFades();
    // A device pulls from the same mixer on its own thread.
    if (IsHeadless())
        mixer.Mix(lastBlock.data(), kFramesPerUpdate);
}

} // namespace Sexy
