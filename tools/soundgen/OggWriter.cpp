/*
 * Encodes a signal to Ogg Vorbis in memory and writes bytes to disk. The headers go out first,
 * then the samples in chunks, and after each chunk Drain() moves whatever the encoder has ready
 * through blocks, packets and pages into the output string. A final empty write ends the stream.
 * Encoding reports failure by exception, file writing by its return value.
 */
#include "tools/soundgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace soundgen {

namespace {

// Owns the encoder's state so that every exit path frees it.
class VorbisEncoder {
public:
    // Each step builds on the one before: the settings, then the analysis state, then the block
    // that works on it.
    VorbisEncoder(int channels, float quality, std::uint32_t serial)
    {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, channels, kSampleRate, quality) != 0) {
            // Cleared by hand, because the destructor does not run when a constructor throws.
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refused the settings");
        }
        vorbis_comment_init(&comment_);
        vorbis_comment_add_tag(&comment_, "TITLE", "Quindaraveth");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, static_cast<int>(serial));
    }
    ~VorbisEncoder()
    {
        // Releases in reverse order, so that the settings outlive the state that refers to them.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // A copy would share the libraries' pointers, and both destructors would free them.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    void WriteHeaders(std::string& out)
    {
        ogg_packet identification, comments, codebooks;
        // Vorbis requires these three packets in this order, ahead of any audio.
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The first audio page must start on a page of its own.
        ogg_page page;
        // Flushing forces out a page that is not yet full, which ogg_stream_pageout() would hold
        // back.
        while (ogg_stream_flush(&stream_, &page) != 0)
            Append(page, out);
    }

    void WriteSamples(const Signal& signal, std::string& out)
    {
        constexpr std::size_t kChunk = 4096;
        const std::size_t frames = signal.Frames();
        const auto channels = static_cast<std::size_t>(signal.channels);
        // Chunks keep the encoder's buffer small: 10000 frames go in as 4096, 4096 and 1808.
        for (std::size_t start = 0; start < frames; start += kChunk) {
            const std::size_t count = std::min(kChunk, frames - start);
            // The library wants one array per channel, so the interleaved samples are split up
            // here. The signal must have the channel count that the encoder was built with.
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            for (std::size_t c = 0; c < channels; ++c)
                for (std::size_t i = 0; i < count; ++i)
                    buffer[c][i] = signal.samples[(start + i) * channels + c];
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            Drain(out);
        }
        // A count of zero marks the end of the stream, which lets the encoder release the samples
        // it still holds. For an empty signal this is the only write.
        vorbis_analysis_wrote(&dsp_, 0);
        Drain(out);
    }

private:
    static void Append(const ogg_page& page, std::string& out)
    {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }

    void Drain(std::string& out)
    {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // No packet is asked for here, since packets come from the bitrate manager below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                // Once the end-of-stream packet is in, this also puts out the last, short page.
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    Append(page, out);
            }
        }
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
};

} // namespace

std::string EncodeOggVorbis(const Signal& signal, float quality, std::uint32_t serial)
{
    VorbisEncoder encoder(signal.channels, quality, serial);
    std::string out;
    encoder.WriteHeaders(out);
    encoder.WriteSamples(signal, out);
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    // Next to the target, so that the rename stays within one file system.
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Reuses the error code only to keep remove() from throwing; the result is false either
        // way.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace soundgen
