// TraceFollower: reads a trace file (JSON lines) while another process still writes it, and waits
// for a line that matches: it blocks on the file's changes (inotify), never on a fixed delay.
#pragma once

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class TraceFollower {
public:
    explicit TraceFollower(std::filesystem::path path) : path_(std::move(path)) {
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(inotify_, path_.parent_path().c_str(),
                            IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~TraceFollower() { ::close(inotify_); }
    TraceFollower(const TraceFollower&) = delete;
    TraceFollower& operator=(const TraceFollower&) = delete;

    /// Every complete line read so far.
    const std::vector<nlohmann::json>& Lines() const { return lines_; }

    /// The first line from the `from`-th on that matches `match`, waiting up to `timeoutMs` for
    /// it to be written; nullopt when none came in time.
    std::optional<nlohmann::json> WaitFor(const std::function<bool(const nlohmann::json&)>& match,
                                          int timeoutMs, std::size_t from = 0) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (std::size_t next = from;;) {
            ReadNew();
            for (; next < lines_.size(); ++next)
                if (match(lines_[next])) return lines_[next];
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{inotify_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
                char events[4096];
                while (::read(inotify_, events, sizeof events) > 0) {
                }
            }
        }
    }

private:
    void ReadNew() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return;
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines_.push_back(nlohmann::json::parse(text.substr(start, end - start)));
        offset_ += start;  // a partly written last line is read again next time
    }

    std::filesystem::path path_;
    int inotify_ = -1;
    std::size_t offset_ = 0;
    std::vector<nlohmann::json> lines_;
};

}  // namespace testsupport
