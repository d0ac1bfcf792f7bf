/*
 * Measures, levels, trims, fades and mixes signals in place. Samples are interleaved, so a frame
 * index is multiplied by the channel count to reach a sample, and the code keeps the two units
 * apart. The level functions scan the whole signal before they scale it, so anything that changes
 * the content afterwards, such as another Add(), also changes the level reached.
 */
#include "tools/soundgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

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
    // Summed in double, since a float total would lose small squares in a long signal.
    double sum = 0.0;
    for (const float s : signal.samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.samples.size())));
}

void NormalizePeak(Signal& signal, float peak)
{
    const float current = Peak(signal);
    // Silence has no peak to scale from and would divide by zero.
    if (current <= 0.0f)
        return;
    const float gain = peak / current;
    for (float& s : signal.samples)
        s *= gain;
}

double GatedLoudness(const Signal& signal)
{
    const std::size_t frames = signal.Frames();
    const auto channels = static_cast<std::size_t>(signal.channels);
    const std::size_t block = ToFrames(0.02);
    std::vector<double> energies;
    // Only full blocks count; a shorter remainder at the end is left out.
    for (std::size_t from = 0; from + block <= frames; from += block) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + block; ++i)
            sum += static_cast<double>(signal.samples[i * channels]) * signal.samples[i * channels];
        energies.push_back(sum / static_cast<double>(block));
    }
    if (energies.empty())
        return -200.0;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double sum = 0.0;
    int counted = 0;
    // The ratio 0.01 is in energy, hence 20 dB. Energies of 0.04, 0.02 and 0.0001 put the gate at
    // 0.0004, so the first two average 0.03, about -15.2 dB.
    for (const double e : energies)
        if (e >= loudest * 0.01) {
            sum += e;
            ++counted;
        }
    return sum > 0.0 ? 10.0 * std::log10(sum / counted) : -200.0;
}

void NormalizeLoudness(Signal& signal, double loudnessDb, float ceiling)
{
    const double current = GatedLoudness(signal);
    if (Peak(signal) <= 0.0f)
        return;
    const auto gain = static_cast<float>(std::pow(10.0, (loudnessDb - current) / 20.0));
    // A crack or a thump that would pass the ceiling is rounded off above the knee instead of
    // turning the whole sound down.
    const float knee = ceiling * 0.6f;
    for (float& s : signal.samples) {
        const float x = std::fabs(s * gain);
        // The curve leaves the knee with slope 1, so there is no corner to hear. With a ceiling of
        // 0.9 the knee is 0.54, and a scaled sample of 0.9 becomes about 0.81.
        const float y = x <= knee ? x : knee + (ceiling - knee) * std::tanh((x - knee) / (ceiling - knee));
        s = std::copysign(y, s);
    }
}

void TrimTail(Signal& signal, float threshold, double keepSeconds, double minSeconds)
{
    const auto channels = static_cast<std::size_t>(signal.channels);
    std::size_t last = 0;
    for (std::size_t i = 0; i < signal.samples.size(); ++i)
        if (std::fabs(signal.samples[i]) > threshold)
            last = i / channels;
    // A silent signal leaves `last` at 0, so the minimum length still applies. A signal that is
    // already shorter is not padded.
    const std::size_t keep = std::max(last + ToFrames(keepSeconds), ToFrames(minSeconds));
    if (keep < signal.Frames())
        signal.samples.resize(keep * channels);
}

void FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t frames = signal.Frames();
    const auto channels = static_cast<std::size_t>(signal.channels);
    // Limited to the signal's length, so a short signal stays in bounds; where the two fades
    // overlap, their gains multiply. A fade of zero frames skips its loop and so never divides by
    // zero.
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
    // The target never grows: a part that starts past the end is dropped, and one that runs over
    // it is cut. This check also keeps the subtraction below from wrapping around.
    if (offset >= target.samples.size())
        return;
    const std::size_t count = std::min(part.samples.size(), target.samples.size() - offset);
    for (std::size_t i = 0; i < count; ++i)
        target.samples[offset + i] += part.samples[i] * gain;
}

} // namespace soundgen
