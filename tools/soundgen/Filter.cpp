/*
 * Turns cutoff, q and gain into filter coefficients, and runs the state-variable filter. The
 * designs share Omega() for the angle per sample. Biquad coefficients are fixed once built, while
 * Svf::Set() replaces only coefficients and keeps the filter's memory, so it can be called between
 * samples without a restart.
 */
#include "tools/soundgen/Filter.h"

#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

// The clamp keeps the angle at or below 0.9 pi, short of pi, where the tangent in Svf::Set() would
// blow up.
double Omega(double frequency)
{
    const double nyquistSafe = std::clamp(frequency, 10.0, kSampleRate * 0.45);
    return 2.0 * std::numbers::pi * nyquistSafe / kSampleRate;
}

} // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0)
{
}

Biquad Biquad::LowPass(double cutoff, double q)
{
    const double w = Omega(cutoff), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::HighPass(double cutoff, double q)
{
    const double w = Omega(cutoff), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::BandPass(double centre, double q)
{
    // Unit gain at the centre.
    const double w = Omega(centre), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::Peak(double centre, double q, double gainDb)
{
    // Divides by 40, not 20, because the gain at the centre is a squared: 6 dB gives a = 1.41 and
    // a gain of about 2.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = Omega(centre), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Biquad(1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a);
}

void Svf::Set(double cutoff, double q)
{
    // The tangent makes up for the frequency warping of the digital integrators, so the cutoff
    // lands where asked.
    const double g = std::tan(Omega(cutoff) / 2.0);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Svf::Outputs Svf::Process(float x)
{
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

OnePole::OnePole(double cutoff) : coefficient_(1.0 - std::exp(-Omega(cutoff))) {}

} // namespace soundgen
