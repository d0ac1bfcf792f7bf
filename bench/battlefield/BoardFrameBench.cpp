// One Board update plus one draw of a running level with 50, 200 and 500 monsters on the road, of a
// busy level: 500 monsters, 40 towers of every kind, 200 shots in flight, 10 heroes walking, and of
// the same on the knight's map with the village's people, bonuses lying and carried and the knight
// out on the road.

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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Sexy;

namespace {

// The game with its Board on level 1 and the intro over.
struct LoadedGame : BenchGame {
    LoadedGame() : BenchGame("quindaraveth-board-bench") { StartLevel(1); }

    void StartLevel(int index)
    {
        if (board == nullptr)
            return;
        board->currentLevelIndex = index;
        board->StartNewGame(false, true);
        ExplainNothing();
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

// The loaded game's Board emptied of monsters and shots, its village unbeatable; null, with the
// run skipped, when the game did not reach its Board.
Board* EmptiedBoard(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (game.board == nullptr) {
        state.SkipWithError("the game did not reach its Board");
        return nullptr;
    }
    Board& board = *game.board;
    board.monsters.clear();
    board.monsterPositions.clear();
    board.projectiles.clear();
    board.health = 1000000;
    return &board;
}

void BoardUpdateAndDraw(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (EmptiedBoard(state) == nullptr)
        return;
    Board& board = *game.board;
    const auto count = static_cast<size_t>(state.range(0));
    game.Fill(count);
    MemoryImage frame(800, 600);
    for (auto _ : state) {
        game.clock.Advance(10);
        board.Update();
        Graphics g(frame);
        board.Draw(&g);
        benchmark::DoNotOptimize(frame.GetBits());
        if (board.monsters.size() < count) {
            // Each monster that reached the village took a villager, whose angel would rise over
            // many frames: with monsters arriving all the time, the angels would outnumber them.
            state.PauseTiming();
            board.health = 1000000;
            board.angels.clear();
            game.Fill(count);
            state.ResumeTiming();
        }
    }
    state.counters["monsters"] = static_cast<double>(board.monsterPositions.size());
}

// A busy level: every kind of tower working, shots in the air and heroes walking over the map,
// beside the monsters. Whatever the update used up is put back between iterations.
struct BusyLevel {
    static constexpr size_t kTowers = 40;
    static constexpr size_t kShots = 200;
    static constexpr size_t kHeroes = 10;

    explicit BusyLevel(LoadedGame& game) : game(game), board(*game.board) {}

    // Free sites, those nearest the road first, none overlapping another.
    std::vector<int> Sites() const
    {
        const std::vector<int32_t>& cells = game.app->levelMap.cellTypes;
        const int columns = board.mapColumns;
        const auto free = [&](int cell) {
            return cell > 0 && cell < static_cast<int>(cells.size()) && cells[static_cast<size_t>(cell)] == 0;
        };
        std::vector<std::pair<int, int>> ranked;
        for (int cell = 1; cell + columns + 1 < static_cast<int>(cells.size()); ++cell) {
            if (cell % columns == columns - 1 || !free(cell) || !free(cell + 1) || !free(cell + columns) ||
                !free(cell + columns + 1))
                continue;
            int nearest = 1 << 30;
            for (const int road : game.app->levelMap.roadPath) {
                const int dx = road % columns - cell % columns;
                const int dy = road / columns - cell / columns;
                nearest = std::min(nearest, dx * dx + dy * dy);
            }
            ranked.emplace_back(nearest, cell);
        }
        std::sort(ranked.begin(), ranked.end());
        std::vector<int> sites;
        for (const auto& [distance, cell] : ranked) {
            const bool overlaps = std::any_of(sites.begin(), sites.end(), [&](int other) {
                return std::abs(other % columns - cell % columns) < 2 && std::abs(other / columns - cell / columns) < 2;
            });
            if (!overlaps)
                sites.push_back(cell);
        }
        return sites;
    }

    void Build()
    {
        std::vector<int32_t>& cells = game.app->levelMap.cellTypes;
        const int columns = board.mapColumns;
        const std::vector<int> sites = Sites();
        static constexpr int kKinds[] = {TOWER_SIMPLE, TOWER_GROUND, TOWER_AIR, TOWER_BRAKE, TOWER_AURA};
        for (size_t i = 0; i < kTowers && i < sites.size(); ++i) {
            Tower tower;
            tower.kind = kKinds[i % 5];
            tower.level = static_cast<int>(i / 5) % 3;
            tower.cell = sites[i];
            tower.active = 1;
            tower.workStarted = 1;
            cells[static_cast<size_t>(tower.cell)] = 2;
            cells[static_cast<size_t>(tower.cell + 1)] = 7;
            cells[static_cast<size_t>(tower.cell + columns)] = 9;
            cells[static_cast<size_t>(tower.cell + columns + 1)] = 10;
            board.towers.push_back(tower);
        }
        for (Tower& tower : board.towers)
            board.RefreshTowerStats(tower);
        while (board.heroes.size() < kHeroes) {
            Hero hero = board.heroes.front();
            board.heroes.push_back(hero);
        }
        farCell = sites.empty() ? 0 : sites.back();
    }

    // The monster nearest the tower, as a tower aims at one in its range.
    int NearestMonster(const Tower& tower) const
    {
        int nearest = 0;
        float best = 1e9f;
        for (size_t m = 0; m < board.monsterPositions.size(); ++m) {
            const float dx = board.monsterPositions[m].x - static_cast<float>(board.TowerCentreX(tower));
            const float dy = board.monsterPositions[m].y - static_cast<float>(board.TowerCentreY(tower));
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                nearest = static_cast<int>(m);
            }
        }
        return nearest;
    }

    // Shots at the monsters from the towers that shoot, and every hero on its way.
    void TopUp()
    {
        const int shooters = static_cast<int>(board.towers.size());
        for (size_t k = 0; board.projectiles.size() < kShots && shooters > 0 && !board.monsterPositions.empty(); ++k) {
            const int tower = static_cast<int>(k % static_cast<size_t>(shooters));
            if (board.towers[static_cast<size_t>(tower)].kind == TOWER_AURA)
                continue;
            const int target = NearestMonster(board.towers[static_cast<size_t>(tower)]);
            board.CreateProjectile(tower, target, board.monsterPositions[static_cast<size_t>(target)].cell,
                                   board.towers[static_cast<size_t>(tower)].cell, false);
        }
        // A hero that has arrived turns back, between its home and the far side of the towers.
        for (size_t j = 0; j < board.heroes.size(); ++j) {
            Hero& hero = board.heroes[j];
            if (hero.path.size() >= 2)
                continue;
            if (hero.currentCell < 0)
                hero.currentCell = hero.homeCell;
            const int destination = hero.currentCell == farCell ? hero.homeCell : farCell;
            hero.segment = 0;
            hero.walk.straightDistance = 1.0f;
            hero.walk.straightLength = 0;
            board.FindPath(static_cast<int>(j), destination, hero.currentCell, false);
        }
    }

    LoadedGame& game;
    Board& board;
    int farCell = 0;
};

// Frames of a busy level with the mouse on the money display, which raises its tooltip; between
// frames, `topUp` puts back whatever the update used up.
template <typename TopUp>
void RunBusyFrames(benchmark::State& state, LoadedGame& game, size_t count, const TopUp& topUp)
{
    Board& board = *game.board;
    game.driver->MouseMove(20, 560);
    MemoryImage frame(800, 600);
    for (auto _ : state) {
        game.clock.Advance(10);
        board.Update();
        Graphics g(frame);
        board.Draw(&g);
        benchmark::DoNotOptimize(frame.GetBits());
        state.PauseTiming();
        // As in the plain run: the angels of an unbeatable village would pile up without end.
        board.health = 1000000;
        board.angels.clear();
        game.Fill(count);
        topUp();
        state.ResumeTiming();
    }
}

void BusyLevelUpdateAndDraw(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (EmptiedBoard(state) == nullptr)
        return;
    Board& board = *game.board;
    const auto count = static_cast<size_t>(state.range(0));
    static BusyLevel busy(game);
    if (board.towers.empty())
        busy.Build();
    game.Fill(count);
    board.Update();
    busy.TopUp();
    RunBusyFrames(state, game, count, [] { busy.TopUp(); });
    state.counters["monsters"] = static_cast<double>(board.monsterPositions.size());
    state.counters["towers"] = static_cast<double>(board.towers.size());
    state.counters["shots"] = static_cast<double>(board.projectiles.size());
    state.counters["tooltip"] = board.tooltip.visible ? 1 : 0;
    state.counters["walking"] = static_cast<double>(std::count_if(
        board.heroes.begin(), board.heroes.end(), [](const Hero& hero) { return hero.walk.straightLength > 0; }));
}

// The busy level on the knight's map, with what the village and the map add to a frame.
struct BusyVillage {
    static constexpr int kKnightLevel = 2;
    static constexpr size_t kLyingBonuses = 6;
    static constexpr size_t kCarriers = 3;

