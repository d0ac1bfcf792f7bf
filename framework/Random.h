#pragma once

#include <array>
#include <cstdint>

namespace Sexy {

// Our copy of the C run-time generator (one shared state, 0..32767), so that sequences
// do not depend on the system's libc.
int CrtRand();
void CrtSrand(uint32_t seed);

// MT19937 with the reference seeding.
class MTRand {
public:
    static constexpr uint32_t kDefaultSeed = 5489;

    explicit MTRand(uint32_t seed = kDefaultSeed) { SRand(seed); }

    void SRand(uint32_t seed);
    // The raw 32-bit output of the reference generator.
    uint32_t NextUInt32();
    // 0 .. 2^31 - 1.
    int Next() { return static_cast<int>(NextUInt32() & 0x7FFFFFFFu); }

private:
    static constexpr int kStateSize = 624;

    void Twist();

    std::array<uint32_t, kStateSize> state{};
    int index = kStateSize;
};

extern MTRand gMTRand;

// The next value of gMTRand.
int GetNextRandom();

} // namespace Sexy
