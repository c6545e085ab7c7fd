// PhysicsWorld: the rigid-body world on Bullet (btDiscreteDynamicsWorld), an engine module
// (Engine::Module<PhysicsWorld>()); creating it installs the engine's physics hook. Step runs
// from that hook after FixedUpdate: static and kinematic colliders take their objects' poses, the
// world steps, dynamic bodies write theirs back, the soft-body solvers step
// (Engine::Module<SoftBodyWorld>().Step), then contact callbacks are delivered to
// every component of both objects (collision Enter/Stay/Exit, trigger Enter/Stay/Exit).
// Named layers (0 "Default", 8 "PlayerBody", ...) and a collision matrix decide who meets whom.
// Bullet's allocations go through the engine's counting hooks (no allocation per step in steady
// state).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Engine;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point, normal;
    float distance = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const Vector3& Gravity() const;
    void SetGravity(const Vector3& g);

    void Step(float fixedDelta);

    // Layers: 32 named layers; a pair that does not collide neither collides nor triggers.
    static int LayerIndex(std::string_view name);  // -1 if unknown
    static const char* LayerName(int index);       // "" if unnamed
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    /// First hit along the ray within maxDistance on the layers in mask (triggers ignored).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit& hit, uint32_t layerMask = 0xffffffffu) const;

    struct Impl;
    Impl& Internals() { return *impl_; }  // for engine/physics .cpp files only

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
