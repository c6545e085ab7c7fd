// SoftBodyWorld::Impl: the particle collision world (engine-internal, Bullet types). One slot per
// SoftBodyCollider added; a removed collider's slot serves the next one added, so the list is as
// long as the most colliders alive at once (a level built for every play adds its colliders again
// each time). A contact's colliderIndex names the slot and its generation: a stale index reads
// as gone (null collider) rather than as the collider that took its slot since.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/SoftBodyWorld.h"

namespace engine {

class Engine;
class ForceZone;
class Mesh;
class SoftBodyCollider;
class SoftBodySolver;

/// The Bullet side of one collider slot; freed when its SoftBodyCollider is removed.
struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVertices;  // scaled to the object's lossy scale
    std::vector<int> meshIndices;
};

/// One collider as the particles see it: the shape parameters in world units and its pose.
struct ColliderSlot {
    SoftBodyCollider* component = nullptr;  // null once removed
    LifeWatch watch;                        // guards component against deletion
    std::unique_ptr<ColliderBody> body;     // null while the shape could not be built
    ColliderShape shape = ColliderShape::Box;
    bool inWorld = false;
    // Pose and shape, refreshed each step.
    Vector3 position{0, 0, 0};  // world centre of the shape
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box; sphere/capsule use radius, halfHeight
    float radius = 0.5f, halfHeight = 0;    // capsule: half the segment between cap centres
    float thickness = 0;
    // What the shape was built from, to notice changes.
    uint32_t poseVersion = ~0u;
    Vector3 builtScale{0, 0, 0}, builtSize{0, 0, 0};
    const Mesh* builtMesh = nullptr;
    uint64_t builtMeshVersion = 0;

    uint32_t generation = 0;  // how many colliders held the slot before this one

    SoftBodyCollider* Live() const { return watch.Alive() ? component : nullptr; }
};

struct SoftBodyWorld::Impl {
    /// Only the broadphase of this world is used (no narrow phase meets its objects), so its
    /// manifold and algorithm pools hold one each: Bullet's default of 4096 each costs some
    /// megabytes cleared at start-up.
    static btDefaultCollisionConstructionInfo BroadphaseOnly() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
        return info;
    }

    explicit Impl(Engine& e);
    ~Impl();

    /// Brings every slot's Bullet object in line with its collider (shape changes, poses).
    void Sync();
    /// A contact's colliderIndex for slot `slot`: the slot in the low SLOT_BITS bits, its
    /// generation above them.
    int ContactIndex(int slot) const;
    /// The live collider a contact's colliderIndex names; null when it is out of range, stale
    /// (its slot has served another collider since) or its collider is gone.
    SoftBodyCollider* ColliderOf(int colliderIndex) const;
    static constexpr int SLOT_BITS = 20;
    /// Appends the indices of enabled slots whose AABB overlaps [lo, hi]; no allocation once
    /// `out` has grown to the scene's collider count.
    void Query(const Vector3& lo, const Vector3& hi, std::vector<int>& out);

    Engine& engine;
    btDefaultCollisionConfiguration configuration{BroadphaseOnly()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btAlignedObjectArray<const btDbvtNode*> queryStack;

    std::vector<ColliderSlot> slots;
    std::vector<SoftBodySolver*> solvers;
    std::vector<ForceZone*> zones;

private:
    void Rebuild(ColliderSlot& slot, Collider& collider, const Vector3& scale);
};

}  // namespace engine
