#pragma once

namespace soundgen {

// sin(2 pi cycles) from a table: fast, and the same on every machine.
float SineCycles(double cycles);

// Band-limited (polyBLEP) oscillator; the phase is in cycles, so a wave started at phase 0
// starts at a zero crossing (sine, saw) and a loop of whole periods ends where it starts.
class Oscillator {
public:
    enum class Wave { Sine, Triangle, Saw, Square, Pulse };

    explicit Oscillator(Wave wave, double phase = 0.0, double pulseWidth = 0.5)
        : wave_(wave), phase_(phase), pulseWidth_(pulseWidth)
    {
    }

    // One sample at `frequency` Hz, then the phase advances.
    float Next(double frequency);

private:
    float Pulse(double width, double step) const;

    Wave wave_;
    double phase_;
    double pulseWidth_;
};

} // namespace soundgen
