/*
 * Compares both generators with known sequences, since the same seed must give the same numbers
 * everywhere. CrtRand is checked against its recurrence and MTRand against std::mt19937, whose
 * 32-bit outputs are cut to 31 bits.
 */
#include "framework/Random.h"

#include <gtest/gtest.h>

#include <random>

using namespace Sexy;

TEST(CrtRand, MatchesTheRunTimeLibrarySequence)
{
    // The well-known first values of the run-time library after srand(1).
    CrtSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (const int value : expected)
        EXPECT_EQ(CrtRand(), value);
}

TEST(CrtRand, FollowsTheLinearCongruenceOnOneSharedState)
{
    uint32_t state = 0xDEADBEEF;
    CrtSrand(state);
    for (int i = 0; i < 10000; ++i) {
        // Unsigned overflow supplies the modulo 2^32. From seed 1 the state becomes 2745024, and
        // shifting that right by 16 gives 41, the first value in the test above.
        state = state * 214013u + 2531011u;
        const int value = CrtRand();
        ASSERT_EQ(value, static_cast<int>((state >> 16) & 0x7FFF)) << "draw " << i;
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
    CrtSrand(7);
    const int first = CrtRand();
    CrtSrand(7);
    EXPECT_EQ(CrtRand(), first);
}

TEST(MTRand, DefaultSeedGivesTheReferenceOutputs)
{
    MTRand rand;
    MTRand other(5489);
    EXPECT_EQ(rand.NextUInt32(), 3499211612u);
    // Next clears the top bit so that the int can't be negative: 3499211612 becomes 1351727964.
    EXPECT_EQ(other.Next(), static_cast<int>(3499211612u & 0x7FFFFFFF));
    // The 10000th output of the reference generator with the default seed.
    MTRand tenThousand;
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i)
        value = tenThousand.NextUInt32();
    EXPECT_EQ(value, 4123659995u);
}

TEST(MTRand, AgreesWithStdMt19937ForSeveralSeeds)
{
    for (const uint32_t seed : {0u, 1u, 5489u, 19650218u, 0xFFFFFFFFu}) {
        std::mt19937 oracle(seed);
        MTRand rand;
        rand.SRand(seed);
        // The generator holds 624 words, so 2000 draws cross several refills of its state.
        for (int i = 0; i < 2000; ++i) {
            const uint32_t expected = oracle();
            ASSERT_EQ(rand.Next(), static_cast<int>(expected & 0x7FFFFFFFu)) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(MTRand, ReseedingRestartsTheSequence)
{
    MTRand rand(123);
    const int a = rand.Next();
    const int b = rand.Next();
    rand.SRand(123);
    EXPECT_EQ(rand.Next(), a);
    EXPECT_EQ(rand.Next(), b);
}

TEST(MTRand, GetNextRandomDrawsFromTheSharedGenerator)
{
    // Seeds the global generator, which keeps its new state after this test.
    gMTRand.SRand(99);
    std::mt19937 oracle(99);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetNextRandom(), static_cast<int>(oracle() & 0x7FFFFFFFu));
}
