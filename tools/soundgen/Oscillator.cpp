#include "tools/soundgen/Oscillator.h"

#include "tools/soundgen/Signal.h"

#include <array>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable()
{
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
        return t;
    }();
    return table;
}

// Smooths the jump of a naive wave at phase 0 over one sample on each side.
double PolyBlep(double t, double step)
{
    if (t < step) {
        t /= step;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - step) {
        t = (t - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

} // namespace

float SineCycles(double cycles)
{
    const double position = Wrap(cycles) * kTableSize;
    const int index = static_cast<int>(position);
    const double fraction = position - index;
    const auto& table = SineTable();
    return static_cast<float>(table[index] + (table[index + 1] - table[index]) * fraction);
}

float Oscillator::Pulse(double width, double step) const
{
    // Less than half high, a pulse averages 2 * width - 1; taken out, it adds no offset to the mix.
    double value = (phase_ < width ? 1.0 : -1.0) - (2.0 * width - 1.0);
    value += PolyBlep(phase_, step);
    value -= PolyBlep(Wrap(phase_ + 1.0 - width), step);
    return static_cast<float>(value);
}

float Oscillator::Next(double frequency)
{
    const double step = std::fabs(frequency) / kSampleRate;
    float value = 0.0f;
    switch (wave_) {
    case Wave::Sine:
        value = SineCycles(phase_);
        break;
    case Wave::Saw:
        // Rises from 0 at phase 0 so that a new note starts without a step.
        value = static_cast<float>(2.0 * Wrap(phase_ + 0.5) - 1.0 - PolyBlep(Wrap(phase_ + 0.5), step));
        break;
    case Wave::Square:
        value = Pulse(0.5, step);
        break;
    case Wave::Pulse:
        value = Pulse(pulseWidth_, step);
        break;
    case Wave::Triangle:
        // Its harmonics fall fast enough that the naive shape does not alias audibly.
        value = static_cast<float>(1.0 - 4.0 * std::fabs(Wrap(phase_ + 0.25) - 0.5));
        break;
    }
    phase_ = Wrap(phase_ + frequency / kSampleRate);
    return value;
}

} // namespace soundgen
