// TimeScaleManager: bullet time, the slow motion of the whole game world. It tweens the engine's
// global time scale down and back up on unscaled time, so a ramp takes the same real seconds
// however slow the world runs. On every step of a ramp it writes the global time scale and the
// fixed time step; the fixed step follows the scale (0.02 s x scale, at least 0.002 s), so the
// physics and the soft body drawn from it move smoothly in slow motion instead of in 0.02 s
// jumps of game time, and it is exactly 0.02 s again at scale 1.
//
// Each ramp is traced as ev "timescale" with "scale" twice: at its first step (with "to", its
// target) and at its end or where a new ramp cut it; a return to normal time is traced once.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/app/Element.h"
#include "game/app/Initializable.h"

namespace game {

class TimeScaleManager : public Element, public Initializable {
public:
    static constexpr float FIXED_TIME_STEP = 0.02f;       // s, at scale 1
    static constexpr float MIN_FIXED_TIME_STEP = 0.002f;  // s, the floor in deep slow motion
    /// A scale this close to 1 counts as normal time for StopBulletTime.
    static constexpr float NORMAL_TOLERANCE = 0.01f;

    /// The fixed time step for a global time scale: 0.02 x scale within [0.002, 0.02].
    static float FixedTimeStepFor(float timeScale);

    /// Normal time at once: scale 1, global time scale 1, fixed step 0.02 s; a running ramp ends.
    void Initialize() override;
    void Reset() override {}

    /// Ramps the scale to `timeScale` (0 or more) over `duration` real seconds, easing out.
    void StartBulletTime(float timeScale, float duration);
    /// Ramps back to 1 over `duration` real seconds, easing in; nothing when already within
    /// NORMAL_TOLERANCE of 1 (and no ramp is still taking the scale away from 1).
    void StopBulletTime(float duration);
    /// Down to `timeScale` over `durationForward` real seconds, then at once back to 1 over
    /// `durationBack` real seconds (ease out, then in, cubic). A big hit calls this.
    void TriggerAutoBulletTime(float timeScale, float durationForward, float durationBack);

    /// The scale last written (the editor-set value until a ramp or Initialize runs).
    float CurrentTimeScale() const { return _timeScale; }
    /// The editor's value, used until the first ramp; 0 or more.
    void SetTimeScale(float timeScale) { _timeScale = timeScale; }
    bool IsRamping() const { return _tweenTimeScale.IsActive(); }

    /// Back from the background the game runs at normal time: as Initialize.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    /// Ends the running ramp (tracing where it stopped) and starts one to `target`.
    engine::Tween& Ramp(float target, float duration, engine::Ease ease);
    /// Writes the global time scale and the fixed step from _timeScale; traces a ramp's start.
    void Apply();
    /// Traces the scale at the end of a ramp that changed it.
    void EndRamp();

    float _timeScale = 1;
    float _target = 1;  // where the running ramp goes
    engine::Tween _tweenTimeScale;
    bool _rampStarted = false;  // the running ramp has changed the scale and traced so
};

}  // namespace game
