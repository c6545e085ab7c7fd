// RigidbodyFreeze: holds a rigid body still while its time scale is (near) zero. A scale of 0
// would divide the body's mass by zero; instead the body's mass, velocities and kinematic flag are
// remembered and the body turns kinematic (it keeps its pose and takes no velocity), and Restore
// gives it back exactly that state when time flows again. One freeze per body; caller-owned.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class RigidBody;
}

namespace game {

class RigidbodyFreeze {
public:
    /// Scales below this freeze the body (0, and negative scales, included).
    static constexpr float kMinimumScale = 1e-3f;

    bool Frozen() const { return _frozen; }
    /// Remembers the body's state and makes it kinematic; nothing when already frozen.
    void Freeze(engine::RigidBody& body);
    /// Gives the body its remembered state back; nothing when not frozen.
    void Restore(engine::RigidBody& body);

private:
    bool _frozen = false;
    bool _kinematic = false;
    float _mass = 1;                      // kg
    engine::Vector3 _velocity{0};         // m/s
    engine::Vector3 _angularVelocity{0};  // rad/s
};

}  // namespace game
