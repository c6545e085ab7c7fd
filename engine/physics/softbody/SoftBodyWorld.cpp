/*
 * Mirrors soft-body colliders into a Bullet collision world and drives the solvers against it.
 * Adding a collider only claims a slot; the Sync at the start of each step builds its shape when
 * something about it changed, places it, and takes it out of the world while it is not wanted.
 * Query then turns a box into candidate slot indices through the broadphase. ContactIndex and
 * ColliderOf turn a slot into a number that can be kept and later resolved. Slots are reused but
 * never erased, so a slot index stays valid while the list grows.
 */
#include "engine/physics/softbody/SoftBodyWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/physics/softbody/SoftBodyWorldImpl.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// Largest magnitude of the three axes: (-3, 1, 2) gives 3. A sphere cannot stretch per axis, so
// its radius takes this one factor.
float MaxAbs(const Vector3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Collects the slot indices of the broadphase leaves overlapping a box.
struct LeafCollector : btDbvt::ICollide {
    std::vector<int>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The user index is the slot number that Rebuild stored on the object. Results are
        // appended; `out` is not cleared first.
        out->push_back(object->getUserIndex());
    }
};

}  // namespace

SoftBodyWorld::Impl::Impl(Engine& e) : engine(e) {
    queryStack.reserve(128);
}

// Objects must leave the Bullet world before the slots that own them are destroyed, as the world
// holds only raw pointers.
SoftBodyWorld::Impl::~Impl() {
    for (auto& slot : slots)
        if (slot.inWorld) world.removeCollisionObject(&slot.body->object);
}

// Packs the slot number into the low SLOT_BITS bits and its generation above them: slot 3 in
// generation 2 gives (2 << SLOT_BITS) | 3. The modulo keeps the sign bit clear, so a valid index
// is never negative and -1 can mean no collider.
int SoftBodyWorld::Impl::ContactIndex(int slot) const {
    constexpr uint32_t generations = 1u << (31 - SLOT_BITS);
    return static_cast<int>((slots[slot].generation % generations) << SLOT_BITS) | slot;
}

SoftBodyCollider* SoftBodyWorld::Impl::ColliderOf(int colliderIndex) const {
    if (colliderIndex < 0) return nullptr;
    const int slot = colliderIndex & ((1 << SLOT_BITS) - 1);
    // The whole packed value is compared, not just the slot, so an index taken before the slot was
    // handed to another collider gives null instead of the new occupant.
    if (slot >= static_cast<int>(slots.size()) || ContactIndex(slot) != colliderIndex)
        return nullptr;
    return slots[slot].Live();
}

