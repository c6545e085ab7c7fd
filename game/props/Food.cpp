/*
 * Awake finds the renderer and animator that the other methods switch together, and each use
 * tolerates their absence. PlayAnimation puts the item in its hidden state and starts the watch,
 * Show reverses that state, and StopAnimation hides it again and leaves the update list.
 */
#include "game/props/Food.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/UpdatableObjectManager.h"

namespace game {

void Food::Awake() {
    _renderer = Owner().GetComponentInChildren<engine::MeshRenderer>(true);
    _animator = Owner().GetComponentInChildren<engine::Animator>(true);
}

void Food::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayerBody(other)) Get(other);
}

void Food::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && IsPlayerBody(*collision.collider)) Get(*collision.collider);
}

void Food::PlayAnimation() {
    if (_renderer) _renderer->SetEnabled(false);
    // Speed 0 holds the animation still while nothing can be seen; Show sets it running again.
    if (_animator) _animator->speed = 0;
    Owner().SetLocalScale({0, 0, 0});
    BeginWatching();
}

void Food::Show() {
    if (_renderer) _renderer->SetEnabled(true);
    if (_animator) _animator->speed = 1;
    if (_effectBlink) _effectBlink->Play(true);
    // Grows from the zero scale set in PlayAnimation; OutBack overshoots the full size before
    // settling, which makes the pop.
    GetEngine().Tweens().Scale(&Owner(), _originScale, 0.4f).SetEase(engine::Ease::OutBack);
}

void Food::StopAnimation() {
    // The 0.4 s pop-in may still be running and would go on scaling an item that is switched off.
    GetEngine().Tweens().Kill(&Owner());
    App().Manager().UpdatableObject().Remove(this);
    if (_renderer) _renderer->SetEnabled(false);
    if (_animator) _animator->speed = 0;
    if (_effectBlink) _effectBlink->Stop(true);
    Owner().SetActive(false);
}

void Food::Get(engine::Collider& other) {
    PickupItem::Get(other);
    ShowSparkle(Owner().Position() + engine::Vector3(0, -0.3f, 0), 1.2f);
    LightHaptic();
}

}  // namespace game
