// CollisionListener: relays the collision contacts of the collider on its object to the first
// IColliderCollisionListener found (at Start) on `listener` or its children.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"
#include "game/props/IColliderCollisionListener.h"

namespace game {

class CollisionListener : public Element {
public:
    /// The object whose handler receives the contacts; without one, contacts are ignored.
    engine::Ref<engine::SceneObject> listener;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    /// The handler found at Start, or null.
    IColliderCollisionListener* CollisionListenerTarget() const;

private:
    /// The handler to call, or null after logging that there is none.
    IColliderCollisionListener* Target();

    IColliderCollisionListener* _collisionListener = nullptr;  // valid while _listenerComponent
    engine::Ref<engine::Component> _listenerComponent;
};

}  // namespace game
