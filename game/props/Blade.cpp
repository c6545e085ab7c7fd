/*
 * Collects the blade on contact: the base pickup handling runs first, then the feedback, and
 * leaving the level comes last.
 */
#include "game/props/Blade.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace game {

void Blade::Awake() {
    _animator = Owner().GetComponentInChildren<engine::Animator>(true);
}

void Blade::Get(engine::Collider& other) {
    PickupItem::Get(other);
    ShowSparkle(Owner().Position() + engine::Vector3(0, 1.5f, 0), 5);
    LightHaptic();
    RemoveFromLevel();
}

}  // namespace game
