// One mini-game update plus one draw, with the chain led round the map.

#include "BenchGame.h"

#include "framework/Graphics.h"
#include "framework/MemoryImage.h"
#include "framework/Random.h"
#include "minigame/MiniGame1.h"
#include "screens/dialogs/DialogIds.h"

#include <benchmark/benchmark.h>

using namespace Sexy;

namespace {

void MiniGameUpdateAndDraw(benchmark::State& state)
{
    // Static, so the game is built on the first call and reused by later ones.
    static BenchGame game("quindaraveth-minigame-bench");
    if (game.board == nullptr) {
        state.SkipWithError("the game did not reach its Board");
        return;
    }
    // A fixed seed, set before the mini-game starts, so that CrtSrand's sequence begins alike in
    // each run.
    CrtSrand(3);
    game.board->currentLevelIndex = 5;
    game.app->SetShowHelp(false);
    game.app->StartMiniGame();
    game.app->OnButtonActivated(DIALOG_GET_READY + DIALOG_ANSWER_BASE);
    MiniGame1& mini = *game.app->miniGame;
    MemoryImage frame(800, 600);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // x sweeps 150 to 399 and y 250 down to 131, with different periods: step 250 gives (150,
        // 240).
        game.driver->MouseMove(150 + step % 250, 250 - step % 120);
        game.clock.Advance(10);
        mini.Update();
        Graphics g(frame);
        mini.Draw(&g);
        benchmark::DoNotOptimize(frame.GetBits());
    }
    state.counters["monsters"] = static_cast<double>(mini.monsters.size());
    state.counters["figures"] = static_cast<double>(mini.chain.size());
    game.app->EndMiniGame(0, 0);
    game.driver->Step(1, false);
}

} // namespace

// With the count fixed, the monster and figure counters are always taken after 3000 steps, 30000
// clock units on.
BENCHMARK(MiniGameUpdateAndDraw)->Unit(benchmark::kMicrosecond)->Iterations(3000);
