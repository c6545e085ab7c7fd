/*
 * Counts hits on a target and answers each with a short scale punch on its face, if it has one.
 */
#include "game/props/ShotTarget.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"

namespace game {

engine::Vector3 ShotTarget::AimPoint() const {
    return Owner().Position();
}

void ShotTarget::Hit() {
    ++_hits;
    engine::SceneObject* face = _face.Get();
    if (!face) return;
    engine::TweenEngine& tweens = GetEngine().Tweens();
    // A hit during a punch ends it and restores the scale, so quick hits do not add up.
    tweens.Kill(face);
    face->SetLocalScale({1, 1, 1});
    tweens.Scale(face, engine::Vector3(1.15f, 1.15f, 1.6f), 0.08f)
        .SetEase(engine::Ease::OutQuad)
        .SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace game
