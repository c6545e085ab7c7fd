/*
 * Looks the handler up once in Start and passes each contact on to it, together with the collider
 * on this object as the sender.
 */
#include "game/props/CollisionListener.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

void CollisionListener::Start() {
    _collisionListener = nullptr;
    _listenerComponent = nullptr;
    if (!listener) return;
    _collisionListener = listener->GetComponentInChildren<IColliderCollisionListener>();
    // The interface pointer alone cannot tell when its object is destroyed, so the component
    // behind it is watched as well. A handler that is not a component counts as missing.
    _listenerComponent = dynamic_cast<engine::Component*>(_collisionListener);
}

IColliderCollisionListener* CollisionListener::CollisionListenerTarget() const {
    return _listenerComponent ? _collisionListener : nullptr;
}

IColliderCollisionListener* CollisionListener::Target() {
    IColliderCollisionListener* target = CollisionListenerTarget();
    if (!target) engine::LogError("Not Implemented : IColliderCollisionListener");
    return target;
}

void CollisionListener::OnCollisionEnter(const engine::Collision& collision) {
    // No listener is a quiet, valid setup; a listener without a handler logs an error on each
    // contact.
    if (!listener) return;
    auto* sender = GetComponent<engine::Collider>();
    if (IColliderCollisionListener* target = Target(); target && sender)
        target->OnHitEnter(collision, *sender);
}

void CollisionListener::OnCollisionStay(const engine::Collision& collision) {
    if (!listener) return;
    auto* sender = GetComponent<engine::Collider>();
    if (IColliderCollisionListener* target = Target(); target && sender)
        target->OnHitStay(collision, *sender);
}

}  // namespace game
