// ChildProcess: a program a test starts in the background (a display server, the game in a
// window), with its own environment and its output in a file. It dies with the test process,
// and is killed when the object goes, so nothing is left running whatever the test does.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    struct Options {
        std::map<std::string, std::optional<std::string>> env;  // set, or removed when nullopt
        std::string outputPath = "/dev/null";                   // standard output and error
        int keepFd = -1;  // an extra descriptor the child inherits (a pipe's write end)
    };

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    /// Starts `argv` (argv[0] is looked up on PATH). False when it cannot be started.
    bool Start(const std::vector<std::string>& argv, const Options& options) {
        Kill();
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            const int out = ::open(options.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            for (const auto& [name, value] : options.env) {
                if (value)
                    ::setenv(name.c_str(), value->c_str(), 1);
                else
                    ::unsetenv(name.c_str());
            }
            if (options.keepFd >= 0) ::fcntl(options.keepFd, F_SETFD, 0);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));  // -1 on old kernels
        return true;
    }

    bool Running() const { return pid_ > 0 && !exitCode_; }
    pid_t Pid() const { return pid_; }

    /// Waits up to `timeoutMs` for the exit; its code (-1 when it died of a signal), or nullopt
    /// if it still runs.
    std::optional<int> Wait(int timeoutMs) {
        if (pid_ <= 0 || exitCode_) return exitCode_;
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
        }
        int status = 0;
        if (::waitpid(pid_, &status, pidfd_ >= 0 ? 0 : WNOHANG) != pid_) return std::nullopt;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::close(pidfd_);
        pidfd_ = -1;
        return exitCode_;
    }

    /// Asks it to stop (SIGTERM), then kills it if it has not stopped within `graceMs`.
    std::optional<int> Stop(int graceMs = 5000) {
        if (!Running()) return exitCode_;
        ::kill(pid_, SIGTERM);
        if (auto code = Wait(graceMs)) return code;
        Kill();
        return exitCode_;
    }

    void Kill() {
        if (Running()) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            exitCode_ = -1;
        }
        if (pidfd_ >= 0) ::close(pidfd_);
        pidfd_ = -1;
    }

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> exitCode_;
};

}  // namespace testsupport
