/*
 * Looks up a trigger handler once, at Start, and forwards enter and exit contacts to it with this
 * object's own collider as the sender. A handler added to the listener later is not found.
 */
#include "game/props/TriggerListener.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerListener::Start() {
    _triggerListener = nullptr;
    _listenerComponent = nullptr;
    if (!listener) return;
    _triggerListener = listener->GetComponentInChildren<IColliderTriggerListener>();
    // Tracks the handler's lifetime, which the plain interface pointer cannot do. A handler that
    // is not a Component leaves this null and counts as missing.
    _listenerComponent = dynamic_cast<engine::Component*>(_triggerListener);
}

IColliderTriggerListener* TriggerListener::TriggerListenerTarget() const {
    return _listenerComponent ? _triggerListener : nullptr;
}

IColliderTriggerListener* TriggerListener::Target() {
    IColliderTriggerListener* target = TriggerListenerTarget();
    if (!target) engine::LogError("Not Implemented : IColliderTriggerListener");
    return target;
}

void TriggerListener::OnTriggerEnter(engine::Collider& other) {
    // No listener means silence, while a listener without a handler logs an error at every
    // contact.
    if (!listener) return;
    auto* sender = GetComponent<engine::Collider>();
    if (IColliderTriggerListener* target = Target(); target && sender)
        target->OnHitEnter(other, *sender);
}

void TriggerListener::OnTriggerExit(engine::Collider& other) {
    if (!listener) return;
    auto* sender = GetComponent<engine::Collider>();
    if (IColliderTriggerListener* target = Target(); target && sender)
        target->OnHitExit(other, *sender);
}

}  // namespace game
