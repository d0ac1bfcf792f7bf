// Writes the small Ogg Vorbis files the audio tests and the mixer benchmark play.
// A program of its own, because libvorbis and Tremor define the same symbols and must
// not meet in one process.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Fixture {
    const char* name;
    int channels;
    long rate;
    double seconds;
    double frequency;
};

// Tones at half scale: loud enough to measure, far from clipping.
constexpr Fixture kFixtures[] = {
    {"song_stereo.ogg", 2, 44100, 3.0, 440.0},
    {"song_short.ogg", 2, 44100, 0.5, 330.0},
    {"song_mono_22050.ogg", 1, 22050, 1.5, 220.0},
    {"sound_mono_22050.ogg", 1, 22050, 0.2, 660.0},
};

// Moves finished pages from the stream to the file. Without flush, libogg hands out a page only
// once enough data has gathered; with flush it also gives up a part-filled one. A page points into
// the stream's own memory, so it is written before the stream is touched again.
void WritePages(ogg_stream_state& stream, FILE* out, bool flush)
{
    ogg_page page;
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }
}

bool Encode(const Fixture& fixture, const std::string& path)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // The last argument is the variable bit rate quality, on a scale that ends at 1.0. The call
    // returns non-zero for a channel count and rate it cannot encode.
    if (vorbis_encode_init_vbr(&info, fixture.channels, fixture.rate, 0.3f) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis in Ogg wants the audio to begin on a fresh page, so the three headers are forced out
    // before any sound goes in.
    WritePages(stream, out, true);

    const long total = std::lround(fixture.seconds * static_cast<double>(fixture.rate));
    const long chunk = 1024;
    // 0.5 s at 44100 is 22050 samples: 21 chunks of 1024, one of 546, then a last pass with count
    // 0 that ends the stream.
    for (long done = 0;;) {
        const long count = std::min(chunk, total - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                // Time comes from the sample's place in the whole tone, so the sine runs on
                // without a jump between chunks.
                const double t = static_cast<double>(done + i) / static_cast<double>(fixture.rate);
                const float value = static_cast<float>(0.5 * std::sin(2.0 * M_PI * fixture.frequency * t));
                for (int c = 0; c < fixture.channels; ++c)
                    buffer[c][i] = value;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            // Zero samples tell the encoder that the input has ended, which lets it release what
            // it still holds.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                WritePages(stream, out, false);
            }
        }
        // Tested only after the blocks are drained, since the end mark itself releases the last
        // ones.
        if (count <= 0)
            break;
    }
    WritePages(stream, out, true);

    // The info goes last, because the analysis state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing writes out buffered data, so its failure counts as a failed fixture.
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    for (const Fixture& fixture : kFixtures) {
        const std::string path = std::string(argv[1]) + "/" + fixture.name;
        if (!Encode(fixture, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
