/*
 * Starts an Xvfb server as a child process and learns which display it chose. The constructor does
 * all the work: it finds the program, spawns it and blocks until the server has written its
 * display number into a pipe. It ends with either a name or a problem set, never both, so a test
 * checks IsRunning before it uses GetName. The destructor stops the child and waits for it.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

// An Xvfb server of its own for one test, on a display number the server picks itself, so that
// tests running side by side never meet; stopped when the object goes.
class VirtualDisplay {
public:
    VirtualDisplay(const std::string& screen, const std::string& logFile)
    {
        const std::string server = FindInPath("Xvfb");
        if (server.empty()) {
            problem = "Xvfb is not installed";
            return;
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            problem = "no pipe for Xvfb";
            return;
        }
        // The server writes its display number to this descriptor once it takes connections.
        constexpr int kNumberFd = 3;
        std::vector<std::string> args = {
            server, "-displayfd", std::to_string(kNumberFd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        // These pointers lead into the strings of args, so args must stay unchanged until the
        // spawn; the null pointer ends the list.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kNumberFd);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, server.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (pid == 0) {
            ::close(fds[0]);
            problem = "cannot start " + server;
            return;
        }
        std::string number;
        pollfd wait = {fds[0], POLLIN, 0};
        char c = 0;
        // Waits up to 30 seconds for each byte. Since this process has closed its write end, a
        // server that exits early gives end of file: read returns 0 and the loop stops at once.
        while (::poll(&wait, 1, 30000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            problem = "Xvfb gave no display number (see " + logFile + ")";
            return;
        }
        name = ":" + number;
    }
    ~VirtualDisplay()
    {
        // A server that started but gave no number has its pid set too, so it is also stopped.
        // Without waitpid it would stay behind as a zombie.
        if (pid != 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool IsRunning() const { return !name.empty(); }
    // ":N" for DISPLAY.
    const std::string& GetName() const { return name; }
    // Why it does not run.
    const std::string& GetProblem() const { return problem; }

private:
    static std::string FindInPath(std::string_view program)
    {
        const char* path = std::getenv("PATH");
        std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
        while (!rest.empty()) {
            // For "/usr/bin:/bin" the first pass tries /usr/bin and leaves "/bin"; the second
            // finds no colon, takes all of the rest and empties it, which ends the loop.
            const std::size_t colon = rest.find(':');
            const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / program;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        return {};
    }

    pid_t pid = 0;
    std::string name;
    std::string problem;
};
