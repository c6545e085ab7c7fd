// Shared physics types: force modes, contact points and the collision record passed to the
// contact callbacks.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;

/// How a force is applied: Force (mass-scaled, per second), Acceleration (per second, ignores
/// mass), Impulse (mass-scaled, at once), VelocityChange (at once, ignores mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct ContactPoint {
    Vector3 point;         // world position
    Vector3 normal;        // from the other collider towards this one
    float separation = 0;  // negative when penetrating
};

/// One collision as seen from one of its two objects: the other collider and its body.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidbody = nullptr;  // the other collider's body, or null when static
    Vector3 relativeVelocity{0, 0, 0};
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
};

}  // namespace engine
