#pragma once

#include <atomic>
#include <cstdint>

namespace Sexy {

// Source of the millisecond tick count. Tests and the headless driver install their own.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t GetTickCount() const = 0;
};

// CLOCK_MONOTONIC in milliseconds, truncated to 32 bits.
class MonotonicClock final : public IClock {
public:
    uint32_t GetTickCount() const override;
};

// A clock that moves only when told to; safe to read from other threads while it is advanced.
class ManualClock final : public IClock {
public:
    static constexpr uint32_t kDefaultStart = 1000000;

    explicit ManualClock(uint32_t start = kDefaultStart) : now(start) {}

    uint32_t GetTickCount() const override { return now.load(std::memory_order_relaxed); }
    void Advance(uint32_t ms) { now.fetch_add(ms, std::memory_order_relaxed); }
    void Set(uint32_t ms) { now.store(ms, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> now;
};

// Installs the clock behind GetTickCount; null goes back to the monotonic clock. The caller
// keeps ownership and must uninstall the clock before destroying it.
void SetClock(IClock* clock);
IClock& GetClock();

// Milliseconds from the installed clock; never 0, which callers use for "timer not running".
// Compare ticks by unsigned difference, they wrap after about 49 days.
uint32_t GetTickCount();

// A real sleep of the calling thread, whatever clock is installed.
void SleepMs(uint32_t ms);

} // namespace Sexy
