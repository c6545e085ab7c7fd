// XvfbSession: a private X display for tests that need a real window. Start() runs Xvfb on a free
// display number (it picks one and reports it through -displayfd), Run() runs a command such as
// xdotool on that display, and the server is stopped when the session goes, whatever the test
// did. Available() says whether Xvfb and xdotool are installed (tests skip without them).
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/RunCommand.h"

namespace testsupport {

class XvfbSession {
public:
    static bool Available() {
        return std::system(
                   "command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
    }

    XvfbSession() = default;
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;
    ~XvfbSession() { server_.Stop(2000); }

    /// Starts a server with one screen of `width` x `height` (24-bit). False, with `error` set,
    /// when it does not report a display within `timeoutMs`.
    bool Start(int width, int height, std::string* error, int timeoutMs = 20000) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return Fail("cannot make a pipe", error);
        ChildProcess::Options options;
        options.keepFd = fds[1];
        options.outputPath = "/dev/null";
        const bool started =
            server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                           std::to_string(width) + "x" + std::to_string(height) + "x24",
                           "-nolisten", "tcp", "-noreset"},
                          options);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (started && ::poll(&p, 1, timeoutMs) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) {
            server_.Stop(2000);
            return Fail("Xvfb did not report a display", error);
        }
        display_ = ":" + number;
        return true;
    }

    /// ":N", the value of DISPLAY for programs on this server.
    const std::string& Display() const { return display_; }

    /// Runs a shell command with DISPLAY set to this server; standard output (add 2>&1 for
    /// standard error too) and exit code.
    CommandResult Run(const std::string& command) const {
        return RunCommand("DISPLAY=" + display_ + " " + command);
    }

private:
    static bool Fail(const std::string& message, std::string* error) {
        if (error) *error = message;
        return false;
    }

    ChildProcess server_;
    std::string display_;
};

}  // namespace testsupport
