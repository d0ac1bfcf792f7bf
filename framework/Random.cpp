/*
 * Two independent pseudo-random generators: CrtRand steps one global word linearly, while MTRand
 * renews its whole state array in Twist and then tempers one word per call. Neither takes a lock.
 */
#include "framework/Random.h"

namespace Sexy {

namespace {

uint32_t gCrtState = 1;

} // namespace

int CrtRand()
{
    // Unsigned arithmetic wraps modulo 2^32. From state 1 the new state is 2745024, and its upper
    // bits give 41.
    gCrtState = gCrtState * 214013u + 2531011u;
    return static_cast<int>((gCrtState >> 16) & 0x7FFFu);
}

void CrtSrand(uint32_t seed) { gCrtState = seed; }

MTRand gMTRand;

void MTRand::SRand(uint32_t seed)
{
    state[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    index = kStateSize;
}

void MTRand::Twist()
{
    constexpr int kShift = 397;
    constexpr uint32_t kMatrix = 0x9908B0DFu;
    for (int i = 0; i < kStateSize; ++i) {
        const uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % kStateSize] & 0x7FFFFFFFu);
        // Updated in place, so later entries mix in words already renewed in this pass.
        state[i] = state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    index = 0;
}

uint32_t MTRand::NextUInt32()
{
    if (index >= kStateSize)
        Twist();
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int GetNextRandom() { return gMTRand.Next(); }

} // namespace Sexy
