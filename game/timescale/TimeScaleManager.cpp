/*
 * Drives the engine's global time scale and fixed step through one tween at a time, which writes
 * _timeScale and calls Apply on each step. _rampStarted pairs the trace events: Apply sets it at
 * the first real change, and EndRamp reports the end only if it is set. A ramp that is cut short
 * must therefore go through EndRamp before _timeScale or the flag is reset.
 */
#include "game/timescale/TimeScaleManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/tween/TweenEngine.h"

namespace game {
namespace {

// Keeps four decimals, so 0.123456 is traced as 0.1235. Working in double avoids the extra digits
// of a widened float.
double Rounded(float scale) {
    return std::round(static_cast<double>(scale) * 10000.0) / 10000.0;
}

}  // namespace

// Scale 0.5 gives 0.01 s; scale 0.05 would give 0.001 s and is raised to 0.002 s. Scales above 1
// do not lengthen the step.
float TimeScaleManager::FixedTimeStepFor(float timeScale) {
    if (timeScale >= 1) return FIXED_TIME_STEP;
    return std::max(MIN_FIXED_TIME_STEP, FIXED_TIME_STEP * timeScale);
}

void TimeScaleManager::Initialize() {
    if (_tweenTimeScale.IsActive()) EndRamp();
    _tweenTimeScale.Kill();
    _rampStarted = false;
    engine::Time& time = GetEngine().GetTime();
    // Must be taken before the writes below, which would make both comparisons false.
    const bool changed = time.TimeScale() != 1 || _timeScale != 1;
    _timeScale = 1;
    time.SetTimeScale(1);
    time.SetFixedDeltaTime(FIXED_TIME_STEP);
    if (changed) GetEngine().GetTrace().Emit("timescale", {{"scale", 1.0}});
}

void TimeScaleManager::StartBulletTime(float timeScale, float duration) {
    Ramp(timeScale, duration, engine::Ease::OutQuad);
}

void TimeScaleManager::StopBulletTime(float duration) {
    // Near 1 there is nothing to undo, unless a ramp is still taking the world away from it.
    const bool leaving = IsRamping() && std::abs(_target - 1) > NORMAL_TOLERANCE;
    // At 0.995 with no ramp this returns, but at 0.995 in the first steps of a ramp to 0.2 it goes
    // on and turns the ramp around.
    if (std::abs(_timeScale - 1) <= NORMAL_TOLERANCE && !leaving) return;
    Ramp(1, duration, engine::Ease::InQuad);
}

void TimeScaleManager::TriggerAutoBulletTime(float timeScale, float durationForward,
                                             float durationBack) {
    // Replaces the ramp's own end: it traces the end, then the way back starts at once.
    Ramp(timeScale, durationForward, engine::Ease::OutCubic).OnComplete([this, durationBack] {
        EndRamp();
        Ramp(1, durationBack, engine::Ease::InCubic);
    });
}

engine::Tween& TimeScaleManager::Ramp(float target, float duration, engine::Ease ease) {
    // Written as a negation so that NaN is rejected along with negative targets.
    if (!(target >= 0))
        throw std::invalid_argument("TimeScaleManager: time scale must be 0 or more");
    if (_tweenTimeScale.IsActive()) EndRamp();
    _tweenTimeScale.Kill();
    _rampStarted = false;
    _target = target;
    // The getter starts the ramp from the current scale, so a cut ramp continues without a jump.
    // Unscaled update matters because a ramp to 0 would otherwise slow its own clock.
    _tweenTimeScale = GetEngine()
                          .Tweens()
                          .To([this] { return _timeScale; },
                              [this](float v) {
                                  _timeScale = v;
                                  Apply();
                              },
                              target, duration)
                          .SetEase(ease)
                          .SetUpdate(true)
                          .SetTarget(this)
                          .OnComplete([this] { EndRamp(); });
    return _tweenTimeScale;
}

void TimeScaleManager::Apply() {
    engine::Time& time = GetEngine().GetTime();
    const float scale = std::max(0.0f, _timeScale);
    // Compared before SetTimeScale, since afterwards the two would match. A ramp that never
    // changes the scale leaves no trace.
    if (!_rampStarted && scale != time.TimeScale()) {
        _rampStarted = true;
        GetEngine().GetTrace().Emit("timescale",
                                    {{"scale", Rounded(scale)}, {"to", Rounded(_target)}});
    }
    time.SetTimeScale(scale);
    time.SetFixedDeltaTime(FixedTimeStepFor(scale));
}

void TimeScaleManager::EndRamp() {
    if (!_rampStarted) return;
    _rampStarted = false;
    GetEngine().GetTrace().Emit("timescale", {{"scale", Rounded(_timeScale)}});
}

void TimeScaleManager::OnApplicationPause(bool paused) {
    if (!paused) Initialize();
}

void TimeScaleManager::OnDestroy() {
    // The tween's callbacks capture this, so it must not outlive the manager.
    _tweenTimeScale.Kill();
}

}  // namespace game
