/*
 * Runs the shared pickup step first and the removal last, so the score sprite is placed while the
 * coin still stands.
 */
#include "game/props/Coin.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace game {

void Coin::Awake() {
    _animator = GetComponent<engine::Animator>();
}

void Coin::Get(engine::Collider& other) {
    PickupItem::Get(other);
    LightHaptic();
    ShowScore(Owner().Position() + engine::Vector3(0, 1.3f, 0), 2, 0.1f, 3, 0.4f);
    RemoveFromLevel();
}

}  // namespace game
