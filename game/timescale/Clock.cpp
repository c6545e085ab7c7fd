/*
 * Computes a clock's effective time scale and spreads changes through the scene. Pausing and scale
 * changes, immediate or tweened, end in UpdateTimeScale, which walks the registries of the shared
 * TimeScaleControl. Start links the parent by key, so the key has to be set and the parent
 * registered by then.
 */
#include "game/timescale/Clock.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/RoutineExtention.h"
#include "game/timescale/TimeScaleControl.h"

namespace game {
namespace {

constexpr float kComputeInterval = 0.02f;  // game seconds between the start-up computations
constexpr int kComputeCount = 6;

}  // namespace

void Clock::SetPaused(bool paused) {
    _paused = paused;
    UpdateTimeScale();
}

void Clock::ComputeTimeScale() {
    if (_paused) {
        timeScale = 0;
    } else if (GlobalClock* parent = _parent.Get()) {
        // With parent 0.5 and local 0.5, Additive gives 1.0 and Multiplicative gives 0.25. The
        // parent's stored value is read, not recomputed.
        timeScale = _parentBlend == ClockBlend::Additive ? parent->timeScale + _localTimeScale
                                                         : parent->timeScale * _localTimeScale;
    } else {
        timeScale = _localTimeScale;
    }
}

void Clock::ChangeTimeScale(float scale, bool isLerping, float duration) {
    // A tween left running would keep overwriting the local scale set below.
    _timeScaleTweener.Kill();
    if (!isLerping) {
        _localTimeScale = scale;
        UpdateTimeScale();
        return;
    }
    _timeScaleTweener = GetEngine()
                            .Tweens()
                            .To([this] { return _localTimeScale; },
                                [this](float v) {
                                    _localTimeScale = v;
                                    UpdateTimeScale();
                                },
                                scale, duration)
                            .SetEase(engine::Ease::OutQuad)
                            .SetTarget(this);
}

void Clock::UpdateTimeScale() {
    const TimeScaleControl& control = Control();
    // The order matters: local clocks read the stored scale of their global parent, and groups are
    // applied once both kinds of clock are up to date.
    control.GlobalClocks().ForEach([](GlobalClock& c) { c.ComputeTimeScale(); });
    control.LocalClocks().ForEach([](LocalClock& c) { c.ComputeTimeScale(); });
    control.TimeScaleGroups().ForEach([](TimeScaleGroup& g) { g.ApplyTimeScale(); });
}

const TimeScaleRegistry<GlobalClock>& Clock::GlobalClocks() const {
    return Control().GlobalClocks();
}

const TimeScaleRegistry<LocalClock>& Clock::LocalClocks() const {
    return Control().LocalClocks();
}

const TimeScaleRegistry<TimeScaleGroup>& Clock::TimeScaleGroups() const {
    return Control().TimeScaleGroups();
}

void Clock::Start() {
    if (!_parentKey.empty()) {
        GlobalClock* parent = GlobalClocks().Find(_parentKey);
        if (!parent) throw std::logic_error(fmt::format("Missing parent clock: '{}'.", _parentKey));
        if (parent == this) throw std::logic_error("Global clock parent cannot be itself.");
        _parent = parent;
        // The parent's scale is 0 until first computed, so without this a multiplicative child
        // could start out at 0.
        parent->ComputeTimeScale();
    }
    StartRoutine(RoutineExtention::Repeat(nullptr, kComputeInterval, kComputeCount,
                                          [this](int) { ComputeTimeScale(); }));
}

TimeScaleControl& Clock::Control() const {
    // Looked up again whenever the cached reference is empty.
    if (!_control) _control = TimeScaleControl::Instance(GetScene());
    return *_control;
}

}  // namespace game
