// Clock: a flow of time for part of the scene. Its effective scale (`timeScale`) combines its own
// local scale with the last computed scale of its parent global clock (by multiplication or
// addition); a paused clock reads 0. Clocks reach the scene's TimeScaleControl for its three
// registries; UpdateTimeScale recomputes every registered clock and applies the result to every
// group. Abstract: the scene holds GlobalClocks and LocalClocks.
//
// Start-up: Start resolves the parent (computing its scale at once), then a routine computes this
// clock's scale 6 times, 0.02 s of game time apart, the first 0.02 s after start.
#pragma once

#include <string>

#include "engine/tween/Tween.h"
#include "game/app/Element.h"
#include "game/timescale/ClockBlend.h"
#include "game/timescale/TimeScaleRegistry.h"

namespace game {

class GlobalClock;
class LocalClock;
class TimeScaleControl;
class TimeScaleGroup;

class Clock : public Element {
public:
    /// The effective scale; 0 until first computed.
    float timeScale = 0;

    float LocalTimeScale() const { return _localTimeScale; }
    /// Sets the local scale only; ChangeTimeScale also applies it.
    void SetLocalTimeScale(float scale) { _localTimeScale = scale; }
    bool Paused() const { return _paused; }
    /// Pauses or resumes, then runs UpdateTimeScale.
    void SetPaused(bool paused);
    /// The global clock this one follows; empty for none.
    const std::string& ParentKey() const { return _parentKey; }
    void SetParentKey(std::string key) { _parentKey = std::move(key); }
    ClockBlend ParentBlend() const { return _parentBlend; }
    void SetParentBlend(ClockBlend blend) { _parentBlend = blend; }
    /// The resolved parent (set at Start), or nullptr.
    GlobalClock* Parent() const { return _parent.Get(); }

    /// paused: 0; no parent: localTimeScale; else parent's timeScale × or + localTimeScale.
    virtual void ComputeTimeScale();
    /// Kills the running scale tween; then sets the local scale at once and runs UpdateTimeScale,
    /// or (isLerping) tweens it there over `duration` seconds (OutQuad), running UpdateTimeScale
    /// on every step.
    virtual void ChangeTimeScale(float scale, bool isLerping, float duration);
    /// Computes every registered global clock, then every local clock, then applies the scales to
    /// every registered group.
    virtual void UpdateTimeScale();

    // Live views of the control's registries.
    const TimeScaleRegistry<GlobalClock>& GlobalClocks() const;
    const TimeScaleRegistry<LocalClock>& LocalClocks() const;
    const TimeScaleRegistry<TimeScaleGroup>& TimeScaleGroups() const;

    /// Throws std::logic_error "Missing parent clock: '<key>'." or "Global clock parent cannot be
    /// itself.".
    void Start() override;

protected:
    Clock() = default;

private:
    TimeScaleControl& Control() const;

    float _localTimeScale = 1;
    bool _paused = false;
    std::string _parentKey;
    engine::Ref<GlobalClock> _parent;
    ClockBlend _parentBlend = ClockBlend::Multiplicative;
    engine::Tween _timeScaleTweener;
    mutable engine::Ref<TimeScaleControl> _control;  // the scene's control, found on first use
};

}  // namespace game
