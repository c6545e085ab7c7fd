// PhysicsWorld::Impl: the Bullet side of the rigid world, for engine/physics .cpp files only.
//
// Index: the per-component states (ColliderState, BodyState, JointState), the contact records,
// then Impl itself. Components register on enable and unregister on disable; Bullet objects are
// built lazily by SyncStructure (at the next step or query), so the order in which a body and its
// colliders are enabled does not matter. Building allocates; steady steps, resizing a box, sphere
// or capsule collider, and switching a built collider off and on again do not.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Engine;
class Joint;
class Mesh;
class RigidBody;
class SoftBodyWorld;
struct BodyState;

/// userIndex2 of every collision object we add: which state its userPointer is.
enum class ObjectKind : int { Collider = 1, Body = 2 };

/// Bullet state of one collider; owned by the Impl from the collider's first enable until it is
/// destroyed. A disabled collider keeps its shape and object (out of the world), so switching it
/// on again re-adds them without building anything.
struct ColliderState {
    Collider* collider = nullptr;
    LifeWatch watch;
    bool enabled = true;                                    // registered: takes part in the world
    std::unique_ptr<btCollisionShape> shape;                // null: nothing to collide with
    std::unique_ptr<btTriangleIndexVertexArray> triangles;  // mesh colliders: views of `mesh`
    std::shared_ptr<Mesh> mesh;                             // keeps the triangle arrays alive
    BodyState* body = nullptr;  // the body it belongs to (on its object or a parent), or null
    bool attached = false;      // part of the body's shape (else standalone, or skipped)
    bool skipped = false;       // a mesh on a dynamic body: not simulated (logged once)
    std::unique_ptr<btRigidBody> object;  // standalone: static, moved kinematically, or trigger
    bool objectInWorld = false;           // `object` is in the world
    Vector3 builtScale{0, 0, 0};          // lossy scale the shape was built with
    uint32_t poseVersion = 0;
    bool posed = false;         // poseVersion is valid
    bool moving = false;        // a standalone object that moved once: kinematic from then on
    int layer = -1;             // filter layer the object was added with
    bool builtTrigger = false;  // trigger flag the object was added with
    bool shapeDirty = true;
};

/// Bullet state of one enabled RigidBody; owned by the Impl.
struct BodyState {
    RigidBody* body = nullptr;
    LifeWatch watch;
    std::unique_ptr<btRigidBody> rb;  // kept across rebuilds, so joints stay valid
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;                     // while the body has no collider
    std::vector<ColliderState*> colliders;  // attached colliders, in compound child order
    bool dirty = true;                      // shape, mass or flags to rebuild
    bool inWorld = false;
    uint32_t poseVersion = 0;  // the object's pose version after our last write
    int layer = -1;
    Vector3 velocityBefore{0, 0, 0};  // linear velocity at the start of the step (m/s)
};

/// Bullet state of one enabled Joint; owned by the Impl.
struct JointState {
    Joint* joint = nullptr;
    LifeWatch watch;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;  // the joint's own body
    BodyState* b = nullptr;  // the connected body, null for the world
    bool dirty = true;
};

// Helpers shared by the physics .cpp files.
inline bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

inline int ClampLayer(int layer) {
    return ValidLayer(layer) ? layer : 0;
}

// Bullet's damping scales velocity by (1 - d)^dt; a drag coefficient k decays it by e^(-k dt).
inline float DampingFromDrag(float drag) {
    return 1.0f - std::exp(-std::max(drag, 0.0f));
}

inline btTransform ObjectPose(const SceneObject& o) {
    return btTransform(ToBt(o.Rotation()), ToBt(o.Position()));
}

inline bool IsTriggerObject(const btCollisionObject* o) {
    return !o->hasContactResponse();
}

inline const BodyState* OwnerBody(const btCollisionObject* o) {
    if (o->getUserIndex2() == static_cast<int>(ObjectKind::Body))
        return static_cast<const BodyState*>(o->getUserPointer());
    return static_cast<const ColliderState*>(o->getUserPointer())->body;
}

/// Two colliders touching this step, ordered by address, with contacts seen from `a`.
struct TouchingPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    std::array<ContactPoint, 4> contacts{};  // normals point from b towards a
    int contactCount = 0;
};

enum class ContactPhase { Enter, Stay, Exit };

/// One pair's callback for this step, delivered after the step to both sides.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    TouchingPair pair;
    LifeWatch watchA, watchB;
};

/// Rejects pairs the game does not want: layers that do not meet, a body against its own
/// triggers, static against static, and solid pairs with no dynamic body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// The sequential impulse solver with its work arrays reserved up front: Bullet resizes them to
/// exactly the contact count of the step, so each new high of contacts would allocate.
struct ReservedSolver : btSequentialImpulseConstraintSolver {
    ReservedSolver();
};

struct PhysicsWorld::Impl {
    explicit Impl(Engine& engine);
    ~Impl();

    /// Enable: registers the collider, or switches its kept state back on.
    void AddCollider(Collider* c);
    /// Disable: takes the collider out of the world (its pairs end without an Exit) and keeps
    /// its state for the next enable.
    void RemoveCollider(Collider* c);
    /// Destroy: frees the collider's state.
    void ForgetCollider(Collider* c);
    void AddBody(RigidBody* b);
    void RemoveBody(RigidBody* b);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    /// Something changed the set of bodies / colliders / joints or their shapes.
    void MarkStructureDirty() { structureDirty = true; }

    /// Builds or rebuilds the Bullet objects that changed since the last call.
    void SyncStructure();
    void Step(float dt);
    /// The collider a contact or ray hit on `object` (child `index` of a compound) belongs to.
    Collider* ResolveCollider(const btCollisionObject* object, int index) const;
    uint32_t LayerMask(int layer) const;

    Engine& engine;
    SoftBodyWorld* softBodies = nullptr;  // the engine's module, found at the first step
    Vector3 gravity{0, -9.81f, 0};
    std::array<uint32_t, 32> matrix{};  // bit b of row a: layers a and b collide

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ReservedSolver solver;
    PairFilter filter;
    // The states outlive the world (declared before it), which reads its objects when freed.
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<JointState>> joints;
    // States of removed colliders and bodies, cleared and kept for the next ones: pooled objects
    // and levels that are built again reuse them instead of going to the heap.
    std::vector<std::unique_ptr<ColliderState>> spareColliders;
    std::vector<std::unique_ptr<BodyState>> spareBodies;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    bool structureDirty = false;
    bool refilterAll = false;  // the collision matrix changed

    // Contacts: reused every step.
    std::vector<TouchingPair> previous, current;
    std::vector<ContactEvent> events;

private:
    void AssignCollider(ColliderState& cs);
    void BuildShape(ColliderState& cs);
    bool ResizeShape(ColliderState& cs);
    void AddStandalone(ColliderState& cs);
    void RemoveStandalone(ColliderState& cs);
    void RebuildBody(BodyState& bs);
    void RemoveFromWorld(BodyState& bs);
    void ApplyMass(BodyState& bs);
    void RebuildJoint(JointState& js);
    void DropJointsOf(BodyState& bs);
    void ForgetPairsOf(const Collider* c);
    void SyncPoses();
    void WriteBack();
    void CollectContacts();
    void CollectSoftBodyContacts();
    void DeliverContacts();
};

}  // namespace engine
