// PhysicsWorld and its Impl. Index:
//   layer names, the pair filter, the reserved solver
//   Impl: registration (Add/Remove), the step (SyncPoses, stepSimulation, WriteBack, soft bodies,
//         contacts); the structure is built in PhysicsWorldBuild.cpp, contacts are found and
//         delivered in PhysicsWorldContacts.cpp
//   PhysicsWorld: the public operations, raycast
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/SoftBodyWorld.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// The twelve initialisers fill slots 0 to 11, some of them with empty strings; slots 12 to 31 are
// null. Lookups therefore have to cope with both forms of an unnamed layer.
constexpr const char* kLayerNames[32] = {
    "Default", "TransparentFX", "Ignore Raycast", "",     "Water",  "UI", "",
    "",        "PlayerBody",    "Road",           "Prop", "Trigger"};

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both directions must agree: each object's group bit has to be in the other's mask.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a->getUserPointer() || !b->getUserPointer()) return true;  // not one of ours
    const BodyState* bodyA = OwnerBody(a);
    const BodyState* bodyB = OwnerBody(b);
    // Objects owned by the same body are dropped, so the parts of one body do not meet each other.
    if (bodyA && bodyA == bodyB) return false;
    // Tested before the static rule below, because a trigger should also notice kinematic bodies:
    // a static trigger against a kinematic body passes here but would be refused there. With no
    // body on either side the pair is dropped.
    if (IsTriggerObject(a) || IsTriggerObject(b)) return bodyA || bodyB;
    // At least one side must be dynamic, since two objects that cannot be pushed have nothing to
    // solve.
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

namespace {

// Reserves `n` elements of `array` and writes them once, so that their pages are the process's
// from the start: a step that needs more rows than any step before it takes no fresh page, and
// the resident set does not creep up with each new high of contacts.
template <class Array>
void ReserveWritten(Array& array, int n) {
    // The size is raised to n only so that memset may cover the memory, then put back to 0, which
    // keeps the capacity. n must be positive, because array[0] is addressed.
    array.reserve(n);
    array.resizeNoInitialize(n);
    std::memset(static_cast<void*>(&array[0]), 0, sizeof(array[0]) * static_cast<size_t>(n));
    array.resizeNoInitialize(0);
}

// The same for a std::vector.
template <class T>
void ReserveWritten(std::vector<T>& list, int n) {
    // resize value-initialises n elements, which writes their memory; clear then drops them but
    // keeps the capacity.
    list.resize(static_cast<size_t>(n));
    list.clear();
}

}  // namespace

ReservedSolver::ReservedSolver() {
    // Starting sizes, not limits: the Bullet arrays still grow beyond them. Friction gets two rows
    // per contact, so 1024 contacts reserve 2048 friction rows.
    constexpr int kBodies = 512, kContacts = 1024, kJointRows = 256;
    ReserveWritten(m_tmpSolverBodyPool, kBodies);
    ReserveWritten(m_tmpSolverContactConstraintPool, kContacts);
    ReserveWritten(m_tmpSolverContactFrictionConstraintPool, 2 * kContacts);
    ReserveWritten(m_tmpSolverContactRollingFrictionConstraintPool, kContacts / 4);
    ReserveWritten(m_tmpSolverNonContactConstraintPool, kJointRows);
    ReserveWritten(m_orderTmpConstraintPool, kContacts);
    ReserveWritten(m_orderFrictionConstraintPool, 2 * kContacts);
    ReserveWritten(m_orderNonContactConstraintPool, kJointRows);
    ReserveWritten(m_tmpConstraintSizesPool, kJointRows);
}

// ---- Impl: registration -------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    // All bits set: every layer meets every other until SetLayersCollide clears a pair.
    matrix.fill(0xffffffffu);
    world.setGravity(ToBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects are updated one by one when they move; active bodies every step.
    world.setForceUpdateAllAabbs(false);
    ReserveWritten(previous, 256);
    ReserveWritten(current, 256);
    ReserveWritten(events, 256);
}

// Constraints leave first because they refer to the rigid bodies, and all objects leave the world
// before their owners are freed. A component may already be gone by now, so its state_ is written
// only while its watch says it is alive.
PhysicsWorld::Impl::~Impl() {
    for (auto& js : joints) {
        if (js->constraint) world.removeConstraint(js->constraint.get());
        if (js->watch.Alive()) js->joint->state_ = nullptr;
    }
    for (auto& cs : colliders) {
        if (cs->objectInWorld) world.removeRigidBody(cs->object.get());
        if (cs->watch.Alive()) cs->collider->state_ = nullptr;
    }
    for (auto& bs : bodies) {
        if (bs->inWorld) world.removeRigidBody(bs->rb.get());
        if (bs->watch.Alive()) bs->body->state_ = nullptr;
    }
}

