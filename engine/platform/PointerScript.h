// PointerScript: a recorded pointer session to replay, loaded from text. One event a line:
//
//   SECONDS down X Y     # press at X, Y
//   SECONDS move X Y     # drag the held press to X, Y
//   SECONDS up           # release the held press
//   SECONDS back         # the back key
//
// SECONDS is real time since start (non-negative, never decreasing); X and Y are viewport units
// of the play area (the game's screen, PlayArea), 0 to 1 with the origin at the bottom left.
// `move` and `up` need a press held (a `down` since the last `up`). `#` starts a comment; blank
// lines are allowed.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PointerScriptEvent {
    enum class Kind { Down, Move, Up, Back };

    double time = 0;  ///< real seconds since start
    Kind kind = Kind::Move;
    float x = 0, y = 0;  ///< viewport units, bottom-left origin (Down and Move only)
};

class PointerScript {
public:
    /// Reads and parses the file at `path`. On failure returns nullopt with the reason in `error`
    /// ("FILE:LINE: reason"), or logged as an error when `error` is null.
    static std::optional<PointerScript> Load(const std::string& path, std::string* error);
    /// Parses `text`; `sourceName` names it in errors.
    static std::optional<PointerScript> Parse(std::string_view text, std::string_view sourceName,
                                              std::string* error);

    const std::vector<PointerScriptEvent>& Events() const { return events_; }

    /// The events not yet taken whose time is at most `realTime` (give or take a microsecond, so
    /// summed frame times do not delay an event a frame), in order; they count as taken. The span
    /// is valid while the script lives. Allocates nothing.
    std::span<const PointerScriptEvent> TakeDue(double realTime);
    /// Events taken so far.
    std::size_t Cursor() const { return cursor_; }
    bool Finished() const { return cursor_ == events_.size(); }
    void Rewind() { cursor_ = 0; }

private:
    std::vector<PointerScriptEvent> events_;
    std::size_t cursor_ = 0;
};

}  // namespace engine
