/*
 * Loads a sound file into memory and turns it into samples in the mixer format. DecodeSoundFile
 * reads the bytes, picks a decoder by their leading tags and puts the path in front of the reason
 * for a failure. Ogg data runs through a loop of read, push and pull with a converter, while WAV
 * data goes to DecodeWav in one call.
 */
#include "framework/SoundDecoder.h"

#include "framework/Buffer.h"
#include "framework/FileUtil.h"
#include "framework/PcmConverter.h"
#include "framework/VorbisFile.h"
#include "framework/WavDecoder.h"

#include <algorithm>
#include <cstring>

namespace Sexy {

namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, size_t offset, const char* tag)
{
    const size_t length = std::strlen(tag);
    // The size test comes first so that memcmp stays inside the data when the file is shorter than
    // the tag.
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, tag, length) == 0;
}

bool DecodeOgg(std::vector<uint8_t> bytes, PcmSound& out, std::string& error)
{
    // What the header claims is not trusted: the decoded length is bounded by the file's size.
    const int64_t maxFrames =
        std::min<int64_t>(int64_t{kMaxSoundSeconds} * kMixRate,
                          static_cast<int64_t>(bytes.size()) * kMaxFramesPerCompressedByte + kMixRate);
    // Open takes the bytes over, so maxFrames has to be computed from their size before this call.
    const std::unique_ptr<VorbisFile> vorbis = VorbisFile::Open(std::move(bytes), error);
    if (!vorbis)
        return false;
    PcmConverter converter(vorbis->Rate(), vorbis->Channels());
    const long chunkFrames = 4096;
    std::vector<int16_t> chunk(static_cast<size_t>(chunkFrames * vorbis->Channels()));
    std::vector<int16_t> converted(8192 * kMixChannels);
    out.samples.clear();
    for (;;) {
        const long frames = vorbis->Read(chunk.data(), chunkFrames);
        if (frames < 0) {
            error = "damaged Ogg Vorbis audio data";
            return false;
        }
        // The end of the stream still needs one round of pulling, as Finish may let out frames the
        // converter was holding; hence the return sits below the pull loop.
        if (frames == 0)
            converter.Finish();
        else
            converter.Push(chunk.data(), static_cast<size_t>(frames));
        size_t pulled = 0;
        while ((pulled = converter.Pull(converted.data(), converted.size() / kMixChannels)) > 0) {
            out.samples.insert(out.samples.end(), converted.begin(),
                               converted.begin() + static_cast<std::ptrdiff_t>(pulled * kMixChannels));
            // Checked after each batch, so the output passes the limit by at most one buffer of
            // 8192 frames before it is emptied.
            if (static_cast<int64_t>(out.FrameCount()) > maxFrames) {
                out.samples.clear();
                error = "decodes to more audio than a file of its size holds";
                return false;
            }
        }
        if (frames == 0)
            return true;
    }
}

} // namespace

bool ReadAudioFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    Buffer buffer;
    if (!ReadFileToBuffer(path, buffer))
        return false;
    bytes.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    return true;
}

bool DecodeSoundFile(const std::string& path, PcmSound& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadAudioFile(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    bool decoded = false;
    std::string reason;
    if (StartsWith(bytes, 0, "OggS"))
        decoded = DecodeOgg(std::move(bytes), out, reason);
    else if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        decoded = DecodeWav(bytes, out, reason);
    else
        reason = "neither Ogg Vorbis nor WAV data";
    if (!decoded)
        error = path + ": " + reason;
    return decoded;
}

} // namespace Sexy
