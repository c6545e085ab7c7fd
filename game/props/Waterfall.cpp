/*
 * Animates water by scaling two pivots and switching two particle systems around those tweens.
 * Start puts the parts in the closed state, then a looping sequence, a delayed routine or a direct
 * call leads to Open. Open and Close both clear the pivots' running tweens before adding their
 * own, so a new call takes over from an unfinished one. The swing and the slide move the owner
 * object and run apart from that cycle.
 */
#include "game/props/Waterfall.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/RoutineExtention.h"

namespace game {

using engine::Ease;

void Waterfall::SetPivots(engine::SceneObject* top, engine::SceneObject* bottom) {
    _pivotTop = top;
    _pivotBottom = bottom;
}

void Waterfall::SetEffects(engine::ParticleSystem* drop, engine::ParticleSystem* hit) {
    _effectDrop = drop;
    _effectHit = hit;
}

void Waterfall::Start() {
    if (engine::SceneObject* top = _pivotTop.Get()) {
        top->SetLocalScale({0, 0, 0});
        top->SetActive(false);
    }
    if (engine::ParticleSystem* drop = _effectDrop.Get()) drop->Stop(true);
    if (engine::ParticleSystem* hit = _effectHit.Get()) hit->Stop(true);

    if (_settings.loop) {
        _waterdropSequence = GetEngine().Tweens().CreateSequence();
        // A round lasts startDelay + duration, as the tweens started by the callbacks add nothing
        // to it. With a delay of 1 and a duration of 2, the water opens at 1 s, closes at 3 s and
        // opens again at 4 s.
        _waterdropSequence.AppendInterval(_settings.startDelay)
            .AppendCallback([this] { Open(); })
            .AppendInterval(_settings.duration)
            .AppendCallback([this] { Close(); })
            .SetLoops(-1)
            .SetTarget(this);
    } else if (_settings.startDelay <= 0) {
        Open();
    } else {
        StartRoutine(RoutineExtention::Then(engine::WaitForSecondsRealtime{_settings.startDelay},
                                            [this] { Open(); }));
    }
    if (_settings.isRotation) StartRotation();
    if (_settings.isMove) StartMove();
}

void Waterfall::KillPivotTweens() {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    if (engine::SceneObject* top = _pivotTop.Get()) tweens.Kill(top);
    if (engine::SceneObject* bottom = _pivotBottom.Get()) tweens.Kill(bottom);
}

void Waterfall::Open() {
    engine::SceneObject* top = _pivotTop.Get();
    engine::SceneObject* bottom = _pivotBottom.Get();
    if (!top || !bottom) return;
    KillPivotTweens();
    // Close leaves the bottom pivot's Z at 0 and a finished Open leaves the top pivot at 1.
    // Without this reset the water would stay flat or appear at full length.
    top->SetLocalScale({0, 0, 0});
    bottom->SetLocalScale({1, 1, 1});
    top->SetActive(true);
    if (engine::ParticleSystem* drop = _effectDrop.Get()) drop->Stop(true);
    if (engine::ParticleSystem* hit = _effectHit.Get()) hit->Play(true);
    GetEngine()
        .Tweens()
        .Scale(top, 1.0f, OPEN_SECONDS)
        .SetEase(Ease::InQuad)
        .OnComplete([this] {  // a pointer fits std::function's own storage: no allocation
            if (engine::ParticleSystem* drop = _effectDrop.Get()) drop->Play(true);
        });
}

void Waterfall::Close() {
    engine::SceneObject* top = _pivotTop.Get();
    engine::SceneObject* bottom = _pivotBottom.Get();
    if (!top || !bottom) return;
    KillPivotTweens();
    if (engine::ParticleSystem* hit = _effectHit.Get()) hit->Stop(true);
    GetEngine()
        .Tweens()
        .Scale(bottom, engine::Vector3{1, 1, 0}, CLOSE_SECONDS)
        .SetEase(Ease::InQuad)
        .OnComplete([this] {  // the tween dies with its pivot, a child of this waterfall
            if (engine::ParticleSystem* drop = _effectDrop.Get()) drop->Stop(true);
            if (engine::SceneObject* top = _pivotTop.Get()) top->SetActive(false);
        });
}

void Waterfall::StartRotation() {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    engine::SceneObject* o = &Owner();
    const float r = _settings.rangeRotationY;
    auto swing = [&](float degrees, float seconds) {
        return tweens.LocalRotate(o, engine::Vector3{0, degrees, 0}, seconds)
            .SetRelative()
            .SetEase(Ease::Linear);
    };
    _rotationSequence = tweens.CreateSequence();
    // The relative turns sum to zero, so a round ends at the angle it began with: a range of 20
    // gives +20, -40, +20. The middle turn has twice the angle and twice the time, which keeps the
    // speed even. A round is 1.6 s of sequence time, about 5.3 s at time scale 0.3.
    _rotationSequence.Append(swing(r, ROTATION_STEP_SECONDS))
        .Append(swing(-2 * r, 2 * ROTATION_STEP_SECONDS))
        .Append(swing(r, ROTATION_STEP_SECONDS))
        .SetLoops(-1)
        .SetTimeScale(ROTATION_TIME_SCALE)
        .SetTarget(o);
}

void Waterfall::StartMove() {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    engine::SceneObject* o = &Owner();
    _moveSequence = tweens.CreateSequence();
    // Yoyo plays the relative move forward, then backward, so the slide returns instead of
    // drifting by rangeMoveX each round.
    _moveSequence
        .Append(tweens.LocalMoveX(o, _settings.rangeMoveX, MOVE_SECONDS)
                    .SetRelative()
                    .SetEase(Ease::Linear))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTimeScale(MOVE_TIME_SCALE)
        .SetTarget(o);
}

void Waterfall::OnDestroy() {
    // The callbacks of the loop and of the pivots' tweens capture a bare this pointer, so they
    // must not outlive the object.
    _waterdropSequence.Kill();
    _rotationSequence.Kill();
    _moveSequence.Kill();
    KillPivotTweens();
}

}  // namespace game
