/*
 * Keeps decoded sounds by id and ties each instance to the mixer voice with its slot number. The
 * mixer gets raw pointers to samples that the instances' shared pointers keep alive, so a voice is
 * stopped before its data is let go. Finished auto-release instances are not freed at once but
 * swept up later, when a channel is wanted, a sound is released or all instances are stopped. The
 * mutex is not recursive, so helpers called under it must not lock it again.
 */
#include "framework/SoundManager.h"

#include "framework/SoundDecoder.h"
#include "framework/SoundInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace Sexy {

SoundManager::SoundManager(Mixer& mixer) : mixer(mixer) { ApplyGain(); }

SoundManager::~SoundManager()
{
    // The mixer outlives us: no voice may go on reading our sounds.
    mixer.StopAllVoices();
}

bool SoundManager::LoadSound(int id, const std::string& resolvedPath)
{
    // Decoding takes long; it runs outside the lock so the main thread keeps playing.
    auto sound = std::make_shared<PcmSound>();
    std::string error;
    if (!DecodeSoundFile(resolvedPath, *sound, error)) {
        std::fprintf(stderr, "Cannot load sound %d: %s\n", id, error.c_str());
        const std::scoped_lock lock(mutex);
        lastError = error;
        return false;
    }
    const std::scoped_lock lock(mutex);
    // Instances hold their own share of the data, so replacing the entry leaves the samples of a
    // playing voice alive.
    sounds[id] = std::move(sound);
    return true;
}

void SoundManager::ReleaseSound(int id)
{
    const std::scoped_lock lock(mutex);
    const auto found = sounds.find(id);
    if (found == sounds.end())
        return;
    for (const auto& instance : instances) {
        if (instance && instance->soundId == id) {
            // Stop the voice before dropping the data it reads. The instance keeps its slot with a
            // null sound, which makes a later Play return false.
            mixer.StopVoice(instance->slot);
            instance->sound.reset();
        }
    }
    sounds.erase(found);
    ReclaimAutoReleased();
}

bool SoundManager::IsSoundLoaded(int id) const
{
    const std::scoped_lock lock(mutex);
    return sounds.contains(id);
}

std::string SoundManager::GetLastError() const
{
    const std::scoped_lock lock(mutex);
    return lastError;
}

void SoundManager::PlaySound(int id)
{
    const std::scoped_lock lock(mutex);
    if (SoundInstance* instance = CreateInstanceLocked(id)) {
        // The lock must be held from here through StartVoice: a sweep in between would find an
        // auto-release instance that is not playing and free it.
        instance->autoRelease = true;
        mixer.StartVoice(instance->slot, instance->sound.get(), false);
        if (recordStarted)
            started.push_back(id);
    }
}

SoundInstance* SoundManager::CreateInstance(int id)
{
    const std::scoped_lock lock(mutex);
    return CreateInstanceLocked(id);
}

SoundInstance* SoundManager::CreateInstanceLocked(int id)
{
    const auto found = sounds.find(id);
    if (found == sounds.end())
        return nullptr;
    // Sweep first, so that channels whose sounds have ended are free for the search below.
    ReclaimAutoReleased();
    const auto free = std::find(instances.begin(), instances.end(), nullptr);
    if (free == instances.end())
        return nullptr;
    // The array index doubles as the mixer's voice number: with slots 0 and 1 taken and 2 free,
    // the new instance gets slot 2 and voice 2.
    const int slot = static_cast<int>(free - instances.begin());
    free->reset(new SoundInstance(*this, slot, id, found->second));
    return free->get();
}

bool SoundManager::PlayInstance(SoundInstance& instance, bool looping, bool autoRelease)
{
    const std::scoped_lock lock(mutex);
    instance.autoRelease = autoRelease;
    if (!instance.sound)
        return false;
    mixer.StartVoice(instance.slot, instance.sound.get(), looping);
    if (recordStarted)
        started.push_back(instance.soundId);
    return true;
}

void SoundManager::StopInstance(const SoundInstance& instance) { mixer.StopVoice(instance.slot); }

bool SoundManager::IsInstancePlaying(const SoundInstance& instance) const
{
    return mixer.IsVoicePlaying(instance.slot);
}

void SoundManager::ReleaseInstance(int slot)
{
    const std::scoped_lock lock(mutex);
    mixer.StopVoice(slot);
    instances.at(static_cast<size_t>(slot)).reset();
}

bool SoundManager::IsReclaimable(int slot) const
{
    const auto& instance = instances[static_cast<size_t>(slot)];
    return instance && instance->autoRelease && !mixer.IsVoicePlaying(slot);
}

void SoundManager::ReclaimAutoReleased()
{
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        if (IsReclaimable(slot))
            instances[static_cast<size_t>(slot)].reset();
    }
}

void SoundManager::StopAllInstances()
{
    const std::scoped_lock lock(mutex);
    mixer.StopAllVoices();
    ReclaimAutoReleased();
}

void SoundManager::ReleaseAllSounds()
{
    const std::scoped_lock lock(mutex);
    mixer.StopAllVoices();
    // This also frees instances that callers still hold, so their pointers are invalid afterwards.
    for (auto& instance : instances)
        instance.reset();
}

int SoundManager::CountInstances() const
{
    const std::scoped_lock lock(mutex);
    int count = 0;
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        if (instances[static_cast<size_t>(slot)] && !IsReclaimable(slot))
            ++count;
    }
    return count;
}

void SoundManager::SetVolume(double wanted)
{
    const std::scoped_lock lock(mutex);
    // clamp would let NaN through, since its comparisons with NaN are false, so NaN is turned into
    // silence here.
    volume = std::isnan(wanted) ? 0.0 : std::clamp(wanted, 0.0, 1.0);
    ApplyGain();
}

double SoundManager::GetVolume() const
{
    const std::scoped_lock lock(mutex);
    return volume;
}

void SoundManager::SetMuted(bool mute)
{
    const std::scoped_lock lock(mutex);
    muted = mute;
    ApplyGain();
}

bool SoundManager::IsMuted() const
{
    const std::scoped_lock lock(mutex);
    return muted;
}

// Muting leaves volume as it is, so unmuting brings the old level back.
void SoundManager::ApplyGain() { mixer.SetEffectsGain(muted ? 0.0f : static_cast<float>(volume)); }

void SoundManager::SetRecordStartedSounds(bool record)
{
    const std::scoped_lock lock(mutex);
    recordStarted = record;
    if (!record)
        started.clear();
}

std::vector<int> SoundManager::TakeStartedSounds()
{
    const std::scoped_lock lock(mutex);
    // Hands over the list and leaves an empty one, so a start is reported once.
    return std::exchange(started, {});
}

} // namespace Sexy
