#pragma once

#include "framework/AudioFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sexy {

// Reads a whole Ogg Vorbis or WAV file (told apart by its first bytes, not its name) and
// converts it to the mixer format. False with a reason in `error` when it cannot.
// The whole file, found through ResolvePath.
bool ReadAudioFile(const std::string& path, std::vector<uint8_t>& bytes);

bool DecodeSoundFile(const std::string& path, PcmSound& out, std::string& error);

} // namespace Sexy
