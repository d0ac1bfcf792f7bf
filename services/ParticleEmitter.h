#pragma once

#include "framework/Geometry.h"
#include "services/ParticleFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

class Graphics;
class Image;
class MemoryImage;

struct Particle {
    float x = 0, y = 0;
    float vx = 0, vy = 0; // pixels per step
    float gravity = 0;    // added to vy, per second
    float radial = 0;
    float tangential = 0;
    float spin = 0; // radians per second of age
    float spinChange = 0;
    float size = 0;
    float sizeChange = 0;
    float red = 0, green = 0, blue = 0, alpha = 0;
    float redChange = 0, greenChange = 0, blueChange = 0, alphaChange = 0;
    float age = 0;
    float life = 0;
};

// Emits particles from a ".psi" file at its position, moves, fades, turns and resizes them and
// draws them with one image. Stepping allocates nothing, nor does drawing once the thread's
// TurnedSpriteCache exists.
class ParticleEmitter {
public:
    static constexpr int kMaxParticles = 500;
    static constexpr float kEndless = -1.0f;
    static constexpr float kStopped = -2.0f;

    // A file that cannot be opened leaves a zero block and no image: the emitter draws nothing
    // and stops at its first update.
    ParticleEmitter(const std::string& fileName, Image* defaultImage);
    // The definition as a file would give it; the file constructor ends here.
    ParticleEmitter(const ParticleDefinition& definition, Image* defaultImage);
    ~ParticleEmitter();

    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void Start(float x, float y);
    // A stopped emitter moves without leaving a trail.
    void SetPosition(float x, float y);
    // Live particles go on until their life ends.
    void Stop() { age = kStopped; }
    void Update(float dt);
    void Draw(Graphics& g) const;

    bool IsStopped() const { return age == kStopped; }

    Image* image = nullptr; // owned when it came from the file's image record
    ParticleParams params;
    std::vector<Point> clipPolygon;
    std::vector<Point> pathPoints;
    uint8_t additive = 0;
    std::string imageName;
    int32_t pathMode = 0;
    float age = kStopped; // seconds since start; kEndless running without end; kStopped
    float emissionResidue = 0;
    float previousX = 0, previousY = 0;
    float currentX = 0, currentY = 0;
    int32_t particleCount = 0;
    std::array<Particle, kMaxParticles> particles{};

private:
    void Load(const ParticleDefinition& definition, Image* defaultImage);
    void Emit();
    bool InsideClip(int x, int y) const;

    std::unique_ptr<MemoryImage> ownImage;
};

} // namespace Sexy
