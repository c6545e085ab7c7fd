// BackgroundTask: one piece of work run on a thread of its own while the caller goes on (loading
// files while the window and the GL driver come up, say). Take() waits for it and hands over its
// result; whatever the work logged is logged then, on the calling thread, where the log's
// listeners live, and an exception it threw is thrown there again. The work must not touch
// what the caller's thread uses meanwhile.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class T>
class BackgroundTask {
public:
    /// Starts `work` on a new thread.
    explicit BackgroundTask(std::function<T()> work)
        : thread_([this, work = std::move(work)] {
              DeferredLog log;
              try {
                  result_.emplace(work());
              } catch (...) {
                  error_ = std::current_exception();
              }
              lines_ = log.Take();
          }) {}
    /// Waits for the work; a result not taken is dropped, its log lines unsaid.
    ~BackgroundTask() {
        if (thread_.joinable()) thread_.join();
    }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    /// Waits for the work, logs what it logged and returns its result (or throws what it threw).
    /// Once only: throws std::logic_error when called again.
    T Take() {
        if (!thread_.joinable() && !result_ && !error_)
            throw std::logic_error("BackgroundTask::Take: the result was taken already");
        if (thread_.joinable()) thread_.join();
        DeferredLog::Replay(lines_);
        lines_.clear();
        if (error_) {
            std::exception_ptr error = std::exchange(error_, nullptr);
            std::rethrow_exception(error);
        }
        T out = std::move(*result_);
        result_.reset();
        return out;
    }

private:
    std::optional<T> result_;
    std::exception_ptr error_;
    std::vector<DeferredLog::Line> lines_;
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace engine
