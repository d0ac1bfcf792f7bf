/*
 * Checks the tick count that the whole process shares. InstalledClock points it at a test clock
 * for one scope, and its destructor passes null to bring the monotonic clock back. Declare the
 * clock before its InstalledClock: destruction runs in reverse, so the global pointer is reset
 * before the clock it refers to is gone.
 */
#include "framework/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Sexy;

namespace {

// Uninstalls the test's clock whatever the test's outcome.
struct InstalledClock {
    explicit InstalledClock(IClock& clock) { SetClock(&clock); }
    ~InstalledClock() { SetClock(nullptr); }
};

class FixedClock final : public IClock {
public:
    explicit FixedClock(uint32_t value) : value(value) {}
    uint32_t GetTickCount() const override { return value; }
    uint32_t value;
};

} // namespace

TEST(Clock, ManualClockStartsAtAMillionAndAdvances)
{
    ManualClock clock;
    InstalledClock installed(clock);
    EXPECT_EQ(GetTickCount(), 1000000u);
    clock.Advance(10);
    EXPECT_EQ(GetTickCount(), 1000010u);
    clock.Advance(0);
    EXPECT_EQ(GetTickCount(), 1000010u);
}

TEST(Clock, WrapsUnsignedAndNeverReportsZero)
{
    ManualClock clock(0xFFFFFFF0u);
    InstalledClock installed(clock);
    const uint32_t before = GetTickCount();
    // 0xFFFFFFF0 + 0x10 wraps to 0, which is reported as 1.
    clock.Advance(0x10);
    EXPECT_EQ(GetTickCount(), 1u) << "0 means 'no timer' to callers";
    clock.Advance(5);
    // The raw count is now 5, and 5 - 0xFFFFFFF0 in unsigned arithmetic is 0x15, so elapsed time
    // survives the wrap.
    EXPECT_EQ(GetTickCount() - before, 0x15u);
}

TEST(Clock, ZeroFromAnyClockBecomesOne)
{
    FixedClock clock(0);
    InstalledClock installed(clock);
    EXPECT_EQ(GetTickCount(), 1u);
}

TEST(Clock, UninstallingRestoresTheMonotonicClock)
{
    {
        ManualClock clock(42);
        InstalledClock installed(clock);
        EXPECT_EQ(GetTickCount(), 42u);
    }
    MonotonicClock monotonic;
    const uint32_t a = GetTickCount();
    const uint32_t b = monotonic.GetTickCount();
    EXPECT_LT(b - a, 1000u);
}

TEST(Clock, SleepMsSleepsForRealUnderAManualClock)
{
    ManualClock clock;
    InstalledClock installed(clock);
    const auto start = std::chrono::steady_clock::now();
    SleepMs(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_EQ(GetTickCount(), 1000000u);
}

TEST(Clock, MonotonicClockNeverGoesBack)
{
    MonotonicClock clock;
    uint32_t last = clock.GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const uint32_t now = clock.GetTickCount();
        // A step backwards would wrap to a huge unsigned difference, while a forward step across
        // the wrap stays small.
        EXPECT_LT(now - last, 0x80000000u);
        last = now;
    }
}
