/*
 * Offers three filters that work one sample at a time and remember past input. Samples must
 * therefore arrive in order, and each channel or independent sound needs a filter object of its
 * own. Biquad and OnePole keep the tuning they were built with; Svf can be retuned while it runs.
 */
#pragma once

namespace soundgen {

// Second-order section with the usual audio-cookbook designs.
class Biquad {
public:
    static Biquad LowPass(double cutoff, double q = 0.7071);
    static Biquad HighPass(double cutoff, double q = 0.7071);
    static Biquad BandPass(double centre, double q);
    static Biquad Peak(double centre, double q, double gainDb);

    float Process(float x)
    {
        // The order matters: z1_ takes the old z2_ before that is overwritten.
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    // Already divided by a0, so Process() needs no division.
    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0.0, z2_ = 0.0;
};

// State-variable filter whose cutoff may change every sample (sweeps, envelopes).
class Svf {
public:
    struct Outputs {
        float low, band, high;
    };

    Svf(double cutoff, double q) { Set(cutoff, q); }
    void Set(double cutoff, double q);
    Outputs Process(float x);
    float LowPass(float x) { return Process(x).low; }
    float BandPass(float x) { return Process(x).band; }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low pass, for smoothing and gentle darkening.
class OnePole {
public:
    explicit OnePole(double cutoff);
    float Process(float x)
    {
        // Moves a fixed fraction of the remaining distance towards the input.
        state_ += coefficient_ * (x - state_);
        return static_cast<float>(state_);
    }

private:
    double coefficient_;
    double state_ = 0.0;
};

} // namespace soundgen
