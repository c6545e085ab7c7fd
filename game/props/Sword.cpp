#include "game/props/Sword.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/TrailRenderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/level/Player.h"

namespace game {

void Sword::WakeUp() {
    Weapon::WakeUp();
    App().Manager().Player().SetWeapon(this);
    _originTrail = _trail;
}

void Sword::OnHitEnter(const engine::Collision& other, engine::Collider& sender) {
    if (!other.collider || other.collider->Owner().Name() != "Rock") return;
    if (sender.Owner().Name() != "BladeDefault" || !_isAttack) return;
    // A swing's cut of the rock would start here; nothing in the game swings the sword.
}

}  // namespace game
