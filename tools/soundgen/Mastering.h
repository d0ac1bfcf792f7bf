#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

float Peak(const Signal& signal);
float Rms(const Signal& signal);

// Scales the signal so that its largest sample is `peak` (a silent signal stays silent).
void NormalizePeak(Signal& signal, float peak);

// Short fades at both ends, so that a one-shot neither starts nor stops with a click.
void FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds);

// Adds `part` into `target` (both of one channel count) from `atSeconds` on.
void Add(Signal& target, const Signal& part, double atSeconds, float gain = 1.0f);

} // namespace soundgen
