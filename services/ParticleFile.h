#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The binary particle file (".psi"): a 128-byte parameter block, then tagged records. Shared by
// the emitter, which reads it, and the particle compiler, which writes it. No framework types,
// so that the compiler builds without the platform layer.
namespace Sexy {

// The parameter block without its first field, the image slot, whose file value is ignored.
struct ParticleParams {
    int32_t emissionRate = 0; // particles per second
    float lifetime = 0.0f;    // seconds; -1 = endless
    float lifeMin = 0.0f;
    float lifeMax = 0.0f;
    float direction = 0.0f; // radians; 0 = up the screen, growing clockwise
    float spread = 0.0f;
    uint8_t relative = 0;  // direction taken relative to the emitter's motion
    float speedMin = 0.0f; // pixels per step
    float speedMax = 0.0f;
    float gravityMin = 0.0f;
    float gravityMax = 0.0f;
    float radialMin = 0.0f;
    float radialMax = 0.0f;
    float tangentialMin = 0.0f;
    float tangentialMax = 0.0f;
    float sizeStart = 0.0f;
    float sizeEnd = 0.0f;
    float sizeVariation = 0.0f;
    float spinStart = 0.0f;
    float spinEnd = 0.0f;
    float spinVariation = 0.0f;
    float colorStart[4] = {}; // red, green, blue, alpha, 0..1
    float colorEnd[4] = {};
    float colorVariation = 0.0f;
    float alphaVariation = 0.0f;

    friend bool operator==(const ParticleParams&, const ParticleParams&) = default;
};

struct ParticlePoint {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const ParticlePoint&, const ParticlePoint&) = default;
};

enum ParticleRecordTag : uint8_t {
    PARTICLE_RECORD_ADDITIVE = 0,
    PARTICLE_RECORD_POSITION = 1,
    PARTICLE_RECORD_IMAGE = 2,
    PARTICLE_RECORD_CLIP = 3,
    PARTICLE_RECORD_PATH = 4,
    PARTICLE_RECORD_PATH_MODE = 5,
};

struct ParticleDefinition {
    static constexpr std::size_t kBlockSize = 128;
    // Longest image name the format carries; a longer name record is ignored.
    static constexpr std::size_t kMaxImageNameLength = 259;

    ParticleParams params;
    std::optional<uint8_t> additive;
    std::optional<std::pair<float, float>> position;
    std::vector<std::string> imageNames; // every non-empty name record, in file order
    std::vector<ParticlePoint> clipPolygon;
    std::vector<ParticlePoint> pathPoints;
    std::optional<int32_t> pathMode;

    friend bool operator==(const ParticleDefinition&, const ParticleDefinition&) = default;
};

// Reads what the bytes hold whole: a field or record cut short by the end has no effect, a
// point list keeps the points that are there, and counts never reach past the bytes left.
ParticleDefinition ReadParticleDefinition(std::string_view bytes);
std::string WriteParticleDefinition(const ParticleDefinition& definition);

// False, with the field named in `problem`, when a number is NaN or infinite: a file holding
// one is refused, since no drawing can place a particle there.
bool HasOnlyFiniteValues(const ParticleDefinition& definition, std::string& problem);

} // namespace Sexy