void SoftBodyWorld::Impl::Rebuild(ColliderSlot& slot, Collider& collider, const Vector3& scale) {
    // Bullet must not hold the object while its shape is destroyed and replaced. Sync adds it back
    // afterwards.
    if (slot.inWorld) world.removeCollisionObject(&slot.body->object);
    slot.inWorld = false;
    // The collision object is kept (a collider resized or scaled every frame by a tween rebuilds
    // every frame); only its shape and the mesh arrays are made again.
    std::unique_ptr<ColliderBody> body = std::move(slot.body);
    if (body) {
        // The shape goes first: a triangle mesh shape refers to meshArray, which in turn points
        // into the vertex and index vectors.
        body->shape.reset();
        body->meshArray.reset();
        body->meshVertices.clear();
        body->meshIndices.clear();
    } else {
        body = std::make_unique<ColliderBody>();
    }
    slot.shape = collider.Shape();
    slot.builtScale = scale;
    slot.builtMesh = nullptr;
    const Vector3 absScale = glm::abs(scale);
    switch (slot.shape) {
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider&>(collider);
            slot.builtSize = box.Size();
            slot.halfExtents = glm::abs(box.Size() * absScale) * 0.5f;
            body->shape = std::make_unique<btBoxShape>(ToBt(slot.halfExtents));
            break;
        }
        case ColliderShape::Sphere: {
            auto& sphere = static_cast<SphereCollider&>(collider);
            slot.builtSize = {sphere.Radius(), 0, 0};
            slot.radius = std::abs(sphere.Radius()) * MaxAbs(scale);
            slot.halfHeight = 0;
            body->shape = std::make_unique<btSphereShape>(slot.radius);
            break;
        }
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<CapsuleCollider&>(collider);
            slot.builtSize = {capsule.Radius(), capsule.Height(), 0};
            slot.radius = std::abs(capsule.Radius()) * std::max(absScale.x, absScale.z);
            // Bullet takes the distance between the cap centres, not the full height. Radius 0.5
            // and height 2 under scale (1, 2, 1) give a half height of 2 - 0.5 = 1.5, passed as 3.
            // A capsule shorter than its two caps clamps to 0 and becomes a sphere.
            slot.halfHeight = std::max(0.0f, capsule.Height() * absScale.y * 0.5f - slot.radius);
            body->shape = std::make_unique<btCapsuleShape>(slot.radius, 2 * slot.halfHeight);
            break;
        }
        case ColliderShape::Mesh: {
            auto& meshCollider = static_cast<MeshCollider&>(collider);
            const Mesh* mesh = meshCollider.GetMesh().get();
            slot.builtMesh = mesh;
            if (!mesh || mesh->indices.size() < 3) {
                LogWarning("SoftBodyWorld: mesh collider on '{}' has no triangles; ignored",
                           collider.Owner().Name());
                return;  // slot.body stays null
            }
            slot.builtMeshVersion = mesh->Version();
            const Vector3 c = collider.Center();
            body->meshVertices.reserve(mesh->positions.size());
            // Scale is baked in with its sign, so mirrored meshes stay mirrored. With centre x = 1
            // and scale 2, a vertex at x = 3 is stored as 4; the object's origin, 2 from the
            // owner, brings it back to 6.
            for (const Vector3& p : mesh->positions)
                body->meshVertices.push_back(ToBt((p - c) * scale));
            // Drops a trailing partial triangle: 8 indices keep 6.
            body->meshIndices.assign(mesh->indices.begin(),
                                     mesh->indices.end() - mesh->indices.size() % 3);
            // Bullet reads these arrays in place without copying, so they live in the body next to
            // the shape and must not be resized while it exists.
            body->meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(body->meshIndices.size() / 3), body->meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(body->meshVertices.size()),
                &body->meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
            body->shape = std::make_unique<btBvhTriangleMeshShape>(body->meshArray.get(), true);
            break;
        }
    }
    body->object.setCollisionShape(body->shape.get());
    // Works only for a slot that is an element of `slots`. An index is stored rather than a
    // pointer because the vector may reallocate.
    body->object.setUserIndex(static_cast<int>(&slot - slots.data()));
    slot.body = std::move(body);
    // Forces Sync to apply the pose again, even if the owner has not moved.
    slot.poseVersion = ~0u;
}

void SoftBodyWorld::Impl::Sync() {
    for (auto& slot : slots) {
        SoftBodyCollider* component = slot.Live();
        Collider* collider = component ? component->GetCollider() : nullptr;
        const bool wanted = component && component->IsActiveAndEnabled() && collider &&
                            collider->IsActiveAndEnabled() && !collider->IsTrigger();
        if (!wanted) {
            // The body is kept, so enabling the collider again with the same shape needs no
            // rebuild. Leaving the world also lets Add reuse the slot of a collider that has died.
            if (slot.inWorld) world.removeCollisionObject(&slot.body->object);
            slot.inWorld = false;
            continue;
        }
        SceneObject& owner = collider->Owner();
        const Vector3 scale = owner.LossyScale();
        // A missing body short-circuits the test, so the built values are compared only after a
        // successful build.
        bool changed = !slot.body || slot.shape != collider->Shape() || scale != slot.builtScale;
        if (!changed) {
            switch (slot.shape) {
                case ColliderShape::Box:
                    changed = static_cast<BoxCollider*>(collider)->Size() != slot.builtSize;
                    break;
                case ColliderShape::Sphere:
                    changed = static_cast<SphereCollider*>(collider)->Radius() != slot.builtSize.x;
                    break;
                case ColliderShape::Capsule: {
                    auto* c = static_cast<CapsuleCollider*>(collider);
                    changed = c->Radius() != slot.builtSize.x || c->Height() != slot.builtSize.y;
                    break;
                }
                case ColliderShape::Mesh: {
                    const Mesh* m = static_cast<MeshCollider*>(collider)->GetMesh().get();
                    // The pointer catches a swapped mesh, the version one edited in place.
                    changed = m != slot.builtMesh || (m && m->Version() != slot.builtMeshVersion);
                    break;
                }
            }
        }
        if (changed) Rebuild(slot, *collider, scale);
        // A mesh without triangles leaves no body, so there is nothing to place.
        if (!slot.body) continue;
        slot.thickness = component->thickness;
        if (!slot.inWorld) {
            world.addCollisionObject(&slot.body->object);
            slot.inWorld = true;
            slot.poseVersion = ~0u;
        }
        if (owner.PoseVersion() != slot.poseVersion) {
            slot.poseVersion = owner.PoseVersion();
            slot.rotation = owner.Rotation();
            slot.position = owner.TransformPoint(collider->Center());
            // Meshes are baked relative to the centre, so the object sits at the same place.
            const Quaternion& q = slot.rotation;
            // Only rotation and position go here; scale is already part of the shape.
            btTransform t(btQuaternion(q.x, q.y, q.z, q.w), ToBt(slot.position));
            slot.body->object.setWorldTransform(t);
            // The broadphase keeps the old box until told otherwise, and Query would miss the
            // collider at its new place.
            world.updateSingleAabb(&slot.body->object);
        }
    }
}

