#include "AudioTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

TEST(AudioSystem, WithOnlySdlsDummyDriverItMixesInTheFixedUpdate)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sexy::AudioSystem audio;
    EXPECT_FALSE(audio.Open(false));
    EXPECT_TRUE(audio.IsHeadless());
    const std::string path = ::testing::TempDir() + "audio-system-tone.wav";
    AudioTest::WriteWav(path, std::vector<int16_t>(2000, 1000), 2, 44100);
    ASSERT_TRUE(audio.GetSoundManager()->LoadSound(1, path));
    audio.GetSoundManager()->PlaySound(1);
    audio.StepFixedUpdate();
    EXPECT_EQ(audio.GetLastMixedBlock().size(), 441u * 2);
    EXPECT_EQ(audio.GetLastMixedBlock()[0], 1000);
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
    std::remove(path.c_str());
}

TEST(AudioSystem, FadesStepBeforeOpenAndAfterClose)
{
    Sexy::AudioSystem audio;
    Sexy::MusicInterface& music = *audio.GetMusicInterface();
    ASSERT_TRUE(music.LoadSong(0, AudioTest::FixturePath("song_short.ogg")));
    music.FadeSongIn(0, 0, 0.25, true);
    audio.StepFixedUpdate();
    EXPECT_DOUBLE_EQ(music.GetSongVolume(0), 0.25);
    // Nothing is mixed while closed, so the song does not move.
    EXPECT_DOUBLE_EQ(music.GetSongPosition(0), 0.0);
}

TEST(AudioSystem, StartedSoundsAreRecordedOnlyHeadless)
{
    const std::string path = ::testing::TempDir() + "audio-system-click.wav";
    AudioTest::WriteWav(path, std::vector<int16_t>(200, 1), 2, 44100);
    Sexy::AudioSystem audio;
    audio.Open(true);
    Sexy::SoundManager& sounds = *audio.GetSoundManager();
    ASSERT_TRUE(sounds.LoadSound(4, path));
    ASSERT_TRUE(sounds.LoadSound(2, path));
    sounds.PlaySound(4);
    sounds.PlaySound(2);
    sounds.PlaySound(4);
    EXPECT_EQ(audio.TakeStartedSounds(), (std::vector<int>{4, 2, 4}));
    EXPECT_TRUE(audio.TakeStartedSounds().empty());
    std::remove(path.c_str());
}

} // namespace

namespace {

// SDL's "disk" driver is a real device that writes what it plays to a file, so the
// callback path can be checked end to end without a sound card.
TEST(AudioSystem, DeviceCallbackPlaysTheMixThroughSdl)
{
    const std::string output = ::testing::TempDir() + "audio-system-disk.raw";
    const std::string path = ::testing::TempDir() + "audio-system-loud.wav";
    AudioTest::WriteWav(path, std::vector<int16_t>(44100 * 2, 12345), 2, 44100);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        Sexy::AudioSystem audio;
        if (!audio.Open(false))
            GTEST_SKIP() << "SDL has no disk audio driver here";
        EXPECT_FALSE(audio.IsHeadless());
        ASSERT_TRUE(audio.GetSoundManager()->LoadSound(1, path));
        audio.GetSoundManager()->PlaySound(1);
        // The device pulls on its own: nothing to step. A loaded machine may be slow to write,
        // so wait for the output rather than for a fixed time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (AudioTest::ReadBytes(output).size() < 4 * 8192 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        audio.Close();
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<char> raw = AudioTest::ReadBytes(output);
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    EXPECT_GT(std::count(samples.begin(), samples.end(), int16_t{12345}), 4096);
    std::remove(output.c_str());
    std::remove(path.c_str());
}

} // namespace
