#include "AudioTestSupport.h"

#include <cstdlib>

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