// Finds candidates by bounding box only, so callers still need an exact test. The traversal stack
// is shared between calls to avoid allocating, so two queries must not run at once.
void SoftBodyWorld::Impl::Query(const Vector3& lo, const Vector3& hi, std::vector<int>& out) {
    LeafCollector collector;
    collector.out = &out;
    const auto volume = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    // Bullet's broadphase keeps recently moved and settled objects in two separate trees; both
    // must be searched.
    for (auto& set : broadphase.m_sets)
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, queryStack, collector);
}

SoftBodyWorld::SoftBodyWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
SoftBodyWorld::~SoftBodyWorld() = default;

void SoftBodyWorld::Step(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    // Runs once, before any solver, so they all collide with the same collider poses in this step.
    impl_->Sync();
    // Solvers may unregister from a collision callback: walk by index over a stable count.
    for (size_t i = 0; i < impl_->solvers.size(); ++i)
        impl_->solvers[i]->Step(dt);
}

std::span<SoftBodySolver* const> SoftBodyWorld::Solvers() const {
    return impl_->solvers;
}

void SoftBodyWorld::Add(SoftBodySolver* solver) {
    auto& s = impl_->solvers;
    // Null and repeated solvers are ignored, so none steps twice.
    if (solver && std::find(s.begin(), s.end(), solver) == s.end()) s.push_back(solver);
}

void SoftBodyWorld::Remove(SoftBodySolver* solver) {
    auto& s = impl_->solvers;
    s.erase(std::remove(s.begin(), s.end(), solver), s.end());
}

void SoftBodyWorld::Add(SoftBodyCollider* collider) {
    if (!collider) return;
    ColliderSlot* free = nullptr;
    for (auto& slot : impl_->slots) {
        // The scan continues past a free slot, since the same collider may already sit in a later
        // one.
        if (slot.Live() == collider) return;
        if (!free && !slot.Live() && !slot.inWorld) free = &slot;
    }
    // Bullet objects live in their own blocks, so growing the slot list moves none of them.
    if (free) {
        // Read before the slot is reset. The higher generation makes indices of the previous
        // occupant stop matching.
        const uint32_t generation = free->generation + 1;
        *free = ColliderSlot{};
        free->generation = generation;
    }
    ColliderSlot& slot = free ? *free : impl_->slots.emplace_back();
    slot.component = collider;
    slot.watch = LifeWatch(collider);
}

int SoftBodyWorld::ColliderSlots() const {
    return static_cast<int>(impl_->slots.size());
}

void SoftBodyWorld::Remove(SoftBodyCollider* collider) {
    for (auto& slot : impl_->slots) {
        if (slot.component != collider) continue;
        if (slot.inWorld) impl_->world.removeCollisionObject(&slot.body->object);
        slot.inWorld = false;
        // Freed only once the object is out of the world. The emptied slot stays in the list so
        // that the other slots keep their indices.
        slot.body.reset();
        slot.component = nullptr;
        slot.watch.Reset();
    }
}

}  // namespace engine
