// TriggerListener: relays the trigger contacts (begin and end) of the collider on its object to the
// first IColliderTriggerListener found (at Start) on `listener` or its children.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/app/Element.h"
#include "game/props/IColliderTriggerListener.h"

namespace game {

class TriggerListener : public Element {
public:
    /// The object whose handler receives the contacts; without one, contacts are ignored.
    engine::Ref<engine::SceneObject> listener;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// The handler found at Start, or null.
    IColliderTriggerListener* TriggerListenerTarget() const;

private:
    /// The handler to call, or null after logging that there is none.
    IColliderTriggerListener* Target();

    IColliderTriggerListener* _triggerListener = nullptr;  // valid while _listenerComponent
    engine::Ref<engine::Component> _listenerComponent;
};

}  // namespace game
