#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Sexy {

// Turns interleaved s16 audio of any rate and channel count into stereo at the mix rate,
// chunk by chunk, so the same code serves whole sounds and streamed songs. Rates are
// converted by linear interpolation; mono is copied to both sides, channels past the
// second are dropped.
class PcmConverter {
public:
    PcmConverter(long sourceRate, int sourceChannels);

    void Push(const int16_t* samples, size_t frames);
    // The input has ended: lets the last pushed frame be used by the interpolation.
    void Finish();
    // Writes up to `frames` stereo frames; returns how many were written.
    size_t Pull(int16_t* out, size_t frames);
    void Reset();

private:
    static constexpr int kFractionBits = 32;

    size_t PendingFrames() const { return pending.size() / 2 - head; }
    void Compact();

    int sourceChannels;
    uint64_t step; // source frames per output frame, fixed point
    uint64_t phase = 0;
    std::vector<int16_t> pending; // stereo source frames not yet consumed
    size_t head = 0;
    bool finished = false;
};

} // namespace Sexy
