#pragma once

#include "framework/AudioFormat.h"

#include <string>

namespace Sexy {

// Reads a whole Ogg Vorbis or WAV file (told apart by its first bytes, not its name) and
// converts it to the mixer format. False with a reason in `error` when it cannot.
bool DecodeSoundFile(const std::string& path, PcmSound& out, std::string& error);

} // namespace Sexy
