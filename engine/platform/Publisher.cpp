/*
 * Turns each play notice into a log line and, with a trace set, one event told apart by its name
 * field; nothing is remembered between calls, so a finish is not matched to a start.
 */
#include "engine/platform/Publisher.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <string>

namespace engine {

void Publisher::GameStarted(int level) {
    Log("Publisher: GameStarted level {}", level);
    if (trace_) trace_->Emit("sdk", {{"name", "GameStarted"}, {"level", std::to_string(level)}});
}

void Publisher::GameFinished(bool success, float score, int level) {
    Log("Publisher: GameFinished success {} score {} level {}", success, score, level);
    // Only the level becomes text: true, 12.5 and 7 are passed as a bool, a float and "7".
    if (trace_)
        trace_->Emit("sdk", {{"name", "GameFinished"},
                             {"success", success},
                             {"score", score},
                             {"level", std::to_string(level)}});
}

}  // namespace engine
