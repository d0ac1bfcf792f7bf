#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Sexy {

// Everything the mixer touches is interleaved stereo, signed 16 bit, at this rate.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// A sound converted to the mixer format once, at load.
struct PcmSound {
    std::vector<int16_t> samples;

    size_t FrameCount() const { return samples.size() / kMixChannels; }
};

} // namespace Sexy
