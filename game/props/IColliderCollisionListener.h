// IColliderCollisionListener: receives the collision contacts that a CollisionListener relays
// from a child collider. `sender` is the relay's own collider.
#pragma once

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class IColliderCollisionListener {
public:
    virtual ~IColliderCollisionListener() = default;
    /// A collision with `sender` began.
    virtual void OnHitEnter(const engine::Collision& other, engine::Collider& sender) = 0;
    /// A collision with `sender` continues (each physics step).
    virtual void OnHitStay(const engine::Collision& other, engine::Collider& sender) = 0;
};

}  // namespace game
