/*
 * Ties Stop to WakeUp: the head position recorded at wake-up is the one Stop writes back later.
 */
#include "game/props/Weapon.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Weapon::WakeUp() {
    _rigidBody = GetComponent<engine::RigidBody>();
    if (_head) _headOriginPosition = _head->LocalPosition();
}

void Weapon::Stop() {
    if (_head) _head->SetLocalPosition(_headOriginPosition);
}

}  // namespace game
