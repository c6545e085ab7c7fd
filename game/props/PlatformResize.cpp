/*
 * Runs an endless shrink-and-grow pulse on the object's scale. Awake records the full scale that
 * StartPulse builds its sequence from, so it has to run before the pulse starts, either straight
 * from Start or after the delay.
 */
#include "game/props/PlatformResize.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/RoutineExtention.h"

namespace game {

void PlatformResize::Awake() {
    _originScale = Owner().LocalScale();
}

void PlatformResize::Start() {
    if (_delay <= 0) {
        StartPulse();
        return;
    }
    StartRoutine(
        RoutineExtention::Then(engine::WaitForSecondsRealtime{_delay}, [this] { StartPulse(); }));
}

void PlatformResize::StartPulse() {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    engine::SceneObject* o = &Owner();
    // Y is left alone: a scale of {2, 1, 4} shrinks to {1, 1, 2}.
    const engine::Vector3 small{_originScale.x * SHRINK_FACTOR, _originScale.y,
                                _originScale.z * SHRINK_FACTOR};
    // Ends any earlier sequence first, so that two never drive the same scale.
    _sequence.Kill();
    _sequence = tweens.CreateSequence();
    _sequence.Append(tweens.Scale(o, small, RESIZE_SECONDS).SetEase(engine::Ease::InOutQuad))
        .Append(tweens.Scale(o, _originScale, RESIZE_SECONDS).SetEase(engine::Ease::InOutQuad))
        .AppendInterval(REST_SECONDS)
        .SetLoops(-1)
        .SetTarget(o);
}

void PlatformResize::OnDestroy() {
    GetEngine().Tweens().Kill(&Owner());
    _sequence.Kill();
}

}  // namespace game
