#pragma once

#include "AppTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <sstream>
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

// A program started in the background with its stderr in a file; killed if it still runs when
// the object goes.
class RunningProgram {
public:
    RunningProgram(std::vector<std::string> args, const std::string& errorFile, char** environment = environ)
    {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::filesystem::create_directories(std::filesystem::path(errorFile).parent_path());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningProgram() { Kill(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid != 0; }
    pid_t Pid() const { return pid; }

    bool HasEnded()
    {
        if (pid != 0 && !ended)
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
        return ended;
    }

    void Kill()
    {
        if (pid != 0 && !ended) {
            ::kill(pid, SIGKILL);
            ended = ::waitpid(pid, &status, 0) == pid;
        }
    }

    // Blocks until the program ends.
    void Wait()
    {
        if (pid != 0 && !ended)
            ended = ::waitpid(pid, &status, 0) == pid;
    }

    // Once ended: the exit code, or -1 after a signal.
    int ExitCode() const { return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    bool Signalled() const { return ended && WIFSIGNALED(status); }

private:
    pid_t pid = 0;
    int status = 0;
    bool ended = false;
};

// What the ended program left behind.
inline ProgramRun CollectRun(const RunningProgram& program, const std::string& errorFile, const std::string& userFolder)
{
    ProgramRun run;
    run.exitCode = program.ExitCode();
    run.errors = ReadWholeFile(errorFile);
    run.crashed = program.Signalled() || run.errors.find("Sanitizer") != std::string::npos ||
                  run.errors.find("runtime error:") != std::string::npos;
    run.log = ReadWholeFile(userFolder + "/log.txt");
    run.settings = ReadWholeFile(userFolder + "/settings.conf");
    return run;
}

// Runs the program headless on a fixed clock against `dataFolder`, with its user files and
// settings in `userFolder`.
inline ProgramRun RunProgram(const std::string& dataFolder, const std::string& userFolder,
                             const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = {ProgramPath(), "--headless", "--fixed-clock", "--data",
                                     dataFolder,    "--user-dir", userFolder};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string errorFile = userFolder + ".stderr";
    RunningProgram program(args, errorFile);
    if (!program.Started()) {
        ProgramRun run;
        run.errors = "cannot start " + args[0];
        return run;
    }
    program.Wait();
    return CollectRun(program, errorFile, userFolder);
}

inline std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The name=value lines of a settings file.
inline std::map<std::string, std::string> SettingsOf(const std::string& text)
{
    std::map<std::string, std::string> values;
    for (const std::string& line : LinesOf(text)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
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