    explicit BusyVillage(LoadedGame& game) : busy(game), board(*game.board) {}

    void TopUp()
    {
        busy.TopUp();
        if (board.villagers.empty())
            board.SpawnVillagerGroup();
        for (size_t m = 0; board.bonusDrops.size() + board.bouncingBonuses.size() < kLyingBonuses &&
                           m < board.monsterPositions.size();
             m += 37)
            board.SpawnBonusDrop(static_cast<int>(m % 5), board.monsterPositions[m]);
        for (size_t h = 0; h < kCarriers && h < board.heroes.size(); ++h)
            board.heroes[h].carriedBonus = static_cast<int32_t>(h);
        if (board.knight.roadIndex == -1)
            board.InitKnight();
        // A girl leaves her spot only while no monster is near: with the road full she is sent
        // out anyway, and runs back.
        if (board.girls.empty()) {
            const uint8_t near = board.monsterNearVillage;
            const uint8_t entrance = board.monsterAtEntrance;
            board.monsterNearVillage = board.monsterAtEntrance = 0;
            board.girlSpawnTick = board.nowTick - 1000000;
            board.SpawnGirl();
            board.monsterNearVillage = near;
            board.monsterAtEntrance = entrance;
        }
    }

    BusyLevel busy;
    Board& board;
};

void BusyVillageUpdateAndDraw(benchmark::State& state)
{
    LoadedGame& game = Game();
    if (EmptiedBoard(state) == nullptr)
        return;
    game.StartLevel(BusyVillage::kKnightLevel);
    Board& board = *EmptiedBoard(state);
    const auto count = static_cast<size_t>(state.range(0));
    BusyVillage village(game);
    village.busy.Build();
    game.Fill(count);
    board.Update();
    village.TopUp();
    RunBusyFrames(state, game, count, [&village] { village.TopUp(); });
    state.counters["monsters"] = static_cast<double>(board.monsterPositions.size());
    state.counters["towers"] = static_cast<double>(board.towers.size());
    state.counters["shots"] = static_cast<double>(board.projectiles.size());
    state.counters["villagers"] = static_cast<double>(board.villagers.size());
    state.counters["girls"] = static_cast<double>(board.girls.size());
    state.counters["bonuses"] = static_cast<double>(board.bonusDrops.size() + board.bouncingBonuses.size());
    state.counters["knight"] = board.knight.roadIndex != -1 ? 1 : 0;
}

} // namespace

BENCHMARK(BoardUpdateAndDraw)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BusyLevelUpdateAndDraw)->Arg(500)->Unit(benchmark::kMicrosecond);
// Last: it moves the game to another level.
BENCHMARK(BusyVillageUpdateAndDraw)->Arg(500)->Unit(benchmark::kMicrosecond);
