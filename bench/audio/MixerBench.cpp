// The cost of the mixer: one second of audio with 8 sounds and 2 streamed songs, mixed in
// the device's 1024-frame blocks. "realtime_percent" is the share of one core it takes
// to keep up with playback (target: under 2).
#include "framework/Mixer.h"
#include "framework/MusicInterface.h"
#include "framework/SoundInstance.h"
#include "framework/SoundManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The game's own songs when the data folder has them, else the test fixtures.
std::string SongPath(const char* gameSong, const char* fixture)
{
    const std::string game = std::string(QUINDARAVETH_DATA_DIR) + "/media/music/" + gameSong;
    if (std::filesystem::exists(game))
        return game;
    return std::string(QUINDARAVETH_DATA_DIR) + "/../audio-fixtures/" + fixture;
}

void MixOneSecond(benchmark::State& state)
{
    Sexy::Mixer mixer;
    Sexy::SoundManager sounds(mixer);
    Sexy::MusicInterface music(mixer);
    const std::string sound = std::string(QUINDARAVETH_DATA_DIR) + "/../audio-fixtures/sound_mono_22050.ogg";
    if (!sounds.LoadSound(1, sound) || !music.LoadSong(0, SongPath("music.ogg", "song_stereo.ogg")) ||
        !music.LoadSong(1, SongPath("main_theme.ogg", "song_short.ogg"))) {
        state.SkipWithError("audio files missing: build tests_audio (it encodes the fixtures)");
        return;
    }
    for (int i = 0; i < 8; ++i)
        sounds.CreateInstance(1)->Play(true, false);
    music.PlaySong(0, 0, true);
    music.FadeSongIn(1, 0, 0.002, true);

    constexpr int kBlock = 1024;
    std::vector<int16_t> block(kBlock * Sexy::kMixChannels);
    std::chrono::duration<double> spent{0.0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < Sexy::kMixRate; done += kBlock) {
            mixer.Mix(block.data(), std::min(kBlock, Sexy::kMixRate - done));
            benchmark::DoNotOptimize(block.data());
        }
        spent += std::chrono::steady_clock::now() - start;
    }
    // Each iteration is one second of audio, so its time in seconds is the share of real time.
    state.counters["realtime_percent"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
}

BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
