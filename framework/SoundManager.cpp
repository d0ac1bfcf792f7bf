#include "framework/SoundManager.h"

#include "framework/SoundDecoder.h"
#include "framework/SoundInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace Sexy {

SoundManager::SoundManager(Mixer& mixer) : mixer_(mixer) { ApplyGain(); }

SoundManager::~SoundManager()
{
    // The mixer outlives us: no voice may go on reading our sounds.
    mixer_.StopAllVoices();
}

bool SoundManager::LoadSound(int id, const std::string& resolvedPath)
{
    // Decoding takes long; it runs outside the lock so the main thread keeps playing.
    auto sound = std::make_shared<PcmSound>();
    std::string error;
    if (!DecodeSoundFile(resolvedPath, *sound, error)) {
        std::fprintf(stderr, "Cannot load sound %d: %s\n", id, error.c_str());
        const std::scoped_lock lock(mutex_);
        lastError_ = error;
        return false;
    }
    const std::scoped_lock lock(mutex_);
    sounds_[id] = std::move(sound);
    return true;
}

void SoundManager::ReleaseSound(int id)
{
    const std::scoped_lock lock(mutex_);
    const auto found = sounds_.find(id);
    if (found == sounds_.end())
        return;
    for (const auto& instance : instances_) {
        if (instance && instance->soundId_ == id) {
            mixer_.StopVoice(instance->slot_);
            instance->sound_.reset();
        }
    }
    sounds_.erase(found);
    ReclaimAutoReleased();
}

bool SoundManager::IsSoundLoaded(int id) const
{
    const std::scoped_lock lock(mutex_);
    return sounds_.contains(id);
}

std::string SoundManager::GetLastError() const
{
    const std::scoped_lock lock(mutex_);
    return lastError_;
}

void SoundManager::PlaySound(int id)
{
    const std::scoped_lock lock(mutex_);
    if (SoundInstance* instance = CreateInstanceLocked(id)) {
        instance->autoRelease_ = true;
        mixer_.StartVoice(instance->slot_, instance->sound_.get(), false);
        if (recordStarted_)
            started_.push_back(id);
    }
}

SoundInstance* SoundManager::CreateInstance(int id)
{
    const std::scoped_lock lock(mutex_);
    return CreateInstanceLocked(id);
}

SoundInstance* SoundManager::CreateInstanceLocked(int id)
{
    const auto found = sounds_.find(id);
    if (found == sounds_.end())
        return nullptr;
    ReclaimAutoReleased();
    const auto free = std::find(instances_.begin(), instances_.end(), nullptr);
    if (free == instances_.end())
        return nullptr;
    const int slot = static_cast<int>(free - instances_.begin());
    free->reset(new SoundInstance(*this, slot, id, found->second));
    return free->get();
}

bool SoundManager::PlayInstance(SoundInstance& instance, bool looping, bool autoRelease)
{
    const std::scoped_lock lock(mutex_);
    instance.autoRelease_ = autoRelease;
    if (!instance.sound_)
        return false;
    mixer_.StartVoice(instance.slot_, instance.sound_.get(), looping);
    if (recordStarted_)
        started_.push_back(instance.soundId_);
    return true;
}

void SoundManager::StopInstance(const SoundInstance& instance) { mixer_.StopVoice(instance.slot_); }

bool SoundManager::IsInstancePlaying(const SoundInstance& instance) const
{
    return mixer_.IsVoicePlaying(instance.slot_);
}

void SoundManager::ReleaseInstance(int slot)
{
    const std::scoped_lock lock(mutex_);
    mixer_.StopVoice(slot);
    instances_.at(static_cast<size_t>(slot)).reset();
}

bool SoundManager::IsReclaimable(int slot) const
{
    const auto& instance = instances_[static_cast<size_t>(slot)];
    return instance && instance->autoRelease_ && !mixer_.IsVoicePlaying(slot);
}

void SoundManager::ReclaimAutoReleased()
{
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        if (IsReclaimable(slot))
            instances_[static_cast<size_t>(slot)].reset();
    }
}

void SoundManager::StopAllInstances()
{
    const std::scoped_lock lock(mutex_);
    mixer_.StopAllVoices();
    ReclaimAutoReleased();
}

void SoundManager::ReleaseAllSounds()
{
    const std::scoped_lock lock(mutex_);
    mixer_.StopAllVoices();
    for (auto& instance : instances_)
        instance.reset();
}

int SoundManager::CountInstances() const
{
    const std::scoped_lock lock(mutex_);
    int count = 0;
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        if (instances_[static_cast<size_t>(slot)] && !IsReclaimable(slot))
            ++count;
    }
    return count;
}

void SoundManager::SetVolume(double volume)
{
    const std::scoped_lock lock(mutex_);
    volume_ = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    ApplyGain();
}

double SoundManager::GetVolume() const
{
    const std::scoped_lock lock(mutex_);
    return volume_;
}

void SoundManager::SetMuted(bool muted)
{
    const std::scoped_lock lock(mutex_);
    muted_ = muted;
    ApplyGain();
}

bool SoundManager::IsMuted() const
{
    const std::scoped_lock lock(mutex_);
    return muted_;
}

void SoundManager::ApplyGain() { mixer_.SetEffectsGain(muted_ ? 0.0f : static_cast<float>(volume_)); }

void SoundManager::SetRecordStartedSounds(bool record)
{
    const std::scoped_lock lock(mutex_);
    recordStarted_ = record;
    if (!record)
        started_.clear();
}

std::vector<int> SoundManager::TakeStartedSounds()
{
    const std::scoped_lock lock(mutex_);
    return std::exchange(started_, {});
}

} // namespace Sexy
