// One Board update plus one draw of a running level with 50, 200 and 500 monsters on the road.

#include "BenchGame.h"

#include "app/GameApp.h"
#include "battlefield/Board.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/HeadlessDriver.h"
#include "framework/KeyCodes.h"
#include "framework/MemoryImage.h"
#include "framework/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Sexy;

namespace {

// The game with its Board on level 1 and the intro over.
struct LoadedGame : BenchGame {
    LoadedGame() : BenchGame("quindaraveth-board-bench")
    {
        if (board == nullptr)
            return;
        board->currentLevelIndex = 1;
        board->StartNewGame(false, true);
        board->SetInGame(true);
        app->FocusBoard(true);
        app->SetGamePaused(false);
        for (int i = 0; i < 20000 && board->firstWaveTick == 0; ++i)
            driver->Step(1, false);
        CrtSrand(3);
    }

    // Monsters of the shipped kinds spread along the road, walking and flying, some wounded.
    void Fill(size_t count)
    {
        static const char* const kKinds[] = {"m_goblin", "m_orc", "m_bat", "m_wolf_fast", "m_crow_fast", "m_troll"};
        const std::vector<int32_t>& road = app->levelMap.roadPath;
        int fast = 0;
        while (board->monsters.size() < count) {
            const size_t k = board->monsters.size();
            Monster monster;
            monster.monsterType = board->FindMonsterType(kKinds[k % 6]);
            if (!monster.Init(*board, fast))
                return;
            const int roadIndex = static_cast<int>(k * (road.size() - 2) / count) + 1;
            monster.roadIndex = roadIndex;
            monster.walk.posX = static_cast<float>(board->CellCenterX(road[static_cast<size_t>(roadIndex)])) + 0.5f;
            monster.walk.posY = static_cast<float>(board->CellCenterY(road[static_cast<size_t>(roadIndex)])) + 0.5f;
            monster.walk.curveT = 1.0f;
            monster.damage = static_cast<int>(k % 4) * monster.life / 5;
            board->monsters.push_back(std::move(monster));
        }
    }
};

LoadedGame& Game()
{
    static LoadedGame game;
    return game;
}

void BoardUpdateAndDraw(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (game.board == nullptr) {
        state.SkipWithError("the game did not reach its Board");
        return;
    }
    Board& board = *game.board;
    const auto count = static_cast<size_t>(state.range(0));
    board.monsters.clear();
    board.monsterPositions.clear();
    board.health = 1000000;
    game.Fill(count);
    MemoryImage frame(800, 600);
    for (auto _ : state) {
        game.clock.Advance(10);
        board.Update();
        Graphics g(frame);
        board.Draw(&g);
        benchmark::DoNotOptimize(frame.GetBits());
        if (board.monsters.size() < count) {
            state.PauseTiming();
            board.health = 1000000;
            game.Fill(count);
            state.ResumeTiming();
        }
    }
    state.counters["monsters"] = static_cast<double>(board.monsterPositions.size());
}

} // namespace

BENCHMARK(BoardUpdateAndDraw)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
