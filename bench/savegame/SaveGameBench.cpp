// Saving and loading a busy level: 200 monsters on the road, 40 towers, shots and bonuses; and,
// to tell the saved game's own share of a load, the level map's load alone.

#include "BenchGame.h"

#include <benchmark/benchmark.h>

using namespace Sexy;

namespace {

// Level 1 running, with a profile to save for.
struct LoadedGame : BenchGame {
    LoadedGame() : BenchGame("quindaraveth-save-bench")
    {
        if (board == nullptr)
            return;
        app->userSlots["Bench"] = 1;
        app->currentUser = "Bench";
        board->currentLevelIndex = 1;
        board->StartNewGame(false, true);
        board->SetInGame(true);
        app->FocusBoard(true);
        app->SetGamePaused(false);
        for (int i = 0; i < 20000 && board->firstWaveTick == 0; ++i)
            driver->Step(1, false);
    }
};

LoadedGame& Game()
{
    static LoadedGame game;
    return game;
}

bool MakeBusyLevel(LoadedGame& game)
{
    if (game.board == nullptr)
        return false;
    Board& board = *game.board;
    const MonsterType* type = board.FindMonsterType("m_goblin");
    const std::vector<int32_t>& road = game.app->levelMap.roadPath;
    board.monsters.clear();
    int fast = 0;
    for (size_t k = 0; k < 200; ++k) {
        Monster monster;
        monster.monsterType = type;
        if (!monster.Init(board, fast))
            return false;
        monster.roadIndex = static_cast<int>(k * (road.size() - 2) / 200) + 1;
        monster.walk.posX = static_cast<float>(board.CellCenterX(road[static_cast<size_t>(monster.roadIndex)]));
        monster.walk.posY = static_cast<float>(board.CellCenterY(road[static_cast<size_t>(monster.roadIndex)]));
        board.monsters.push_back(std::move(monster));
    }
    board.towers.clear();
    const auto cells = static_cast<int32_t>(game.app->levelMap.cellTypes.size());
    for (int i = 0; i < 40; ++i) {
        Tower tower;
        tower.kind = TOWER_SIMPLE + i % 5;
        tower.cell = (i * 37) % cells;
        tower.workStarted = tower.active = 1;
        tower.lastShotTick = board.nowTick - 100;
        board.towers.push_back(tower);
    }
    board.towersFromPrevWave = board.towers;
    board.projectiles.assign(30, Projectile{});
    for (Projectile& shot : board.projectiles) {
        shot.target = 0;
        shot.path = {1, 2};
    }
    board.bonusDrops.assign(10, BonusDrop{1, 10, 10, BONUS_MONEY, board.nowTick, 1});
    board.inventory.assign(12, BONUS_TIME_STOP);
    return true;
}

void SaveBusyLevel(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (!MakeBusyLevel(game)) {
        state.SkipWithError("the game did not reach its Board");
        return;
    }
    for (auto _ : state)
        game.board->SaveGame();
}

void LoadBusyLevel(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (!MakeBusyLevel(game)) {
        state.SkipWithError("the game did not reach its Board");
        return;
    }
    game.board->SaveGame();
    for (auto _ : state) {
        if (!game.board->LoadGame(false)) {
            state.SkipWithError("the busy level did not load");
            return;
        }
    }
    state.counters["monsters"] = static_cast<double>(game.board->monsters.size());
}

// The part of a load that is the level's map and its pictures, not the saved game.
void LoadLevelMapAlone(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (game.board == nullptr) {
        state.SkipWithError("the game did not reach its Board");
        return;
    }
    for (auto _ : state)
        game.app->LoadLevelMap("level1", false);
}

// A map other than the one on screen, as when a saved game is continued from the menu: its
// pictures are decoded anew.
void LoadOtherLevelMap(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (game.board == nullptr) {
        state.SkipWithError("the game did not reach its Board");
        return;
    }
    bool first = false;
    for (auto _ : state) {
        game.app->LoadLevelMap(first ? "level1" : "level2", false);
        first = !first;
    }
    game.app->LoadLevelMap("level1", false);
}

} // namespace

BENCHMARK(LoadOtherLevelMap)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadLevelMapAlone)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SaveBusyLevel)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadBusyLevel)->Unit(benchmark::kMillisecond)->Repetitions(5);
