#include "AudioTestSupport.h"

#include "framework/Mixer.h"
#include "framework/SoundInstance.h"

#include <atomic>
#include <thread>

namespace {

// The device's callback mixes on a thread of its own while the main thread plays, fades,
// replaces songs and frees sounds. Run under the sanitizers, this catches a voice or song
// that is read after it was freed.
TEST(MixerConcurrency, CallbackThreadMixesWhileTheMainThreadChangesEverything)
{
    Sexy::Mixer mixer;
    Sexy::SoundManager sounds(mixer);
    Sexy::MusicInterface music(mixer);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread callback([&] {
        std::vector<int16_t> block(256 * 2);
        while (!done) {
            mixer.Mix(block.data(), 256);
            ++blocks;
        }
    });

    const std::string sound = AudioTest::FixturePath("sound_mono_22050.ogg");
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(sounds.LoadSound(1, sound));
        ASSERT_TRUE(sounds.LoadSound(2, sound));
        ASSERT_TRUE(
            music.LoadSong(round % 2, AudioTest::FixturePath(round % 3 ? "song_short.ogg" : "song_mono_22050.ogg")));
        Sexy::SoundInstance* looping = sounds.CreateInstance(1);
        ASSERT_NE(looping, nullptr);
        looping->Play(true, false);
        sounds.PlaySound(2);
        music.PlaySong(0, 0.1 * round, round % 2 == 0);
        music.FadeSongIn(1, -1, 0.3, true);
        music.FadeSongOut(0, true, 0.5);
        for (int step = 0; step < 3; ++step)
            music.StepFades();
        sounds.ReleaseSound(1);
        sounds.SetVolume(0.1 * (round % 10));
        looping->Release();
        sounds.ReleaseSound(2);
        if (round % 5 == 0)
            music.PauseAllSongs();
        else
            music.ResumeAllSongs();
    }
    // Let the callback run over the last changes before stopping it.
    const int seen = blocks;
    while (blocks < seen + 10)
        std::this_thread::yield();
    done = true;
    callback.join();
    EXPECT_EQ(sounds.CountInstances(), 0);
}

} // namespace
