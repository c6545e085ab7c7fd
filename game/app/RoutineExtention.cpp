/*
 * Builds coroutines that chain routines and callbacks in sequence, skipping callbacks that are
 * empty.
 */
#include "game/app/RoutineExtention.h"

#include <utility>

namespace game {

engine::Routine RoutineExtention::Then(engine::Routine predecessor, engine::Routine successor) {
    co_await std::move(predecessor);
    co_await std::move(successor);
}

engine::Routine RoutineExtention::Then(std::function<void()> action, engine::Routine successor) {
    if (action) action();
    co_await std::move(successor);
}

engine::Routine RoutineExtention::Repeat(std::function<void()> predecessor, float interval,
                                         int count, std::function<void(int)> successor) {
    if (predecessor) predecessor();
    // With count 3 and interval 0.5, successor gets 1, 2 and 3 after about 0.5, 1.0 and 1.5
    // seconds; a count of 0 or less waits for nothing.
    for (int i = 1; i <= count; ++i) {
        co_await engine::WaitForSeconds{interval};
        if (successor) successor(i);
    }
}

}  // namespace game
