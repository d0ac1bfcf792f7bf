/*
 * Routes tick reads to the installed clock, or to the built-in monotonic one when none is
 * installed.
 */
#include "framework/Clock.h"

#include <chrono>
#include <thread>
#include <time.h>

namespace Sexy {

namespace {

MonotonicClock gMonotonicClock;
std::atomic<IClock*> gInstalledClock{nullptr};

} // namespace

uint32_t MonotonicClock::GetTickCount() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 345678901 ns give 2345 ms; the sum is made in 64 bits and then cut to 32.
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

// Pairs with the acquire load in GetClock, so a thread that sees the pointer also sees the clock
// fully built.
void SetClock(IClock* clock) { gInstalledClock.store(clock, std::memory_order_release); }

IClock& GetClock()
{
    IClock* const installed = gInstalledClock.load(std::memory_order_acquire);
    return installed ? *installed : gMonotonicClock;
}

uint32_t GetTickCount()
{
    const uint32_t ticks = GetClock().GetTickCount();
    return ticks == 0 ? 1 : ticks;
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace Sexy
