// IColliderTriggerListener: receives the trigger contacts that a TriggerListener relays from a
// child collider. `sender` is the relay's own collider.
#pragma once

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class IColliderTriggerListener {
public:
    virtual ~IColliderTriggerListener() = default;
    /// `other` began to overlap `sender`.
    virtual void OnHitEnter(engine::Collider& other, engine::Collider& sender) = 0;
    /// `other` stopped overlapping `sender`.
    virtual void OnHitExit(engine::Collider& other, engine::Collider& sender) = 0;
};

}  // namespace game
