/*
 * Builds each event as one JSON line, stamped from the clock, and hands it to an open file, a
 * sink, or both. Emit is the single way in: log messages arrive through the listener that
 * AttachLog registers. A failed write drops the file but leaves counting and the sink working.
 */
#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine {

Trace::Trace(const Time& time) : time_(time) {}

Trace::~Trace() {
    // The listener captures this, so it has to go before the members do.
    DetachLog();
    if (ownsFile_ && file_) std::fclose(file_);
}

bool Trace::Open(const std::string& path, std::string* error) {
    path_ = path == "-" ? "(standard output)" : path;
    writeError_.clear();
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
    } else {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f) {
            if (error) *error = "cannot open trace file " + path + ": " + std::strerror(errno);
            return false;
        }
        file_ = f;
        ownsFile_ = true;
    }
    // A stream already in error (a closed standard output) fails here rather than at a line.
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        // Saved first, since building the message or closing the file may change errno.
        const int e = errno;
        if (error) *error = "cannot write trace file " + path_ + ": " + std::strerror(e);
        if (ownsFile_) std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void Trace::WriteFailed(int errorNumber) {
    writeError_ = "cannot write trace file " + path_ + ": " + std::strerror(errorNumber);
    if (ownsFile_) std::fclose(file_);
    file_ = nullptr;  // before logging: the log line is traced too
    LogError("{}", writeError_);
}

void Trace::AttachLog() {
    // A second listener would trace each log line twice.
    if (logListener_ >= 0) return;
    logListener_ = AddLogListener([this](LogLevel level, std::string_view msg) {
        Emit("log", {{"level", LogLevelName(level)}, {"msg", msg}});
    });
}

void Trace::DetachLog() {
    if (logListener_ < 0) return;
    RemoveLogListener(logListener_);
    logListener_ = -1;
}

namespace {
// Times are rounded to the microsecond so traces stay short and stable.
double Round6(double v) {
    // For example, 1.23456789 becomes 1.234568.
    return std::round(v * 1e6) / 1e6;
}
}  // namespace

void Trace::Emit(std::string_view ev, std::initializer_list<TraceField> fields) {
    // The map's transparent comparison looks up the view directly; a string is built only for a
    // name's first event.
    auto it = counts_.find(ev);
    if (it == counts_.end()) it = counts_.emplace(std::string(ev), 0).first;
    ++it->second;
    if (!file_ && !sink_) return;

    // The ordered type keeps insertion order, so the four common keys lead the line. A field
    // reusing one of their names would overwrite its value.
    nlohmann::ordered_json line;
    line["t"] = Round6(time_.GameTime());
    line["rt"] = Round6(time_.UnscaledTime());
    line["frame"] = time_.FrameCount();
    line["ev"] = ev;
    for (const auto& f : fields)
        std::visit([&](const auto& v) { line[std::string(f.key)] = v; }, f.value);
    // Invalid UTF-8 in a text field becomes a replacement character; the default handler would
    // throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (file_) {
        // Cleared so that an older error is not reported as this write's reason; EIO stands in
        // when the failing call sets none.
        errno = 0;
        // Flushing each line makes a full disk show up at the line that hit it, not at some later
        // one.
        const bool written = std::fputs(text.c_str(), file_) >= 0 &&
                             std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
        if (!written) WriteFailed(errno ? errno : EIO);
    }
    if (sink_) sink_(text);
}

}  // namespace engine
