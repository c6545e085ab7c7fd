/*
 * Turns the pointer's state in each frame into script events and writes them as text lines. Frame
 * compares that state with pressed_ and last_, which follow what has been emitted; Emit updates
 * them, stores the event for the caller and formats its line. Lines gather in held_ until
 * EndHeader writes the header and then them, and later lines go straight to Write. The first write
 * error is kept, stops further output and makes Close return false.
 */
#include "engine/platform/PointerRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/PointerInput.h"

namespace engine {
namespace {

// Six decimals with the trailing zeros cut: "3.016667", "0.5", "12".
std::string Decimal(double value) {
    char buffer[64];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{:.6f}", value);
    // format_to_n reports the untruncated length, which can exceed the buffer.
    std::string_view text(buffer, std::min(written.size, sizeof buffer));
    // Six decimals guarantee a point, where the loop stops, so whole numbers keep their own zeros:
    // "100.000000" becomes "100." and then "100".
    while (text.size() > 1 && text.back() == '0')
        text.remove_suffix(1);
    if (text.size() > 1 && text.back() == '.') text.remove_suffix(1);
    return std::string(text);
}

// `value` as a replay reads it back from its written text.
float AsRead(float value) {
    // A third is written as 0.333333, and that is what the caller gets, not the pointer's finer
    // value.
    const std::string text = Decimal(value);
    double parsed = 0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return static_cast<float>(parsed);
}

const char* Verb(PointerScriptEvent::Kind kind) {
    switch (kind) {
        case PointerScriptEvent::Kind::Down:
            return "down";
        case PointerScriptEvent::Kind::Move:
            return "move";
        case PointerScriptEvent::Kind::Up:
            return "up";
        case PointerScriptEvent::Kind::Back:
            return "back";
    }
    return "";
}

}  // namespace

// Only closes the file. Lines still held back reach it through EndHeader, which Close calls.
PointerRecorder::~PointerRecorder() {
    if (file_) std::fclose(file_);
}

bool PointerRecorder::Open(const std::string& path, std::string* error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        *error = fmt::format("{}: {}", path, std::strerror(errno));
        return false;
    }
    path_ = path;
    return true;
}

void PointerRecorder::HeaderLine(std::string_view text) {
    if (!headerEnded_) header_.append("# ").append(text).append("\n");
}

void PointerRecorder::EndHeader() {
    if (headerEnded_) return;
    headerEnded_ = true;
    Write(header_);
    Write(held_);
    header_.clear();
    held_.clear();
}

void PointerRecorder::Comment(std::string_view text) {
    const std::string line = fmt::format("# {}\n", text);
    if (headerEnded_)
        Write(line);
    else
        held_ += line;
}

void PointerRecorder::Emit(PointerScriptEvent::Kind kind, double time, Vector2 at) {
    PointerScriptEvent e;
    e.time = time;
    e.kind = kind;
    std::string line;
    if (kind == PointerScriptEvent::Kind::Down || kind == PointerScriptEvent::Kind::Move) {
        e.x = at.x;
        e.y = at.y;
        line =
            fmt::format("{} {} {} {}\n", Decimal(time), Verb(kind), Decimal(at.x), Decimal(at.y));
        // Up and Back lines carry no position, so they leave last_ alone.
        last_ = at;
    } else {
        line = fmt::format("{} {}\n", Decimal(time), Verb(kind));
    }
    if (kind == PointerScriptEvent::Kind::Down) pressed_ = true;
    if (kind == PointerScriptEvent::Kind::Up) pressed_ = false;
    frame_.push_back(e);
    if (headerEnded_)
        Write(line);
    else
        held_ += line;
}

const std::vector<PointerScriptEvent>& PointerRecorder::Frame(double time,
                                                              const PointerInput& pointer) {
    using Kind = PointerScriptEvent::Kind;
    frame_.clear();
    const Vector2 raw = pointer.ViewportPosition();
    // ViewportPosition is clamped to 0..1, the range ParseLine accepts. Comparing rounded values
    // also keeps moves too small to show in six decimals out of the script.
    const Vector2 at{AsRead(raw.x), AsRead(raw.y)};
    const bool down = pointer.DownThisFrame(), up = pointer.UpThisFrame(), held = pointer.Held();
    auto moveIfMoved = [&] {
        if (at.x != last_.x || at.y != last_.y) Emit(Kind::Move, time, at);
    };
    // Must be read before the first Emit, which changes pressed_.
    const bool wasHeld = pressed_;
    // A press held from before can only have ended before any new press of this frame.
    if (wasHeld && up) {
        // An up line has no position, so the last step of the drag has to be written before it.
        moveIfMoved();
        Emit(Kind::Up, time, at);
    }
    if (down) {
        // With no press before, a release and a press still held can only mean this order. Without
        // the extra pair the replay would never see the release.
        const bool pressedTwice = !wasHeld && up && held;  // down, up, down in one frame
        Emit(Kind::Down, time, at);
        if (pressedTwice) {
            Emit(Kind::Up, time, at);
            Emit(Kind::Down, time, at);
        }
    }
    // A tap within one frame ends here: Down was emitted above, and held is already false. A press
    // released above has cleared pressed_, so it gets no second Up.
    if (pressed_ && !held)
        Emit(Kind::Up, time, at);
    else if (pressed_ && !down)
        moveIfMoved();
    if (pointer.BackThisFrame()) Emit(Kind::Back, time, at);
    // Flushing in frames that have events hands them to the system at once, so they survive if the
    // run ends abruptly.
    if (!frame_.empty() && file_ && headerEnded_) std::fflush(file_);
    return frame_;
}

void PointerRecorder::Write(std::string_view text) {
    if (!file_ || !writeError_.empty() || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        writeError_ =
            fmt::format("cannot write pointer script {}: {}", path_, std::strerror(errno));
        LogError("{}", writeError_);
    }
}

bool PointerRecorder::Close(std::string* error) {
    if (!file_) return writeError_.empty();
    EndHeader();
    const bool flushed = std::fflush(file_) == 0;
    // fclose may overwrite errno, so the flush's reason is saved first.
    const int flushErrno = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (writeError_.empty() && (!flushed || !closed)) {
        writeError_ = fmt::format("cannot write pointer script {}: {}", path_,
                                  std::strerror(flushed ? errno : flushErrno));
        LogError("{}", writeError_);
    }
    if (error) *error = writeError_;
    return writeError_.empty();
}

}  // namespace engine
