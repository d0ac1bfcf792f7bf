#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

float Peak(const Signal& signal);
float Rms(const Signal& signal);

// Scales the signal so that its largest sample is `peak` (a silent signal stays silent).
void NormalizePeak(Signal& signal, float peak);

// The level a listener hears: the RMS of channel 0 over 20 ms blocks, counting only the blocks
// within 20 dB of the loudest one, so that a decaying tail does not pull a short sound down. dBFS.
double GatedLoudness(const Signal& signal);

// Scales the signal to `loudnessDb` (as GatedLoudness measures it); peaks are rounded off so that
// none passes `ceiling`.
void NormalizeLoudness(Signal& signal, double loudnessDb, float ceiling);

// Drops what follows the last sample above `threshold` plus `keepSeconds`, never shortening the
// signal below `minSeconds`.
void TrimTail(Signal& signal, float threshold, double keepSeconds, double minSeconds);

// Short fades at both ends, so that a one-shot neither starts nor stops with a click.
void FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds);

// Adds `part` into `target` (both of one channel count) from `atSeconds` on.
void Add(Signal& target, const Signal& part, double atSeconds, float gain = 1.0f);

} // namespace soundgen
