// Trace: the event trace as JSON lines, one object a line with "t" (game time), "rt" (real time),
// "frame" and "ev", then the event's own fields. Log lines, mode changes, publisher notices and
// preference writes are traced; the trace is how tests and people see what the game did.
// A write that fails (a full disk, a closed pipe) stops the file output, is logged once as an
// error naming the file and the reason, and stays readable in WriteError() for the exit status.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Time;

/// A field's value; text is viewed, not copied: a field lives only for the Emit call it is
/// passed to, and the caller's text outlives that.
using TraceValue = std::variant<int64_t, uint64_t, double, bool, std::string_view>;
struct TraceField {
    std::string_view key;
    TraceValue value;
    TraceField(std::string_view k, int v) : key(k), value(int64_t{v}) {}
    TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, uint64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(double{v}) {}
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
    TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
};

class Trace {
public:
    /// `time` supplies t, rt and frame; it must outlive the trace.
    explicit Trace(const Time& time);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    /// Writes to `path`, or to standard output for "-". Returns false and sets `error` on failure.
    bool Open(const std::string& path, std::string* error);
    /// Why writing to the file failed ("cannot write trace file PATH: reason"); empty while every
    /// write succeeded. Lines still reach the sink after a failure.
    const std::string& WriteError() const { return writeError_; }
    /// Sends every line to `sink` as well (tests read the trace this way).
    void SetSink(std::function<void(std::string_view line)> sink) { sink_ = std::move(sink); }
    /// Also traces every engine log line as ev "log" while attached.
    void AttachLog();
    void DetachLog();

    void Emit(std::string_view ev, std::initializer_list<TraceField> fields = {});

    /// Events emitted so far, by name (counted whether or not a destination is set).
    const std::map<std::string, int, std::less<>>& Counts() const { return counts_; }

private:
    void WriteFailed(int errorNumber);

    const Time& time_;
    std::string path_;
    std::string writeError_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::function<void(std::string_view)> sink_;
    std::map<std::string, int, std::less<>> counts_;
    int logListener_ = -1;
};

}  // namespace engine
