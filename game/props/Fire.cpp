/*
 * Trigger and collision contacts go through the same body check into Get, which runs the common
 * pickup before the haptic pulse. PlayAnimation starts the watch, Show lights the effect, and
 * StopAnimation ends both.
 */
#include "game/props/Fire.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/UpdatableObjectManager.h"

namespace game {

void Fire::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayerBody(other)) Get(other);
}

void Fire::OnCollisionEnter(const engine::Collision& collision) {
    // The null test must come first, since the collider is dereferenced right after it.
    if (collision.collider && IsPlayerBody(*collision.collider)) Get(*collision.collider);
}

// Nothing is hidden: the flame only waits for its effect.
void Fire::PlayAnimation() {
    BeginWatching();
}

void Fire::Show() {
    if (_effectFire) _effectFire->Play(true);
}

void Fire::StopAnimation() {
    // Tweens on the owner go first, so none keeps driving an object that is switched off.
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
