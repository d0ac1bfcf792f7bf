#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sexy {

// An Ogg Vorbis stream decoded with Tremor from compressed bytes held in memory, so that
// decoding never waits for the disk.
class VorbisFile {
public:
    // Null when the bytes are not a readable Ogg Vorbis stream; `error` then says why.
    static std::unique_ptr<VorbisFile> Open(std::vector<uint8_t> bytes, std::string& error);
    ~VorbisFile();
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    int Channels() const { return channels; }
    long Rate() const { return rate; }
    int64_t TotalFrames() const { return totalFrames; }

    // Decodes up to `maxFrames` interleaved frames into `out`. Returns the frames decoded,
    // 0 at the end of the stream, or -1 when the data is damaged past recovery.
    long Read(int16_t* out, long maxFrames);
    bool SeekFrame(int64_t frame);

private:
    struct State;
    explicit VorbisFile(std::vector<uint8_t> bytes);

    std::unique_ptr<State> state;
    int channels = 0;
    long rate = 0;
    int64_t totalFrames = 0;
};

} // namespace Sexy
