#pragma once

#include "framework/Mixer.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sexy {

class SoundInstance;

// The table of loaded sounds and the instances that play them. Loading may run on the
// loading thread while the main thread plays: the table locks itself.
class SoundManager {
public:
    static constexpr int kMaxInstances = Mixer::kVoiceCount;

    explicit SoundManager(Mixer& mixer);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Decodes an Ogg Vorbis or WAV file whole into the mixer format. A sound already loaded
    // under the id is replaced (its playing instances play the old data to their end).
    // False with GetLastError() set when the file is missing or damaged.
    bool LoadSound(int id, const std::string& resolvedPath);
    // The sound's instances fall silent and stay valid until released.
    void ReleaseSound(int id);
    bool IsSoundLoaded(int id) const;
    std::string GetLastError() const;

    // Fire and forget; an unknown id or no free channel does nothing.
    void PlaySound(int id);
    // Null when the sound is not loaded or every one of the kMaxInstances channels is taken.
    SoundInstance* CreateInstance(int id);
    void StopAllInstances();
    // Stops and releases every instance; the sounds stay loaded.
    void ReleaseAllSounds();
    // Instances in use: auto-released ones that have finished no longer count.
    int CountInstances() const;

    // The effects level, 0..1; acts at once on every instance.
    void SetVolume(double wanted);
    double GetVolume() const;
    void SetMuted(bool mute);
    bool IsMuted() const;

    // For the headless driver: the ids of the sounds started since the last call, in order.
    // Only recorded while enabled, so that a long windowed run does not pile them up.
    void SetRecordStartedSounds(bool record);
    std::vector<int> TakeStartedSounds();

private:
    friend class SoundInstance;

    SoundInstance* CreateInstanceLocked(int id);
    bool PlayInstance(SoundInstance& instance, bool looping, bool autoRelease);
    void StopInstance(const SoundInstance& instance);
    bool IsInstancePlaying(const SoundInstance& instance) const;
    void ReleaseInstance(int slot);
    bool IsReclaimable(int slot) const;
    void ReclaimAutoReleased();
    void ApplyGain();

    Mixer& mixer;
    mutable std::mutex mutex;
    std::map<int, std::shared_ptr<const PcmSound>> sounds;
    std::array<std::unique_ptr<SoundInstance>, kMaxInstances> instances;
    std::string lastError;
    double volume = 1.0;
    bool muted = false;
    bool recordStarted = false;
    std::vector<int> started;
};

} // namespace Sexy
