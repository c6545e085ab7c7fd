#include "game/props/Fire.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/RoutineExtention.h"
#include "game/app/UpdatableObjectManager.h"

namespace game {

void Fire::Start() {
    _originScale = Owner().LocalScale();
    PlayAnimation();
}

void Fire::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayerBody(other)) Get(other);
}

void Fire::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && IsPlayerBody(*collision.collider)) Get(*collision.collider);
}

// Nothing is hidden: the flame only waits for its effect.
void Fire::PlayAnimation() {
    App().Manager().UpdatableObject().Add(this);
    StartRoutine(RoutineExtention::Then(engine::WaitForSeconds{0.05f}, [this] {
        _distance = PlayerDistance();
        if (_distance < THRESOLD_SHOWING_DISTANCE) Show();
    }));
}

void Fire::OnUpdate(float /*deltaTime*/) {
    _distance = PlayerDistance();
    if (_distance < THRESOLD_SHOWING_DISTANCE && !_isShow) Show();
    if (_isShow && _distance < -THREAOLD_HIDING_DISTANCE) StopAnimation();
}

void Fire::Show() {
    if (_effectFire) _effectFire->Play(true);
    _isShow = true;
}

void Fire::StopAnimation() {
    GetEngine().Tweens().Kill(&Owner());
    App().Manager().UpdatableObject().Remove(this);
    if (_effectFire) _effectFire->Stop(true);
    Owner().SetActive(false);
}

void Fire::Get(engine::Collider& other) {
    PickupItem::Get(other);
    LightHaptic();
}

}  // namespace game
