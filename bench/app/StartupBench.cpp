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

// The whole program, headless, quitting after its first update and frame: process start,
// the constructor, InitApp and the first title frame, then the shutdown, which is short.
void BM_ProcessStartToFirstTitleFrame(benchmark::State& state)
{
    const std::string program = std::string(QUINDARAVETH_DATA_DIR) + "/../quindaraveth";
    std::vector<std::string> args = {program,   "--headless",   "--fixed-clock", "--updates", "1",
                                     "--data",  QUINDARAVETH_DATA_DIR, "--user-dir", BenchUserFolder()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);

    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed to start; is the data folder complete?");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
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
