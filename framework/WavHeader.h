#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sexy {

// What a RIFF WAVE file says about itself, checked before SDL sees the file: SDL trusts the
// chunk lengths and formats it finds and asks for whatever memory they claim.
struct WavHeader {
    int formatTag = 0;
    int channels = 0;
    long rate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    uint32_t dataBytes = 0;
};

// False with the reason when the file is not a WAV file the game plays: every chunk before the
// data must lie within the file, the format must be plain (PCM, float, A-law or mu-law, also in
// an extensible header) with 1 to 8 channels and a rate of 8 to 192 kHz, the data must be there
// whole and last at most the longest sound the mixer keeps.
bool ReadWavHeader(const std::vector<uint8_t>& bytes, WavHeader& header, std::string& error);

} // namespace Sexy
