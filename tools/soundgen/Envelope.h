#pragma once

#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace soundgen {

// Attack, decay, sustain level and release; the gate is how long the note is held.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    double Length(double gate) const { return gate + release; }
    double Level(double t, double gate) const
    {
        if (t < 0.0)
            return 0.0;
        const auto held = [this](double s) {
            if (s < attack)
                return s / attack;
            return sustain + (1.0 - sustain) * std::exp(-(s - attack) / decay);
        };
        if (t < gate)
            return held(t);
        const double r = (t - gate) / release;
        return r >= 1.0 ? 0.0 : held(gate) * (1.0 - r) * (1.0 - r);
    }
};

// Piecewise-linear curve through (time, value) points, flat outside them.
class Curve {
public:
    Curve(std::initializer_list<std::pair<double, double>> points) : points_(points) {}

    double At(double t) const
    {
        if (points_.empty())
            return 0.0;
        if (t <= points_.front().first)
            return points_.front().second;
        for (std::size_t i = 1; i < points_.size(); ++i) {
            const auto& [t1, v1] = points_[i];
            if (t < t1) {
                const auto& [t0, v0] = points_[i - 1];
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
            }
        }
        return points_.back().second;
    }

private:
    std::vector<std::pair<double, double>> points_;
};

// A click-free percussive shape: a short linear attack, then an exponential fall.
inline double Strike(double t, double attack, double decay)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Strike() frame by frame, one multiplication a frame: for the many voices of the songs.
class StrikeEnvelope {
public:
    StrikeEnvelope(double attack, double decay)
        : attackFrames_(std::max(1.0, attack * kSampleRate)), fall_(std::exp(-1.0 / (decay * kSampleRate)))
    {
    }
    double Next()
    {
        if (frame_ < attackFrames_)
            return frame_++ / attackFrames_;
        const double value = level_;
        level_ *= fall_;
        return value;
    }

private:
    double attackFrames_;
    double fall_;
    double frame_ = 0.0;
    double level_ = 1.0;
};

// Exponential glide from `from` to `to` with time constant `tau`.
inline double Glide(double t, double from, double to, double tau) { return to + (from - to) * std::exp(-t / tau); }

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

} // namespace soundgen
