/*
 * Keeps the live emitters packed in slots 0 to count - 1. Handles are matched by id, which travels
 * with its emitter, so they survive a move to another slot. Spawn appends, and removal fills the
 * gap from the end.
 */
#include "services/ParticleManager.h"

namespace Sexy {

EmitterHandle ParticleManager::Spawn(const std::string& fileName, Image* defaultImage, float x, float y)
{
    if (count >= kMaxEmitters)
        return {};
    Slot& slot = emitters[count];
    slot.emitter = std::make_unique<ParticleEmitter>(fileName, defaultImage);
    slot.emitter->Start(x, y);
    // Zero stays the empty handle, also after the ids wrap.
    if (++lastId == 0)
        ++lastId;
    slot.id = lastId;
    // Raised last, so an exception while loading leaves the new slot outside the live range.
    ++count;
    return {slot.id};
}

ParticleEmitter* ParticleManager::Resolve(EmitterHandle handle) const
{
    if (!handle)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (emitters[i].id == handle.id)
            return emitters[i].emitter.get();
    return nullptr;
}

// With 5 emitters, removing slot 1 moves slot 4 there, destroying the old emitter, and then clears
// slot 4.
void ParticleManager::RemoveSlot(int slot)
{
    --count;
    if (slot != count)
        emitters[slot] = std::move(emitters[count]);
    emitters[count] = Slot{};
}

void ParticleManager::Update(float dt)
{
    for (int i = 0; i < count;) {
        ParticleEmitter& emitter = *emitters[i].emitter;
        emitter.Update(dt);
        if (emitter.IsStopped() && emitter.particleCount == 0) {
            // The moved emitter is advanced in this same call.
            RemoveSlot(i);
            // No increment here, or the emitter just moved into this slot would miss its step.
            continue;
        }
        ++i;
    }
}

void ParticleManager::Draw(Graphics& g) const
{
    for (int i = 0; i < count; ++i)
        emitters[i].emitter->Draw(g);
}

void ParticleManager::DeleteEmitter(EmitterHandle handle)
{
    if (!handle)
        return;
    for (int i = 0; i < count; ++i) {
        if (emitters[i].id == handle.id) {
            RemoveSlot(i);
            return;
        }
    }
}

void ParticleManager::DeleteAllEmitters()
{
    for (int i = 0; i < count; ++i)
        emitters[i] = Slot{};
    // lastId is kept, so old handles do not match the next emitters.
    count = 0;
}

} // namespace Sexy
