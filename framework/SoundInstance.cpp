/*
 * Forwards each call to the manager, which owns the instance and drives the mixer voice of the
 * same slot.
 */
#include "framework/SoundInstance.h"

#include "framework/SoundManager.h"

namespace Sexy {

SoundInstance::SoundInstance(SoundManager& manager, int slot, int soundId, std::shared_ptr<const PcmSound> sound)
    : manager(manager), slot(slot), soundId(soundId), sound(std::move(sound))
{
}

bool SoundInstance::Play(bool looping, bool autoRelease) { return manager.PlayInstance(*this, looping, autoRelease); }

void SoundInstance::Stop() { manager.StopInstance(*this); }

bool SoundInstance::IsPlaying() const { return manager.IsInstancePlaying(*this); }

// Destroys this object from inside its own call, so no member may be used after it.
void SoundInstance::Release() { manager.ReleaseInstance(slot); }

} // namespace Sexy
