#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Sexy {

// Everything the mixer touches is interleaved stereo, signed 16 bit, at this rate.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// What the decoders accept of a file: rates outside these would cost the resampler without
// bound (a 1 Hz stream turns each frame into 44100), and no sound of the game lasts longer.
inline constexpr long kMinSourceRate = 8000;
inline constexpr long kMaxSourceRate = 192000;
inline constexpr int kMaxSourceChannels = 8;
inline constexpr int kMaxSoundSeconds = 600;
// A whole-decoded sound yields at most this many mixer frames per compressed byte (ours give
// under 6; a long silence a few hundred), plus one second.
inline constexpr int64_t kMaxFramesPerCompressedByte = 512;

// A sound converted to the mixer format once, at load.
struct PcmSound {
    std::vector<int16_t> samples;

    size_t FrameCount() const { return samples.size() / kMixChannels; }
};

} // namespace Sexy
