// Waterfall: water that pours from a top pivot down to a bottom pivot, opened and closed by tweens
// of the two pivots' scales, with a drop effect along the water and a hit effect where it lands.
//
// The water hangs under `_pivotTop`, inside `_pivotBottom`, along the pivots' local +Z (the pour
// direction): scaling the top pivot from 0 to 1 lets the water run down from the top; scaling
// the bottom pivot's Z to 0 lets its last part fall to the bottom.
//
// At start the waterfall is closed (top pivot at scale 0 and inactive, both effects stopped). With
// `_loop` an endless sequence opens it at `_startDelay`, waits `_duration`, closes it and starts
// over (game time). Without it, it opens `_startDelay` seconds of real time after start, or in the
// same frame when `_startDelay` <= 0. Optionally the whole waterfall swings about its local Y
// (`_isRotation`, by ±`_rangeRotationY` degrees) and slides along its local X (`_isMove`, by
// `_rangeMoveX` metres and back). Its three sequences are killed when it is destroyed.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/app/Element.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Waterfall : public Element {
public:
    static constexpr float OPEN_SECONDS = 0.3f;   // the top pivot grows to 1 (InQuad)
    static constexpr float CLOSE_SECONDS = 0.2f;  // the bottom pivot's Z shrinks to 0 (InQuad)
    static constexpr float ROTATION_STEP_SECONDS = 0.4f;  // per ±range swing (linear)
    static constexpr float ROTATION_TIME_SCALE = 0.3f;
    static constexpr float MOVE_SECONDS = 2.0f;  // one way (linear yoyo)
    static constexpr float MOVE_TIME_SCALE = 1.0f;

    /// The editor's fields, set by the level builder before the first frame.
    struct Settings {
        float startDelay = 0;  // seconds: real time without loop, game time within the loop
        bool loop = false;
        float duration = 2;  // seconds open per loop
        bool isRotation = false;
        float rangeRotationY = 20;  // degrees
        bool isMove = false;
        float rangeMoveX = 1;  // metres
    };

    void SetPivots(engine::SceneObject* top, engine::SceneObject* bottom);
    void SetEffects(engine::ParticleSystem* drop, engine::ParticleSystem* hit);
    void SetSettings(const Settings& settings) { _settings = settings; }
    engine::SceneObject* PivotTop() const { return _pivotTop.Get(); }
    engine::SceneObject* PivotBottom() const { return _pivotBottom.Get(); }
    engine::ParticleSystem* EffectDrop() const { return _effectDrop.Get(); }
    engine::ParticleSystem* EffectHit() const { return _effectHit.Get(); }

    /// Top pivot 0, bottom 1, top active; drop effect stops, hit effect plays; the top pivot
    /// grows to 1 in 0.3 s (InQuad), then the drop effect plays.
    void Open();
    /// Hit effect stops; the bottom pivot shrinks to (1, 1, 0) in 0.2 s (InQuad), then the drop
    /// effect stops and the top pivot is deactivated.
    void Close();

    void Start() override;
    void OnDestroy() override;

private:
    void StartRotation();
    void StartMove();
    /// Kills the open or close tweens still running on the pivots, so they never overlap.
    void KillPivotTweens();

    engine::Ref<engine::SceneObject> _pivotTop, _pivotBottom;
    engine::Ref<engine::ParticleSystem> _effectDrop, _effectHit;
    Settings _settings;
    engine::Sequence _waterdropSequence, _rotationSequence, _moveSequence;
};

}  // namespace game
