#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

struct RoomSettings {
    double size = 0.8;    // comb feedback, 0..1
    double damping = 0.3; // high-frequency loss in the tail, 0..1
    double width = 1.0;   // stereo spread of the tail
};

// Stereo reverberation (parallel combs into series all-passes) of a mono send;
// returns the wet signal only.
Signal Reverberate(const Signal& send, const RoomSettings& room);

// Ping-pong echo of a mono send, in stereo; returns the wet signal only.
Signal Echo(const Signal& send, double delaySeconds, double feedback, double toneCutoff);

} // namespace soundgen
