#pragma once

#include "framework/AudioFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sexy {

// Decodes a RIFF WAVE file held in memory and converts it to the mixer format.
// False with a reason in `error` when the data is not a WAV file SDL can read.
bool DecodeWav(const std::vector<uint8_t>& bytes, PcmSound& out, std::string& error);

} // namespace Sexy
