#pragma once

#include "services/ParticleEmitter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Sexy {

class Graphics;
class Image;

// Names an emitter of the manager. The manager removes emitters by itself once they have
// stopped and their last particle died, so callers keep handles, never pointers, and resolve
// them when they use the emitter.
struct EmitterHandle {
    uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(const EmitterHandle&, const EmitterHandle&) = default;
};

// Owns every live particle emitter, at most 100 at a time.
class ParticleManager {
public:
    static constexpr int kMaxEmitters = 100;

    ParticleManager() = default;
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // An empty handle when 100 emitters live (nothing is loaded then).
    EmitterHandle Spawn(const std::string& fileName, Image* defaultImage, float x, float y);
    // Null once the emitter is gone.
    ParticleEmitter* Resolve(EmitterHandle handle) const;

    // Advances every emitter once and removes those stopped without particles; the last
    // emitter takes a removed one's slot, so the drawing order changes.
    void Update(float dt);
    void Draw(Graphics& g) const;
    // An emitter no longer in the manager: nothing happens.
    void DeleteEmitter(EmitterHandle handle);
    void DeleteAllEmitters();

    int count = 0;

private:
    struct Slot {
        uint32_t id = 0;
        std::unique_ptr<ParticleEmitter> emitter;
    };

    void RemoveSlot(int slot);

    std::array<Slot, kMaxEmitters> emitters;
    uint32_t lastId = 0;
};

} // namespace Sexy
