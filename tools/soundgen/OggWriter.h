#pragma once

#include "tools/soundgen/Signal.h"

#include <cstdint>
#include <string>

namespace soundgen {

// Encodes a signal as Ogg Vorbis (variable bit rate, `quality` -0.1..1). The stream serial
// number is given, so the same signal always gives the same bytes.
std::string EncodeOggVorbis(const Signal& signal, float quality, std::uint32_t serial);

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

} // namespace soundgen
