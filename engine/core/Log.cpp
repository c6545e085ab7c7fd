/*
 * Routes each log line through one process-wide spdlog logger to the console, the listeners and,
 * once SetLogFile succeeds, a file. LogFormatted builds the text and hands it to LogMessage, which
 * either logs it or, while a DeferredLog lives on the thread, stores a copy there. Those copies
 * reach the sinks only when they are taken and replayed. LogCapture is an ordinary listener that
 * keeps what it hears.
 */
#include "engine/core/Log.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        default:
            return spdlog::level::info;
    }
}

LogLevel FromSpd(spdlog::level::level_enum level) {
    // The comparison also takes in spdlog's critical level, which counts as Error; trace and debug
    // fall through to Info.
    if (level >= spdlog::level::err) return LogLevel::Error;
    if (level == spdlog::level::warn) return LogLevel::Warning;
    return LogLevel::Info;
}

// Forwards each line to the registered listeners (trace, captures). The engine logs from the
// main thread only; no lock, so a listener may itself log, and add or remove listeners (itself
// included): a listener removed during a line is erased once the line is through, and one added
// hears the next line.
class ListenerSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    int Add(LogListener l) {
        listeners_.emplace(++nextId_, Entry{std::move(l), false});
        return nextId_;
    }
    void Remove(int id) {
        const auto it = listeners_.find(id);
        if (it == listeners_.end()) return;
        if (depth_ == 0) {
            listeners_.erase(it);
        } else {
            // Erasing here could destroy a std::function that is still running, so the entry is
            // only marked.
            it->second.removed = true;
            removedDuringLine_ = true;
        }
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string_view text(msg.payload.data(), msg.payload.size());
        const LogLevel level = FromSpd(msg.level);
        // Ids only grow, so an id above this one was added during the line. With listeners 1 and
        // 2, if 1 adds 3, newest stays 2 and the loop ends before 3.
        const int newest = nextId_;
        ++depth_;
        for (auto it = listeners_.begin(); it != listeners_.end() && it->first <= newest;) {
            const int id = it->first;
            if (!it->second.removed) it->second.listener(level, text);
            it = listeners_.upper_bound(id);  // the map may have changed during the call
        }
        // A listener that logs enters this function again at depth 2. That inner call leaves
        // marked entries alone, because the outer loop is still inside a listener's function; the
        // outermost call erases them.
        if (--depth_ == 0 && removedDuringLine_) {
            removedDuringLine_ = false;
            std::erase_if(listeners_, [](const auto& entry) { return entry.second.removed; });
        }
    }
    void flush_() override {}

private:
    struct Entry {
        LogListener listener;
        bool removed;
    };
    std::map<int, Entry> listeners_;
    int nextId_ = 0;
    int depth_ = 0;  // lines being delivered (a listener may log)
    bool removedDuringLine_ = false;
};

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
    std::shared_ptr<ListenerSink> listeners;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%L] %v");
        listeners = std::make_shared<ListenerSink>();
        logger = std::make_shared<spdlog::logger>("blobroad",
                                                  spdlog::sinks_init_list{console, listeners});
        // The logger passes every level on, so each sink filters for itself and listeners hear
        // lines the console drops.
        logger->set_level(spdlog::level::trace);
        // Warnings and errors are flushed at once; info lines may stay in the file's buffer until
        // a later flush.
        logger->flush_on(spdlog::level::warn);
    }
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

// The lines of this thread go here instead while a DeferredLog lives on it.
thread_local std::vector<DeferredLog::Line>* deferredLines = nullptr;

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "info";
    }
}

void LogMessage(LogLevel level, std::string_view message) {
    if (deferredLines) {
        // The text is copied because the view may point into LogFormatted's stack buffer, which is
        // gone after the call.
        deferredLines->push_back({level, std::string(message)});
        return;
    }
    // This overload takes the text as it stands, so braces in an already formatted line are not
    // read as placeholders.
    State().logger->log(ToSpd(level), spdlog::string_view_t(message.data(), message.size()));
}

void LogFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer line;  // 500 characters inline
    fmt::vformat_to(fmt::appender(line), format, args);
    LogMessage(level, std::string_view(line.data(), line.size()));
}

int AddLogListener(LogListener listener) {
    return State().listeners->Add(std::move(listener));
}
void RemoveLogListener(int id) {
    State().listeners->Remove(id);
}

void SetConsoleLog(bool enabled, LogLevel minimum) {
    // Changes the console sink alone; the file and the listeners still get lines of every level.
    State().console->set_level(enabled ? ToSpd(minimum) : spdlog::level::off);
}

bool SetLogFile(const std::string& path) {
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        State().logger->sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        // The failure is logged through the sinks already in place, since the new one was never
        // added.
        LogError("Cannot open log file {}: {}", path, e.what());
        return false;
    }
}

DeferredLog::DeferredLog() {
    deferredLines = &lines_;
}

DeferredLog::~DeferredLog() {
    // From here the thread logs directly again. Lines not yet taken are freed with this object,
    // not logged.
    deferredLines = nullptr;
}

std::vector<DeferredLog::Line> DeferredLog::Take() {
    std::vector<Line> out;
    out.swap(lines_);
    return out;
}

// Goes through LogMessage, so a DeferredLog living on the calling thread would hold these lines
// again.
void DeferredLog::Replay(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        LogMessage(line.level, line.message);
}

LogCapture::LogCapture() {
    // The listener keeps `this`, so the capture must stay at one address and unregister before it
    // is freed. Lines held by a DeferredLog arrive only on replay.
    id_ = AddLogListener([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    RemoveLogListener(id_);
}

// Counts lines, not occurrences: a line that contains `text` twice adds one.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
