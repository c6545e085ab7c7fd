// The engine log: Log / LogWarning / LogError with fmt-style arguments, over spdlog.
//
// Lines go to the console (stderr), optionally a file, and to every listener (the trace sink and
// the capture sink of tests are listeners). The log is process-wide, like a platform console.
// A line costs no heap allocation on its way to the console and the listeners (lines longer than
// the stack buffers excepted), so game code may log from a frame of play.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

void LogMessage(LogLevel level, std::string_view message);
/// Formats into a buffer on the stack (lines up to 500 characters need no heap) and logs.
void LogFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

template <class... A>
void Log(fmt::format_string<A...> format, A&&... args) {
    LogFormatted(LogLevel::Info, format, fmt::make_format_args(args...));
}
template <class... A>
void LogWarning(fmt::format_string<A...> format, A&&... args) {
    LogFormatted(LogLevel::Warning, format, fmt::make_format_args(args...));
}
template <class... A>
void LogError(fmt::format_string<A...> format, A&&... args) {
    LogFormatted(LogLevel::Error, format, fmt::make_format_args(args...));
}

using LogListener = std::function<void(LogLevel, std::string_view)>;
/// Adds a listener; returns an id for RemoveLogListener.
int AddLogListener(LogListener listener);
void RemoveLogListener(int id);

/// Console output: on by default; `minimum` filters lower levels.
void SetConsoleLog(bool enabled, LogLevel minimum = LogLevel::Info);
/// Also write every line to `path` (appending). Returns false, with the reason logged, on failure.
bool SetLogFile(const std::string& path);

/// Holds back the lines logged on the thread that made it, while it lives there, so that work on
/// another thread can log: the listeners live on the main thread, where Replay() logs the lines
/// held, in order. One a thread at a time.
class DeferredLog {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    DeferredLog();
    ~DeferredLog();
    DeferredLog(const DeferredLog&) = delete;
    DeferredLog& operator=(const DeferredLog&) = delete;

    /// The lines held so far, which this log then forgets.
    std::vector<Line> Take();
    /// Logs `lines` on the calling thread.
    static void Replay(const std::vector<Line>& lines);

private:
    std::vector<Line> lines_;
};

/// Records every line logged while it lives (for tests).
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    /// Lines whose text contains `text`, of any level or of `level` only.
    int Count(std::string_view text) const;
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    int id_;
};

}  // namespace engine
