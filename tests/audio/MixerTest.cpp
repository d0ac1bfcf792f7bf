/*
 * Checks that the mix is the same, sample for sample, whatever block size it is asked for in.
 * MixOneSecond builds a fresh mixer with one sound and two songs, so each run starts from the same
 * state.
 */
#include "AudioTestSupport.h"

#include "framework/Mixer.h"
#include "framework/SoundInstance.h"

namespace {

// One second of a looping sound over a resampled song that loops within it, mixed in
// blocks of `blockFrames`.
std::vector<int16_t> MixOneSecond(int blockFrames, const std::string& soundPath)
{
    Sexy::Mixer mixer;
    Sexy::SoundManager sounds(mixer);
    Sexy::MusicInterface music(mixer);
    EXPECT_TRUE(sounds.LoadSound(1, soundPath));
    EXPECT_TRUE(music.LoadSong(0, AudioTest::FixturePath("song_mono_22050.ogg")));
    EXPECT_TRUE(music.LoadSong(1, AudioTest::FixturePath("song_short.ogg")));
    sounds.CreateInstance(1)->Play(true, false);
    music.PlaySong(0, 0.7, true);
    music.PlaySong(1, 0, true);
    music.SetVolume(0.5);
    std::vector<int16_t> mixed(static_cast<size_t>(Sexy::kMixRate) * 2);
    // The last block is cut to what is left: blocks of 1024 leave 68 frames after 43 full ones.
    for (int done = 0; done < Sexy::kMixRate; done += blockFrames)
        mixer.Mix(mixed.data() + static_cast<size_t>(done) * 2, std::min(blockFrames, Sexy::kMixRate - done));
    return mixed;
}

TEST(Mixer, BlockSizeDoesNotChangeWhatIsMixed)
{
    const std::string sound = ::testing::TempDir() + "mixer-blocks.wav";
    std::vector<int16_t> samples;
    // A lap of 333 frames ends inside blocks of 1024 but on the edge of blocks of 37, since 9 * 37
    // is 333.
    for (int i = 0; i < 333 * 2; ++i)
        samples.push_back(static_cast<int16_t>((i * 97) % 4000 - 2000));
    AudioTest::WriteWav(sound, samples, 2, 44100);
    const std::vector<int16_t> reference = MixOneSecond(Sexy::kMixRate, sound);
    for (const int block : {1, 37, 441, 1024, 4096})
        EXPECT_EQ(MixOneSecond(block, sound), reference) << "blocks of " << block;
    std::remove(sound.c_str());
}

} // namespace