void PhysicsWorld::Impl::AddCollider(Collider* c) {
    // A collider that was only disabled still has its state, with the shape built earlier, so
    // enabling it again just flags it for the next sync.
    if (ColliderState* kept = c->state_) {
        kept->enabled = true;
        structureDirty = true;
        return;
    }
    std::unique_ptr<ColliderState> cs;
    if (spareColliders.empty()) {
        cs = std::make_unique<ColliderState>();
    } else {
        cs = std::move(spareColliders.back());
        spareColliders.pop_back();
    }
    cs->collider = c;
    cs->watch = LifeWatch(c);
    c->state_ = cs.get();
    // States are held by pointer, so the raw pointers in c->state_ and in the bodies' lists stay
    // valid when this vector grows or is erased from.
    colliders.push_back(std::move(cs));
    structureDirty = true;
}

// Takes the collider out of the simulation but keeps its state and shape for a later AddCollider;
// ForgetCollider is the one that drops them.
void PhysicsWorld::Impl::RemoveCollider(Collider* c) {
    ColliderState* cs = c->state_;
    if (!cs || !cs->enabled) return;
    cs->enabled = false;
    RemoveStandalone(*cs);
    // Touching pairs hold plain Collider pointers, so those naming this one go now.
    ForgetPairsOf(c);
    // The body's shape still holds this collider's: out of the world until it is rebuilt
    // without it (every step and query syncs the structure first).
    if (BodyState* body = cs->attached ? cs->body : nullptr) {
        RemoveFromWorld(*body);
        std::erase(body->colliders, cs);
        body->dirty = true;
    }
    // With the assignment cleared, AssignCollider sees a difference when the collider is enabled
    // again under the same body, and attaches it anew.
    cs->body = nullptr;
    cs->attached = false;
    cs->skipped = false;
    structureDirty = true;
}

void PhysicsWorld::Impl::ForgetCollider(Collider* c) {
    ColliderState* cs = c->state_;
    if (!cs) return;
    // RemoveCollider finds the state through c->state_, so that link is cut only afterwards. For a
    // collider that is already disabled it returns at once.
    RemoveCollider(c);
    c->state_ = nullptr;
    auto it = std::find_if(colliders.begin(), colliders.end(),
                           [cs](const auto& p) { return p.get() == cs; });
    if (it == colliders.end()) return;
    // Out of the world already (RemoveCollider); its Bullet objects go, the state is kept.
    *cs = ColliderState{};
    // The move leaves a null slot in the list, which the erase then closes.
    spareColliders.push_back(std::move(*it));
    colliders.erase(it);
}

