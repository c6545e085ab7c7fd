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
    if (level >= spdlog::level::err) return LogLevel::Error;
    if (level == spdlog::level::warn) return LogLevel::Warning;
    return LogLevel::Info;
}

// Forwards each line to the registered listeners (trace, captures). The engine logs from the
// main thread only; no lock, so a listener may itself log.
class ListenerSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    int Add(LogListener l) {
        listeners_.emplace(++nextId_, std::move(l));
        return nextId_;
    }
    void Remove(int id) { listeners_.erase(id); }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string_view text(msg.payload.data(), msg.payload.size());
        const LogLevel level = FromSpd(msg.level);
        // Copy so a listener may remove itself while being called.
        auto snapshot = listeners_;
        for (auto& [id, l] : snapshot)
            l(level, text);
    }
    void flush_() override {}

private:
    std::map<int, LogListener> listeners_;
    int nextId_ = 0;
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
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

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
    State().logger->log(ToSpd(level), "{}", message);
}

int AddLogListener(LogListener listener) {
    return State().listeners->Add(std::move(listener));
}
void RemoveLogListener(int id) {
    State().listeners->Remove(id);
}

void SetConsoleLog(bool enabled, LogLevel minimum) {
    State().console->set_level(enabled ? ToSpd(minimum) : spdlog::level::off);
}

bool SetLogFile(const std::string& path) {
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        State().logger->sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        LogError("Cannot open log file {}: {}", path, e.what());
        return false;
    }
}

LogCapture::LogCapture() {
    id_ = AddLogListener([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    RemoveLogListener(id_);
}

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
