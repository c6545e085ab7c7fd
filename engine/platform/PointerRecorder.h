// PointerRecorder: writes a run's pointer input as a pointer script (the format PointerScript
// reads), so that the run can be replayed. Each frame it takes the pointer as the platform left it
// (this frame's press, release and back key, the held state, the position) and writes the fewest
// events that give the pointer the same state when replayed in that frame, stamped with the
// frame's real time. Positions are written with six decimals, and Frame returns the events as the
// replay will read them back, so a recording run that feeds its game these events consumes
// exactly what its replay will. Moves with no press held are not written (a script cannot hold
// them, and the game reads the position only while pressed or at a press).
//
// The file starts with '#' header lines. Events of the frames before EndHeader are held back, so
// that header lines learned during the first frames (the level) still come first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/PointerScript.h"

namespace engine {

class PointerInput;

class PointerRecorder {
public:
    PointerRecorder() = default;
    ~PointerRecorder();
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;

    /// Creates (or empties) the file at `path`. False, with "PATH: reason" in `error`, when it
    /// cannot be written.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

    /// Adds "# text" to the header; ignored once the header has ended.
    void HeaderLine(std::string_view text);
    /// Writes the header, then the events held back; later events are written as they come.
    void EndHeader();
    bool HeaderEnded() const { return headerEnded_; }

    /// The events that reproduce `pointer`'s state of this frame (after the platform fed it),
    /// at real time `time`, as a replay reads them back; they are written (or held back until the
    /// header ends). The list is valid until the next call.
    const std::vector<PointerScriptEvent>& Frame(double time, const PointerInput& pointer);

    /// Options a replay needs besides the recorder's own (" --level 3"); the run's end line
    /// lists them.
    void AddReplayArguments(std::string_view arguments) { replayArguments_ += arguments; }
    const std::string& ReplayArguments() const { return replayArguments_; }

    /// Writes "# text" among the events.
    void Comment(std::string_view text);
    /// Ends the header if it has not ended, flushes and closes the file. False, with the reason
    /// in `error`, when any write failed.
    bool Close(std::string* error);
    /// Why a write failed ("cannot write pointer script PATH: reason"); empty while none did.
    const std::string& WriteError() const { return writeError_; }

private:
    void Emit(PointerScriptEvent::Kind kind, double time, Vector2 at);
    void Write(std::string_view text);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string header_;
    std::string held_;  // event lines before the header ended
    bool headerEnded_ = false;
    std::string writeError_;
    std::string replayArguments_;
    std::vector<PointerScriptEvent> frame_;
    bool pressed_ = false;  // a press is held after the events written so far
    Vector2 last_{-1, -1};  // the last position written
};

}  // namespace engine
