// RoutineExtention: combinators that build deferred actions. Each returns a new routine and starts
// nothing; the caller starts it on a component of its choice, which owns it (the routine ends
// early when that component's object is deactivated or destroyed):
//
//     StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.4f}, [this] { Show(); }));
//
// Every parameter is taken by value: a coroutine keeps copies of its parameters in its frame,
// while references would dangle once the caller's temporaries are gone.
#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Routine.h"

namespace game {

/// The engine's timed and frame waits.
template <class W>
concept EngineWait =
    std::same_as<W, engine::WaitForSeconds> || std::same_as<W, engine::WaitForSecondsRealtime> ||
    std::same_as<W, engine::WaitForNextFrame> || std::same_as<W, engine::WaitForEndOfFrame>;

class RoutineExtention {
public:
    /// Waits for `wait`, then calls `action` (if set) and ends.
    template <EngineWait Wait>
    static engine::Routine Then(Wait wait, std::function<void()> action) {
        co_await wait;
        if (action) action();
    }

    /// Runs `predecessor` to its end, then `successor` to its end; the successor takes its first
    /// step in the frame in which the predecessor ends.
    static engine::Routine Then(engine::Routine predecessor, engine::Routine successor);

    /// Calls `action` (if set) at the first step, then runs `successor` to its end.
    static engine::Routine Then(std::function<void()> action, engine::Routine successor);

    /// Calls `predecessor` (if set); then `count` times waits `interval` seconds of game time and
    /// calls `successor` (if set) with the repetition number 1..count; ends right after the last.
    static engine::Routine Repeat(std::function<void()> predecessor, float interval, int count,
                                  std::function<void(int)> successor);
};

}  // namespace game