void PhysicsWorld::Impl::AddBody(RigidBody* b) {
    if (b->state_) return;
    std::unique_ptr<BodyState> bs;
    if (spareBodies.empty()) {
        bs = std::make_unique<BodyState>();
    } else {
        bs = std::move(spareBodies.back());
        spareBodies.pop_back();
    }
    bs->body = b;
    bs->watch = LifeWatch(b);
    // Mass 1 and the empty shape only let the object exist; RebuildBody sets the real shape and
    // mass before the body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bs->empty);
    bs->rb = std::make_unique<btRigidBody>(info);
    bs->rb->setUserPointer(bs.get());
    // The user pointer is untyped, so this index records whether it leads to a BodyState or a
    // ColliderState.
    bs->rb->setUserIndex2(static_cast<int>(ObjectKind::Body));
    bs->rb->setSleepingThresholds(0.1f, 0.1f);
    bs->rb->setWorldTransform(ObjectPose(b->Owner()));
    bs->rb->setInterpolationWorldTransform(bs->rb->getWorldTransform());
    b->state_ = bs.get();
    bodies.push_back(std::move(bs));
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(RigidBody* b) {
    BodyState* bs = b->state_;
    if (!bs) return;
    // Joints go first: their constraints refer to the rigid body that is destroyed below.
    DropJointsOf(*bs);
    RemoveFromWorld(*bs);
    // Goes through all colliders and not just the body's own list, because triggers and skipped
    // mesh colliders also name the body in cs->body without being in that list.
    for (auto& cs : colliders) {
        if (cs->body != bs) continue;
        // Detach now: the colliders become static (or join another body) at the next sync.
        RemoveStandalone(*cs);
        cs->body = nullptr;
        cs->attached = false;
    }
    // The body's own colliders lose their contacts with it: nothing refers to the state after.
    b->state_ = nullptr;
    auto it =
        std::find_if(bodies.begin(), bodies.end(), [bs](const auto& p) { return p.get() == bs; });
    if (it == bodies.end()) return;
    // Cleared for the next body; its list of colliders keeps its room.
    bs->body = nullptr;
    bs->watch.Reset();
    bs->rb.reset();
    bs->compound.reset();
    bs->colliders.clear();
    // AddBody does not set this itself, so a reused state must already be dirty for the next sync
    // to build it.
    bs->dirty = true;
    bs->inWorld = false;
    bs->poseVersion = 0;
    bs->layer = -1;
    bs->velocityBefore = Vector3(0, 0, 0);
    spareBodies.push_back(std::move(*it));
    bodies.erase(it);
    structureDirty = true;
}

// Only makes the record. The constraint is built by RebuildJoint during a sync, after the bodies
// have been rebuilt, so a joint may be enabled before its bodies are in the world.
void PhysicsWorld::Impl::AddJoint(Joint* j) {
    if (j->state_) return;
    auto js = std::make_unique<JointState>();
    js->joint = j;
    js->watch = LifeWatch(j);
    j->state_ = js.get();
    joints.push_back(std::move(js));
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveJoint(Joint* j) {
    JointState* js = j->state_;
    if (!js) return;
    // The state owns the constraint, so it must leave the world before the erase below frees it.
    if (js->constraint) world.removeConstraint(js->constraint.get());
    j->state_ = nullptr;
    std::erase_if(joints, [js](const auto& p) { return p.get() == js; });
}

void PhysicsWorld::Impl::ForgetPairsOf(const Collider* c) {
    std::erase_if(previous, [c](const TouchingPair& p) { return p.a == c || p.b == c; });
}

uint32_t PhysicsWorld::Impl::LayerMask(int layer) const {
    return matrix[ClampLayer(layer)];
}

// ---- Impl: the step -----------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncPoses() {
    for (auto& p : colliders) {
        ColliderState& cs = *p;
        // Attached colliders have no object of their own in the world; their scale is checked in
        // the body loop below.
        if (!cs.objectInWorld) continue;
        const SceneObject& o = cs.collider->Owner();
        if (o.LossyScale() != cs.builtScale || cs.layer != ClampLayer(o.Layer())) {
            // Only a new scale asks for a new shape. A layer change alone keeps the shape, and the
            // object is added again with other filter bits.
            cs.shapeDirty = cs.shapeDirty || o.LossyScale() != cs.builtScale;
            structureDirty = true;
            continue;
        }
        if (cs.posed && o.PoseVersion() == cs.poseVersion) continue;
        btRigidBody& obj = *cs.object;
        if (!cs.moving) {
            // A static collider that moves becomes kinematic, so it carries touching bodies.
            cs.moving = true;
            // Bullet decides in addRigidBody whether an object joins its list of non-static
            // bodies, so the flag cannot simply be switched in place: the object leaves, changes
            // and comes back.
            world.removeRigidBody(&obj);
            obj.setCollisionFlags((obj.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
            obj.forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&obj, static_cast<int>(1u << cs.layer),
                               static_cast<int>(LayerMask(cs.layer)));
        }
        btTransform pose = ObjectPose(o);
        // The shape is centred on its own origin, so the collider's Center, taken to world space,
        // replaces the owner's position here.
        pose.setOrigin(ToBt(o.TransformPoint(cs.collider->Center())));
        obj.setWorldTransform(pose);
        world.updateSingleAabb(&obj);
        cs.poseVersion = o.PoseVersion();
        cs.posed = true;
    }
    for (auto& p : bodies) {
        BodyState& bs = *p;
        const SceneObject& o = bs.body->Owner();
        for (ColliderState* cs : bs.colliders) {
            if (cs->collider->Owner().LossyScale() == cs->builtScale) continue;
            cs->shapeDirty = true;
            structureDirty = true;
        }
        if (bs.layer != ClampLayer(o.Layer())) {
            bs.dirty = true;
            structureDirty = true;
        }
        // Read before the step, as the solver changes the velocity while it resolves contacts.
        bs.velocityBefore = ToVector3(bs.rb->getLinearVelocity());
        // WriteBack stores the version its own writes produce, so a difference here means that
        // something else moved the object.
        if (!bs.inWorld || o.PoseVersion() == bs.poseVersion) continue;
        btRigidBody& rb = *bs.rb;
        rb.setWorldTransform(ObjectPose(o));
        // A kinematic body keeps its old interpolation transform, because Bullet derives its
        // velocity from the difference to the new pose: 0.1 units in a step of 0.02 s gives 5
        // units per second.
        if (!bs.body->IsKinematic()) {
            // Teleported by the game: keep the velocity, drop the interpolation history.
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            rb.activate(true);
        }
        bs.poseVersion = o.PoseVersion();
    }
    // Scale or layer changes rebuild objects; the rebuilt ones take their poses there.
    SyncStructure();
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& p : bodies) {
        BodyState& bs = *p;
        // A sleeping body has not moved, so its object is left alone and its pose version does not
        // change.
        if (!bs.inWorld || bs.body->IsKinematic() || !bs.rb->isActive()) continue;
        SceneObject& o = bs.body->Owner();
        const btTransform& t = bs.rb->getWorldTransform();
        o.SetPosition(ToVector3(t.getOrigin()));
        o.SetRotation(ToQuaternion(t.getRotation()));
        // Taken after both setters, otherwise the next SyncPoses would treat this write as a
        // teleport and wake the body.
        bs.poseVersion = o.PoseVersion();
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    SyncStructure();
    SyncPoses();
    // With 0 as the maximum of substeps Bullet advances once by exactly dt, without splitting or
    // accumulating time. When dt is 0 nothing is simulated, yet poses are still synced and
    // contacts collected.
    if (dt > 0) world.stepSimulation(dt, 0);
    WriteBack();
    if (!softBodies) softBodies = &engine.Module<SoftBodyWorld>();
    softBodies->Step(dt);
    // Contacts come last, so callbacks see the poses already written back.
    CollectContacts();
    DeliverContacts();
}

// ---- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) {
    // Must precede the Impl, whose Bullet members allocate while they are constructed: a block
    // taken through one allocator must not be freed through another.
    InstallBulletAllocator();
    impl_ = std::make_unique<Impl>(engine);
    engine.SetPhysicsHook([this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() = default;

const Vector3& PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));  // bodies without gravity keep theirs (flagged)
    // A sleeping body would otherwise stay where it rests and ignore the new gravity.
    for (auto& bs : impl_->bodies)
        if (bs->inWorld) bs->rb->activate(true);
}

void PhysicsWorld::Step(float fixedDelta) {
    impl_->Step(fixedDelta);
}

int PhysicsWorld::LayerIndex(std::string_view name) {
    // Without this test an empty name would match the first unnamed slot, 3.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (kLayerNames[i] && name == kLayerNames[i]) return i;
    return -1;
}

const char* PhysicsWorld::LayerName(int index) {
    return ValidLayer(index) && kLayerNames[index] ? kLayerNames[index] : "";
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b))
        throw std::invalid_argument(
            fmt::format("SetLayersCollide: layers must be 0..31 ({}, {})", a, b));
    // Both halves are written so the matrix stays symmetric: for layers 8 and 9 that is bit 9 of
    // row 8 and bit 8 of row 9. LayersCollide can then read a single row.
    auto& m = impl_->matrix;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    // Bullet copied group and mask when each object was added, so a changed matrix takes effect
    // only once the next SyncStructure adds the objects again.
    impl_->refilterAll = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b))
        throw std::invalid_argument(
            fmt::format("LayersCollide: layers must be 0..31 ({}, {})", a, b));
    return (impl_->matrix[a] >> b) & 1u;
}

