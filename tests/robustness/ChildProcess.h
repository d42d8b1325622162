#pragma once
// A child process that can be killed at a chosen moment, its output kept in a file.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace Robustness {

class ChildProcess {
public:
    ChildProcess(std::vector<std::string> argv, const std::string& outputFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (_pid > 0 && !_reaped) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return _pid > 0; }
    // SIGKILL, then reap. Returns true when the child was still running at the kill.
    bool Kill() {
        if (_pid <= 0 || _reaped) return false;
        const bool running = ::waitpid(_pid, &_status, WNOHANG) == 0;
        if (running) {
            ::kill(_pid, SIGKILL);
            Wait();
        } else {
            _reaped = true;
        }
        return running;
    }
    // The exit code, or -1 when a signal ended it (then `signal()` says which).
    int Wait() {
        if (_pid > 0 && !_reaped) {
            while (::waitpid(_pid, &_status, 0) < 0 && errno == EINTR) {
            }
            _reaped = true;
        }
        return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
    }
    int signal() const { return _reaped && WIFSIGNALED(_status) ? WTERMSIG(_status) : 0; }

private:
    pid_t _pid = -1;
    int _status = 0;
    bool _reaped = false;
};

}  // namespace Robustness
