/*
 * Feeds samples through PcmConverter and checks the stereo 44100 Hz frames that come out. Convert
 * is the shared path: it pushes the input in chunks, pulls after each until nothing more comes,
 * and finishes the stream once, so runs with different chunk sizes can be compared whole.
 */
#include "framework/PcmConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Sexy::PcmConverter;

std::vector<int16_t> Convert(PcmConverter& converter, const std::vector<int16_t>& input, int channels,
                             size_t chunkFrames)
{
    std::vector<int16_t> output;
    std::vector<int16_t> block(64 * 2);
    const size_t frames = input.size() / static_cast<size_t>(channels);
    // Runs one turn past the input, and that turn calls Finish: 100 frames in chunks of 1000 push
    // at 0 and finish at 1000.
    for (size_t at = 0; at < frames + chunkFrames; at += chunkFrames) {
        if (at < frames)
            converter.Push(input.data() + at * static_cast<size_t>(channels), std::min(chunkFrames, frames - at));
        else
            converter.Finish();
        size_t pulled = 0;
        while ((pulled = converter.Pull(block.data(), 64)) > 0)
            output.insert(output.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(pulled * 2));
    }
    return output;
}

TEST(PcmConverter, DoublesAMonoRampByInterpolatingBetweenFrames)
{
    std::vector<int16_t> ramp;
    for (int i = 0; i < 100; ++i)
        ramp.push_back(static_cast<int16_t>(i * 100));
    PcmConverter converter(22050, 1);
    const std::vector<int16_t> out = Convert(converter, ramp, 1, 1000);
    ASSERT_EQ(out.size(), 200u * 2);
    // Input frames lie 100 apart, so output frame 3 is 150, halfway from 100 to 200. The last
    // input frame has no successor to lead to, so its two output frames go unchecked.
    for (size_t frame = 0; frame < 198; ++frame) {
        ASSERT_EQ(out[frame * 2], static_cast<int16_t>(frame * 50)) << frame;
        ASSERT_EQ(out[frame * 2 + 1], out[frame * 2]) << frame;
    }
}

TEST(PcmConverter, ChunkSizesDoNotChangeTheResult)
{
    struct Case {
        long rate;
        int channels;
    };
    for (const Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 2}, Case{11025, 6}, Case{32000, 1}}) {
        std::vector<int16_t> input;
        for (int i = 0; i < 3000 * c.channels; ++i)
            input.push_back(static_cast<int16_t>((i * 7919) % 20000 - 10000));
        PcmConverter whole(c.rate, c.channels);
        const std::vector<int16_t> reference = Convert(whole, input, c.channels, 100000);
        // At 48000 Hz, for example, 3000 frames become 2756.25.
        const double expectedFrames = 3000.0 * 44100.0 / static_cast<double>(c.rate);
        EXPECT_NEAR(static_cast<double>(reference.size() / 2), expectedFrames, 2.0) << c.rate;
        for (const size_t chunk : {1u, 7u, 64u, 1000u}) {
            PcmConverter chunked(c.rate, c.channels);
            EXPECT_EQ(Convert(chunked, input, c.channels, chunk), reference) << c.rate << " Hz in chunks of " << chunk;
        }
    }
}

TEST(PcmConverter, ResetDropsWhatWasPending)
{
    PcmConverter converter(22050, 2);
    // These frames are never pulled. After the reset, a trace of 30000 in the output would differ
    // from the constant 5, which interpolation leaves as it is.
    const std::vector<int16_t> loud(200, 30000);
    converter.Push(loud.data(), 100);
    converter.Reset();
    const std::vector<int16_t> quiet(200, 5);
    converter.Push(quiet.data(), 100);
    std::vector<int16_t> out(400);
    const size_t pulled = converter.Pull(out.data(), 200);
    ASSERT_GT(pulled, 0u);
    for (size_t i = 0; i < pulled * 2; ++i)
        ASSERT_EQ(out[i], 5);
}

} // namespace
