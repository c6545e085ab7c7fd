// SoftBodyWorld: the engine module that holds every enabled soft-body solver and soft-body
// collider, and the particle collision world: its own Bullet collision world (broadphase and
// triangle BVHs) built from the SoftBodyColliders' collider shapes, kept in step with their
// objects' poses. PhysicsWorld::Step calls Step after the rigid bodies have moved.
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace engine {

class Engine;
class SoftBodyCollider;
class SoftBodySolver;

class SoftBodyWorld {
public:
    explicit SoftBodyWorld(Engine& engine);
    ~SoftBodyWorld();
    SoftBodyWorld(const SoftBodyWorld&) = delete;
    SoftBodyWorld& operator=(const SoftBodyWorld&) = delete;

    void Step(float dt);

    /// The enabled solvers, in the order they step.
    std::span<SoftBodySolver* const> Solvers() const;

    void Add(SoftBodySolver* solver);
    void Remove(SoftBodySolver* solver);
    void Add(SoftBodyCollider* collider);
    void Remove(SoftBodyCollider* collider);
    /// Collider slots held: the most colliders that were added and not yet removed at once (a
    /// removed collider's slot serves the next one added).
    int ColliderSlots() const;

    struct Impl;
    Impl& Internals() { return *impl_; }  // for engine/physics/softbody .cpp files only

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
