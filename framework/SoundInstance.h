#pragma once

#include <memory>

namespace Sexy {

class SoundManager;
struct PcmSound;

// A channel of one loaded sound, made by SoundManager::CreateInstance. A stopped or
// finished instance can be played again until Release hands it back to the manager.
class SoundInstance {
public:
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    // Plays from the beginning, also when already playing, at the effects volume. With
    // autoRelease the instance is released once it has stopped or finished, so the
    // caller must not keep the pointer. False when the sound has been released.
    bool Play(bool looping, bool autoRelease);
    void Stop();
    bool IsPlaying() const;
    // Stops the instance and frees it: the pointer is invalid afterwards.
    void Release();

    int GetSoundId() const { return soundId; }

private:
    friend class SoundManager;
    SoundInstance(SoundManager& manager, int slot, int soundId, std::shared_ptr<const PcmSound> sound);

    SoundManager& manager;
    const int slot;
    const int soundId;
    std::shared_ptr<const PcmSound> sound; // null once the sound has been released
    bool autoRelease = false;
};

} // namespace Sexy
