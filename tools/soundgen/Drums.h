#pragma once

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

// Percussion voices; each starts at zero and ends in silence.
Signal Kick(double punch, Noise& noise);
Signal Snare(double tone, Noise& noise);
Signal HiHat(double decay, Noise& noise);
Signal Clap(Noise& noise);
Signal Shaker(Noise& noise);
Signal Tom(double frequency, double decay, Noise& noise);
Signal Woodblock(double frequency);
Signal Cymbal(double decay, Noise& noise);
Signal Timpani(double frequency, double decay, Noise& noise);

} // namespace soundgen
