// The cost of the sound generator's work, which the media build pays on every change of it.

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Song.h"
#include "tools/soundgen/Songs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace soundgen;

// Times the whole rendering of one song; the song is built before the loop, so its construction is
// not measured.
void BM_RenderSong(benchmark::State& state)
{
    const Song song = MiniGameSong();
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderSong(song).samples.data());
    // Set without a rate flag, so the song's length is reported as it stands, next to the
    // milliseconds.
    state.counters["audio_seconds"] = song.Seconds();
}
// Three fixed iterations replace the library's own choice of how often to repeat.
BENCHMARK(BM_RenderSong)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AllEffects(benchmark::State& state)
{
    std::vector<Piece> effects = Catalogue();
    // Pieces under media/music/ are dropped before timing, so both the loop and the counter cover
    // only the remaining ones.
    std::erase_if(effects, [](const Piece& p) { return p.path.starts_with("media/music/"); });
    for (auto _ : state)
        for (const Piece& piece : effects)
            benchmark::DoNotOptimize(Finish(piece).samples.data());
    state.counters["effects"] = static_cast<double>(effects.size());
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

void BM_TenSecondsOfRoom(benchmark::State& state)
{
    Signal send{1, std::vector<float>(ToFrames(10.0), 0.0f)};
    // One unit sample every 4410 frames, starting at frame 0, with silence between.
    for (std::size_t i = 0; i < send.samples.size(); i += 4410)
        send.samples[i] = 1.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(Reverberate(send, RoomSettings{}).samples.data());
}
BENCHMARK(BM_TenSecondsOfRoom)->Unit(benchmark::kMillisecond);

} // namespace
