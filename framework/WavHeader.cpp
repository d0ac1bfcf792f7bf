/*
 * Walks the chunks of a WAV file from byte 12 until it meets the data chunk, taking the format
 * fields on the way, and then checks those fields against each other and the mixer's limits. Each
 * length is compared with the bytes left before the chunk's contents are read. Chunks after the
 * data are not looked at.
 */
#include "framework/WavHeader.h"

#include "framework/AudioFormat.h"

#include <cstring>

namespace Sexy {

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatALaw = 6;
constexpr int kFormatMuLaw = 7;
constexpr int kFormatExtensible = 0xFFFE;

// The top byte is widened before the shift, because from 0x80 up it would overflow a signed int.
uint32_t Little32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int Little16(const uint8_t* p) { return p[0] | (p[1] << 8); }

bool Fail(std::string& error, const std::string& why)
{
    error = "WAV header: " + why;
    return false;
}

// The caller has turned down other tags already, so the default case stands for A-law and mu-law,
// which use 8 bits a sample.
bool BitsFit(int tag, int bits)
{
    switch (tag) {
    case kFormatPcm:
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kFormatFloat:
        return bits == 32;
    default:
        return bits == 8;
    }
}

} // namespace

// On failure the header may be partly filled, so use it only after true.
bool ReadWavHeader(const std::vector<uint8_t>& bytes, WavHeader& header, std::string& error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "no RIFF WAVE signature");
    bool haveFormat = false;
    std::size_t at = 12;
    for (;;) {
        // The check at the end of the loop keeps at within the file, so this subtraction cannot
        // wrap.
        if (bytes.size() - at < 8)
            return Fail(error, "no data chunk");
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t length = Little32(chunk + 4);
        const std::size_t left = bytes.size() - at - 8;
        // Compared with what is left, not by adding length to at, so a huge length cannot overflow
        // the sum.
        if (length > left)
            return Fail(error,
                        "a chunk claims " + std::to_string(length) + " bytes, " + std::to_string(left) + " are left");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16)
                return Fail(error, "the format chunk is too short");
            header.formatTag = Little16(chunk + 8);
            header.channels = Little16(chunk + 10);
            header.rate = static_cast<long>(Little32(chunk + 12));
            header.blockAlign = Little16(chunk + 20);
            header.bitsPerSample = Little16(chunk + 22);
            // An extensible header keeps the real tag in the first two bytes of its sub-format, 24
            // bytes into the contents and so 32 from the chunk start.
            if (header.formatTag == kFormatExtensible) {
                if (length < 40)
                    return Fail(error, "the extensible format chunk is too short");
                header.formatTag = Little16(chunk + 32);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Fail(error, "the data comes before the format");
            header.dataBytes = length;
            break;
        }
        // Chunks are padded to an even size: a length of 5 moves on by 8 + 5 + 1 = 14. If the file
        // ends without the pad byte, at lands one past the end and the next check stops the walk.
        at += 8 + length + (length & 1);
        if (at > bytes.size())
            return Fail(error, "no data chunk");
    }
    const int tag = header.formatTag;
    if (tag != kFormatPcm && tag != kFormatFloat && tag != kFormatALaw && tag != kFormatMuLaw)
        return Fail(error, "format " + std::to_string(tag) + " is not plain PCM, float, A-law or mu-law");
    if (header.channels < 1 || header.channels > kMaxSourceChannels)
        return Fail(error, std::to_string(header.channels) + " channels");
    if (header.rate < kMinSourceRate || header.rate > kMaxSourceRate)
        return Fail(error, "a rate of " + std::to_string(header.rate) + " Hz");
    // 16-bit stereo needs blocks of 2 * 16 / 8 = 4 bytes. As channels and bits are at least 1 and
    // 8 here, a match also rules out a zero divisor below.
    if (!BitsFit(tag, header.bitsPerSample) || header.blockAlign != header.channels * header.bitsPerSample / 8)
        return Fail(error, std::to_string(header.bitsPerSample) + " bits in blocks of " +
                               std::to_string(header.blockAlign) + " bytes");
    // Counted in 64 bits so that seconds times rate cannot wrap; a last partial block is dropped.
    const uint64_t frames = header.dataBytes / static_cast<uint32_t>(header.blockAlign);
    if (frames > static_cast<uint64_t>(kMaxSoundSeconds) * static_cast<uint64_t>(header.rate))
        return Fail(error, "longer than " + std::to_string(kMaxSoundSeconds) + " seconds");
    return true;
}

} // namespace Sexy
