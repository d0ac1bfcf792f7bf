// The Board's sound instances: made from the one list of their resource ids and handed back to
// the sound manager together.

#include "battlefield/BoardSounds.h"

#include "app/ResourceIds.h"
#include "framework/SoundInstance.h"
#include "framework/SoundManager.h"

namespace Sexy {

namespace {

// Resource ids are bound at run time, so the list holds where each one lives.
#define BOARD_SOUND_ID(name) &SOUND_##name,
const std::array<const int*, kBoardSoundCount> kBoardSoundIds = {BOARD_SOUND_LIST(BOARD_SOUND_ID)};
#undef BOARD_SOUND_ID

} // namespace

void BoardSounds::Acquire(SoundManager* manager)
{
    Release();
    if (manager == nullptr)
        return;
    for (size_t i = 0; i < kBoardSoundCount; ++i) {
        const int id = *kBoardSoundIds[i];
        instances[i] = id != 0 ? manager->CreateInstance(id) : nullptr;
    }
}

void BoardSounds::Release()
{
    for (SoundInstance*& instance : instances) {
        if (instance != nullptr)
            instance->Release();
        instance = nullptr;
    }
}

void BoardSounds::Play(BoardSound sound, bool looping) const
{
    if (SoundInstance* instance = Get(sound))
        instance->Play(looping, false);
}

void BoardSounds::Stop(BoardSound sound) const
{
    SoundInstance* instance = Get(sound);
    if (instance != nullptr && instance->IsPlaying())
        instance->Stop();
}

bool BoardSounds::IsPlaying(BoardSound sound) const
{
    const SoundInstance* instance = Get(sound);
    return instance != nullptr && instance->IsPlaying();
}

} // namespace Sexy
