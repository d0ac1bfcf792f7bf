#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;

inline std::size_t ToFrames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// Float samples, interleaved when there is more than one channel; full scale is 1.0.
struct Signal {
    int channels = 1;
    std::vector<float> samples;

    static Signal Mono(double seconds) { return Signal{1, std::vector<float>(ToFrames(seconds))}; }
    static Signal Stereo(std::size_t frames) { return Signal{2, std::vector<float>(frames * 2)}; }

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
};

} // namespace soundgen
