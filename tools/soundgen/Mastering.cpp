#include "tools/soundgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

float Peak(const Signal& signal)
{
    float peak = 0.0f;
    for (const float s : signal.samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float Rms(const Signal& signal)
{
    if (signal.samples.empty())
        return 0.0f;
    double sum = 0.0;
    for (const float s : signal.samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.samples.size())));
}

void NormalizePeak(Signal& signal, float peak)
{
    const float current = Peak(signal);
    if (current <= 0.0f)
        return;
    const float gain = peak / current;
    for (float& s : signal.samples)
        s *= gain;
}

void FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t frames = signal.Frames();
    const auto channels = static_cast<std::size_t>(signal.channels);
    const std::size_t fadeIn = std::min(frames, ToFrames(fadeInSeconds));
    const std::size_t fadeOut = std::min(frames, ToFrames(fadeOutSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i)
        for (std::size_t c = 0; c < channels; ++c)
            signal.samples[i * channels + c] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // Reaches exactly 0 on the last frame.
        const float gain = static_cast<float>(i) / static_cast<float>(fadeOut);
        for (std::size_t c = 0; c < channels; ++c)
            signal.samples[(frames - 1 - i) * channels + c] *= gain;
    }
}

void Add(Signal& target, const Signal& part, double atSeconds, float gain)
{
    if (target.channels != part.channels)
        throw std::logic_error("mixing signals of different channel counts");
    const std::size_t offset = ToFrames(atSeconds) * static_cast<std::size_t>(target.channels);
    if (offset >= target.samples.size())
        return;
    const std::size_t count = std::min(part.samples.size(), target.samples.size() - offset);
    for (std::size_t i = 0; i < count; ++i)
        target.samples[offset + i] += part.samples[i] * gain;
}

} // namespace soundgen
