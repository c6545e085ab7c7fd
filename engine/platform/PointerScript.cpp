/*
 * Reads a pointer script into a list of events and hands them out as time passes. Load reads the
 * file and passes its text to Parse, which cuts it into lines, strips comments and gives each line
 * to ParseLine together with the previous time and the press state. One malformed line rejects the
 * whole script. Because times never decrease in an accepted script, TakeDue can move a single
 * cursor forward and return a contiguous run of events.
 */
#include "engine/platform/PointerScript.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The carriage return counts as blank, so files with Windows line ends parse the same.
constexpr std::string_view kBlank = " \t\r\v\f";
// Real time adds up frame by frame; an event at 1.0 s must not slip a frame because sixty steps
// of 1/60 s sum to just under 1.0.
constexpr double kDueTolerance = 1e-6;  // seconds

// Cuts the next blank-separated field off the front of `rest`; empty when none is left.
std::string_view NextField(std::string_view& rest) {
    const std::size_t begin = rest.find_first_not_of(kBlank);
    if (begin == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(begin);
    // The last field has no blank after it; find_first_of then gives npos, which min turns into
    // the rest's length.
    const std::size_t end = std::min(rest.find_first_of(kBlank), rest.size());
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end);
    return field;
}

// The whole field as a finite number, or nullopt.
std::optional<double> ParseNumber(std::string_view field) {
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // Requiring ptr to reach the end rejects "1.5x", and isfinite rejects "inf" and "nan", which
    // from_chars accepts.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Parses one line (comment already removed) into `event`; returns the reason it is malformed,
// or "" when it is good. `previous` is the time of the event before; `pressed` whether a press
// is held after the lines before (updated for this one).
std::string ParseLine(std::string_view line, double previous, bool& pressed,
                      PointerScriptEvent& event, bool& empty) {
    std::string_view rest = line;
    const std::string_view timeField = NextField(rest);
    empty = timeField.empty();
    if (empty) return {};

    const std::optional<double> time = ParseNumber(timeField);
    if (!time) return fmt::format("'{}' is not a time in seconds", timeField);
    if (*time < 0) return fmt::format("time {} is negative", timeField);
    // Equal times pass, since several events can belong to one frame, as when a tap is recorded as
    // down and up with the same time.
    if (*time < previous)
        return fmt::format("time {} is before the previous event's {}", timeField, previous);
    event.time = *time;
    event.x = event.y = 0;

    const std::string_view verb = NextField(rest);
    if (verb.empty()) return "missing event after the time (down, move, up or back)";
    bool needsPosition = true;
    if (verb == "down") {
        event.kind = PointerScriptEvent::Kind::Down;
    } else if (verb == "move") {
        event.kind = PointerScriptEvent::Kind::Move;
    } else if (verb == "up") {
        event.kind = PointerScriptEvent::Kind::Up;
        needsPosition = false;
    } else if (verb == "back") {
        event.kind = PointerScriptEvent::Kind::Back;
        needsPosition = false;
    } else {
        return fmt::format("unknown event '{}' (expected down, move, up or back)", verb);
    }

    if (needsPosition) {
        float* const coordinates[] = {&event.x, &event.y};
        const char* const names[] = {"X", "Y"};
        for (int i = 0; i < 2; ++i) {
            const std::string_view field = NextField(rest);
            if (field.empty()) return fmt::format("'{}' needs X and Y, missing {}", verb, names[i]);
            const std::optional<double> v = ParseNumber(field);
            if (!v) return fmt::format("{} '{}' is not a number", names[i], field);
            if (*v < 0 || *v > 1) return fmt::format("{} {} is outside 0..1", names[i], field);
            *coordinates[i] = static_cast<float>(*v);
        }
    }
    const std::string_view extra = NextField(rest);
    if (!extra.empty()) return fmt::format("unexpected '{}' after the '{}' event", extra, verb);
    // A down needs no check: one that comes while a press is held is accepted and leaves pressed
    // true.
    const bool needsPress =
        event.kind == PointerScriptEvent::Kind::Move || event.kind == PointerScriptEvent::Kind::Up;
    if (needsPress && !pressed)
        return fmt::format("'{}' with no press held (a 'down' must come first)", verb);
    // The press state changes only after every check on the line has passed.
    if (event.kind == PointerScriptEvent::Kind::Down) pressed = true;
    if (event.kind == PointerScriptEvent::Kind::Up) pressed = false;
    return {};
}

// Returns nullopt so that a caller can report and leave in one statement, whichever optional it
// returns.
std::nullopt_t Fail(std::string message, std::string* error) {
    if (error)
        *error = std::move(message);
    else
        LogError("{}", message);
    return std::nullopt;
}

}  // namespace

std::optional<PointerScript> PointerScript::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    // On some systems a folder opens as a file and fails only when read, so it is caught here for
    // a clear message. The error code overload does not throw; a path that does not exist goes on
    // to the open below.
    if (std::filesystem::is_directory(path, ec))
        return Fail(fmt::format("{}: is a folder, not a pointer script", path), error);
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(fmt::format("{}: cannot read: {}", path, std::strerror(errno)), error);
    std::ostringstream text;
    text << file.rdbuf();
    // Only the file's own state is tested. An empty file makes the insertion into text fail, yet
    // it is a valid script with no events.
    if (file.bad()) return Fail(fmt::format("{}: read error", path), error);
    return Parse(text.str(), path, error);
}

std::optional<PointerScript> PointerScript::Parse(std::string_view text,
                                                  std::string_view sourceName, std::string* error) {
    PointerScript script;
    double previous = 0;
    bool pressed = false;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so the number in an error matches the line in an
        // editor.
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Skips the newline as well. A last line without one would make end + 1 exceed the length,
        // which remove_prefix does not allow, hence the min.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));

        PointerScriptEvent event;
        bool empty = false;
        const std::string reason = ParseLine(line, previous, pressed, event, empty);
        if (!reason.empty())
            return Fail(fmt::format("{}:{}: {}", sourceName, lineNumber, reason), error);
        // Must come before the next two lines, or a blank line would reset previous to 0 and add a
        // default event.
        if (empty) continue;
        previous = event.time;
        script.events_.push_back(event);
    }
    return script;
}

// With events at 0.5, 0.5 and 1.0, a call at 0.6 returns the first two, a call at 0.7 an empty
// span, and a call at 0.9999999 the third, thanks to the tolerance. After a long frame, all the
// events that fell within it come at once.
std::span<const PointerScriptEvent> PointerScript::TakeDue(double realTime) {
    const std::size_t begin = cursor_;
    while (cursor_ < events_.size() && events_[cursor_].time <= realTime + kDueTolerance)
        ++cursor_;
    return {events_.data() + begin, cursor_ - begin};
}

}  // namespace engine