namespace {

// The closest solid hit on the given layers, remembering which compound child was hit.
struct ClosestSolidRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestSolidRay(const btVector3& from, const btVector3& to, uint32_t layers)
        : ClosestRayResultCallback(from, to), layers_(layers) {}
    // An object's group is the single bit of its layer, so it can be tested directly against the
    // wanted layers. Triggers have no contact response and are passed over.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers_) != 0 &&
               o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a primitive inside a compound, Bullet puts the child's index here. It is overwritten
        // with each reported hit, just as the base class overwrites its own, so both describe the
        // same hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;
    uint32_t layers_;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask) const {
    const float length = glm::length(direction);
    // Written as a negated comparison so that NaN is refused too.
    if (!(length > 0) || !std::isfinite(length))
        throw std::invalid_argument("Raycast: direction must be a non-zero finite vector");
    if (!(maxDistance > 0)) return false;
    // Picks up colliders enabled or changed since the last step. Poses are read by SyncPoses
    // during Step, so an object that merely moved since then is tested where it last stood.
    impl_->SyncStructure();
    const Vector3 dir = direction / length;
    // Bullet needs an end point, so an infinite distance is cut to a million units.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    ClosestSolidRay ray(from, to, layerMask);
    impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    Collider* c = impl_->ResolveCollider(ray.m_collisionObject, ray.child);
    if (!c) return false;
    hit.collider = c;
    hit.point = ToVector3(ray.m_hitPointWorld);
    hit.normal = ToVector3(ray.m_hitNormalWorld.normalized());
    // The fraction runs along from..to, whose length is reach: 0.25 of a reach of 100 is a
    // distance of 25.
    hit.distance = ray.m_closestHitFraction * reach;
    return true;
}

}  // namespace engine
