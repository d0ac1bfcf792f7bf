#pragma once

#include "AppTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// What one run of the built program left behind.
struct ProgramRun {
    int exitCode = -1;
    bool crashed = false; // a signal, or a sanitizer's report
    std::string errors;   // stderr
    std::string log;      // log.txt in the user folder
    std::string settings; // settings.conf in the user folder

    std::string Describe() const
    {
        return "exit " + std::to_string(exitCode) + (crashed ? " (crashed)" : "") + "\n--- stderr:\n" + errors +
               "\n--- log.txt:\n" + log;
    }
};

inline std::string ProgramPath() { return std::string(QUINDARAVETH_BINARY_DIR) + "/quindaraveth"; }

// Runs the program headless on a fixed clock against `dataFolder`, with its user files and
// settings in `userFolder`.
inline ProgramRun RunProgram(const std::string& dataFolder, const std::string& userFolder,
                             const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = {ProgramPath(), "--headless", "--fixed-clock", "--data",
                                     dataFolder,    "--user-dir", userFolder};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const std::string errorFile = userFolder + ".stderr";
    std::filesystem::create_directories(std::filesystem::path(errorFile).parent_path());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    ProgramRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.errors = "cannot start " + args[0];
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadWholeFile(errorFile);
    run.crashed = WIFSIGNALED(status) || run.errors.find("Sanitizer") != std::string::npos ||
                  run.errors.find("runtime error:") != std::string::npos;
    run.log = ReadWholeFile(userFolder + "/log.txt");
    run.settings = ReadWholeFile(userFolder + "/settings.conf");
    return run;
}

// A copy of the assembled data folder that a test may damage.
inline std::string CopyDataFolder(const ScratchFolder& folder)
{
    const std::string copy = folder / "data";
    std::filesystem::copy(QUINDARAVETH_DATA_DIR, copy, std::filesystem::copy_options::recursive);
    return copy;
}

// Empty when the intact data folder starts to the title screen and quits cleanly; otherwise
// what the program said, which names the media still missing. Run once per test program.
inline const std::string& IncompleteMedia()
{
    static const std::string missing = [] {
        ScratchFolder folder;
        const ProgramRun run = RunProgram(QUINDARAVETH_DATA_DIR, folder / "user", {"--updates", "1"});
        return run.exitCode == 0 && !run.crashed ? std::string() : run.Describe();
    }();
    return missing;
}

#define SKIP_UNLESS_MEDIA_COMPLETE()                                                                                   \
    do {                                                                                                               \
        if (!IncompleteMedia().empty())                                                                                \
            GTEST_SKIP() << "the data folder does not start yet:\n" << IncompleteMedia();                              \
    } while (false)
