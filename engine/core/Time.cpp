/*
 * Turns real frame durations into game time: BeginFrame adds the capped, scaled delta to an
 * accumulator, and BeginFixedStep pays it out one fixed step per call until less than a step is
 * left.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Time::SetTimeScale(float scale) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0)) throw std::invalid_argument("time scale must be 0 or more");
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0)) throw std::invalid_argument("fixed delta time must be positive");
    fixedDeltaTime_ = seconds;
}

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    // Capped before scaling: with the default cap of 1/3 s, a 2 s stall at scale 2 advances game
    // time by about 0.67 s.
    const double scaled = std::min(realDelta, static_cast<double>(maximumDeltaTime_)) * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    accumulator_ += scaled;
}

bool Time::BeginFixedStep() {
    // A small tolerance keeps 0.02 s steps from drifting a frame late through rounding.
    if (accumulator_ + 1e-9 < fixedDeltaTime_) {
        inFixedStep_ = false;
        return false;
    }
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
