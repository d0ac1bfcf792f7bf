#include "framework/SoundInstance.h"

#include "framework/SoundManager.h"

namespace Sexy {

SoundInstance::SoundInstance(SoundManager& manager, int slot, int soundId, std::shared_ptr<const PcmSound> sound)
    : manager_(manager), slot_(slot), soundId_(soundId), sound_(std::move(sound))
{
}

bool SoundInstance::Play(bool looping, bool autoRelease) { return manager_.PlayInstance(*this, looping, autoRelease); }

void SoundInstance::Stop() { manager_.StopInstance(*this); }

bool SoundInstance::IsPlaying() const { return manager_.IsInstancePlaying(*this); }

void SoundInstance::Release() { manager_.ReleaseInstance(slot_); }

} // namespace Sexy
