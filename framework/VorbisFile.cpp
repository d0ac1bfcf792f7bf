/*
 * Decodes Ogg Vorbis held in memory by giving Tremor read, seek and tell callbacks over a byte
 * vector. Open builds the object, lets Tremor parse the headers and returns it only when rate and
 * channels are in range. Read and SeekFrame then work on the same decoder state, so each Read goes
 * on where the last call left off.
 */
#include "framework/VorbisFile.h"

#include "framework/AudioFormat.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace Sexy {

namespace {

struct MemorySource {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

// Follows fread: it hands over whole items only and returns their number. SeekBytes keeps position
// within the vector, so the subtraction for what is left cannot wrap.
size_t ReadBytes(void* ptr, size_t size, size_t count, void* source)
{
    auto& state = *static_cast<MemorySource*>(source);
    if (size == 0)
        return 0;
    const size_t wanted = size * count;
    const size_t left = state.bytes.size() - state.position;
    const size_t taken = std::min(wanted, left) / size * size;
    if (taken == 0)
        return 0;
    std::memcpy(ptr, state.bytes.data() + state.position, taken);
    state.position += taken;
    return taken / size;
}

// A target equal to the size is allowed, since Tremor seeks to the end to learn the length. A
// refused seek leaves position as it was.
int SeekBytes(void* source, ogg_int64_t offset, int whence)
{
    auto& state = *static_cast<MemorySource*>(source);
    ogg_int64_t origin = 0;
    if (whence == SEEK_CUR)
        origin = static_cast<ogg_int64_t>(state.position);
    else if (whence == SEEK_END)
        origin = static_cast<ogg_int64_t>(state.bytes.size());
    const ogg_int64_t target = origin + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(state.bytes.size()))
        return -1;
    state.position = static_cast<size_t>(target);
    return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

const char* DescribeOpenError(int code)
{
    switch (code) {
    case OV_ENOTVORBIS:
        return "not Ogg Vorbis data, or damaged";
    case OV_EBADHEADER:
        return "damaged Vorbis header";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EREAD:
        return "read error";
    default:
        return "damaged or truncated Ogg data";
    }
}

} // namespace

// Tremor keeps a pointer to source from the open call on, so this lives on the heap and must not
// move while the file is open.
struct VorbisFile::State {
    MemorySource source;
    OggVorbis_File file{};
    // Tells the destructor whether ov_clear is due; Tremor cleans up by itself when opening fails.
    bool open = false;
};

VorbisFile::VorbisFile(std::vector<uint8_t> bytes) : state(std::make_unique<State>())
{
    state->source.bytes = std::move(bytes);
}

VorbisFile::~VorbisFile()
{
    if (state->open)
        ov_clear(&state->file);
}

std::unique_ptr<VorbisFile> VorbisFile::Open(std::vector<uint8_t> bytes, std::string& error)
{
    std::unique_ptr<VorbisFile> vorbis(new VorbisFile(std::move(bytes)));
    State& state = *vorbis->state;
    // There is no close callback: the bytes belong to State and go with it.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    const int result = ov_open_callbacks(&state.source, &state.file, nullptr, 0, callbacks);
    if (result != 0) {
        error = DescribeOpenError(result);
        return nullptr;
    }
    // Must come before the checks below, whose early returns destroy the object and rely on this
    // flag to release the decoder.
    state.open = true;
    const vorbis_info* info = ov_info(&state.file, -1);
    const ogg_int64_t total = ov_pcm_total(&state.file, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1 || total < 0) {
        error = "damaged Vorbis stream";
        return nullptr;
    }
    if (info->rate < kMinSourceRate || info->rate > kMaxSourceRate || info->channels > kMaxSourceChannels) {
        error = "a stream of " + std::to_string(info->channels) + " channels at " + std::to_string(info->rate) +
                " Hz; 1 to " + std::to_string(kMaxSourceChannels) + " channels at 8 to 192 kHz are played";
        return nullptr;
    }
    vorbis->channels = info->channels;
    vorbis->rate = info->rate;
    vorbis->totalFrames = total;
    return vorbis;
}

long VorbisFile::Read(int16_t* out, long maxFrames)
{
    // A hole (lost pages) is skipped; a run of them means the rest is unusable.
    constexpr int kMaxHoles = 16;
    const int frameBytes = channels * static_cast<int>(sizeof(int16_t));
    // Caps one call at 65536 bytes and rounds down to whole frames. In stereo a frame is 4 bytes,
    // so a request for 20000 frames gets at most 16384; with 3 channels the cap becomes 65532.
    // Callers must loop until they have enough.
    const long maxBytes = std::min<long>(maxFrames * frameBytes, 1 << 16) / frameBytes * frameBytes;
    for (int holes = 0; holes < kMaxHoles; ++holes) {
        int bitstream = 0;
        const long bytes = ov_read(&state->file, reinterpret_cast<char*>(out), static_cast<int>(maxBytes), &bitstream);
        if (bytes == OV_HOLE)
            continue;
        if (bytes < 0)
            return -1;
        // ov_read gives 0 at the end of the stream, which passes through as 0 frames.
        return bytes / frameBytes;
    }
    return -1;
}

// Sample-exact: after success the next Read starts at this very frame.
bool VorbisFile::SeekFrame(int64_t frame) { return ov_pcm_seek(&state->file, frame) == 0; }

} // namespace Sexy
