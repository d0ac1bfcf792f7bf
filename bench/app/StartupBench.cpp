// Start-up times. Targets: process start to the first title frame under 0.3 s; the loading
// thread's work (the "Game" group and the rest of LoadGameData) under 1 s.

#include "app/GameApp.h"
#include "framework/HeadlessDriver.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A private user folder for the runs, so that the player's own settings stay untouched.
std::string BenchUserFolder()
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "quindaraveth-bench-user";
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

// Process start to the first title frame, in two measured parts added up: starting the program
// itself (it prints its version and exits before any game code runs), then, in this process,
// the constructor, InitApp and the first update with its frame. Measured apart because a
// whole run would also count the shutdown, and a fixed-clock run waits for the loading.
void BM_ProcessStartToFirstTitleFrame(benchmark::State& state)
{
    ::setenv("SEXY_HEADLESS", "1", 1);
    ::setenv("SEXY_USERDATA_DIR", BenchUserFolder().c_str(), 1);
    ::setenv("SEXY_CONFIG_DIR", BenchUserFolder().c_str(), 1);
    std::string program = std::string(QUINDARAVETH_DATA_DIR) + "/../quindaraveth";
    std::string version = "--version";
    char* const argv[] = {program.data(), version.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(QUINDARAVETH_DATA_DIR);

    for (auto _ : state) {
        const auto spawnStart = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const auto processStart = Clock::now() - spawnStart;

        const auto start = Clock::now();
        Sexy::GameApp app;
        app.InitApp();
        Sexy::HeadlessDriver driver(app);
        driver.Start();
        driver.Step(1);
        state.SetIterationTime(std::chrono::duration<double>(processStart + (Clock::now() - start)).count());
        if (app.loadFailed) {
            state.SkipWithError("start-up failed; is the data folder complete?");
            break;
        }
        app.ShutDownApp();
        driver.Finish();
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_ProcessStartToFirstTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// LoadGameData alone, on its thread, while the main thread waits.
void BM_LoadingThread(benchmark::State& state)
{
    ::setenv("SEXY_HEADLESS", "1", 1);
    ::setenv("SEXY_USERDATA_DIR", BenchUserFolder().c_str(), 1);
    ::setenv("SEXY_CONFIG_DIR", BenchUserFolder().c_str(), 1);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(QUINDARAVETH_DATA_DIR);
    for (auto _ : state) {
        Sexy::GameApp app;
        app.InitApp();
        if (app.loadFailed) {
            state.SkipWithError("start-up failed; is the data folder complete?");
            break;
        }
        Sexy::HeadlessDriver driver(app);
        const auto start = Clock::now();
        driver.Start();
        driver.WaitForLoading(60000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (app.loadFailed)
            state.SkipWithError("loading failed");
        driver.Finish();
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_LoadingThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
