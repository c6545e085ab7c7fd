/*
 * Holds the collider parameters and tells the physics world when they change. Setters validate,
 * store, then call ShapeChanged, which only marks the collider and the world's structure dirty.
 * The enable, disable and destroy callbacks pass the collider to the world's bookkeeping, which
 * shares a ColliderState with it. WorldBounds reads Bullet's box while the collider is registered
 * and placed, and otherwise computes one from the parameters.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

void RequireFinite(float v, const char* what) {
    if (!std::isfinite(v)) throw std::invalid_argument(std::string(what) + " must be finite");
}

void RequirePositive(float v, const char* what) {
    // The negated test catches NaN along with zero and negatives; infinity needs the second test.
    if (!(v > 0) || !std::isfinite(v))
        throw std::invalid_argument(std::string(what) + " must be positive and finite");
}

// The shape's box in its object's local space (before the object's scale).
Bounds LocalBox(const Collider& c) {
    Vector3 half(0);
    switch (c.Shape()) {
        case ColliderShape::Box:
            half = static_cast<const BoxCollider&>(c).Size() * 0.5f;
            break;
        case ColliderShape::Sphere:
            half = Vector3(static_cast<const SphereCollider&>(c).Radius());
            break;
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            // Height includes the caps, so a capsule is never shorter than its sphere: radius 0.5
            // with height 0.6 gives a half height of 0.5, not 0.3.
            half = Vector3(cap.Radius(), std::max(cap.Height() * 0.5f, cap.Radius()), cap.Radius());
            break;
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c).GetMesh();
            // Without vertices the box shrinks to a point at the centre.
            if (!mesh || mesh->positions.empty()) return {c.Center(), c.Center()};
            Bounds b{mesh->positions[0], mesh->positions[0]};
            for (const Vector3& p : mesh->positions) {
                b.min = glm::min(b.min, p);
                b.max = glm::max(b.max, p);
            }
            return {b.min + c.Center(), b.max + c.Center()};
        }
    }
    return {c.Center() - half, c.Center() + half};
}

}  // namespace

void Collider::SetTrigger(bool trigger) {
    // An unchanged flag leaves the shape clean; the other setters mark it dirty even for an equal
    // value.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    // One test covers three components: a NaN or infinity in any of them makes the sum non-finite,
    // and opposite infinities add up to NaN.
    RequireFinite(c.x + c.y + c.z, "Collider centre");
    center_ = c;
    ShapeChanged();
}

void Collider::SetFriction(float f) {
    if (!(f >= 0) || !std::isfinite(f))
        throw std::invalid_argument("Collider friction must be finite and >= 0");
    friction_ = f;
    ShapeChanged();
}

void Collider::SetBounciness(float b) {
    // NaN fails both comparisons and infinity fails the upper one, so no separate finite test is
    // needed.
    if (!(b >= 0 && b <= 1)) throw std::invalid_argument("Collider bounciness must be in 0..1");
    bounciness_ = b;
    ShapeChanged();
}

RigidBody* Collider::AttachedRigidbody() const {
    // The search starts at the collider's own object and the nearest active body wins; a disabled
    // one is passed over and the walk goes on to the parents.
    for (const SceneObject* o = &Owner(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<RigidBody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::WorldBounds() const {
    // State outlives a disable, so its presence alone does not mean the collider is taking part.
    const ColliderState* registered = state_ && state_->enabled ? state_ : nullptr;
    if (registered) {
        PhysicsWorld::Impl& world = GetEngine().Module<PhysicsWorld>().Internals();
        // Pending changes are applied before the state's shape, object and body are read below;
        // otherwise the box could describe the old shape.
        world.SyncStructure();
    }
    btVector3 lo, hi;
    if (registered && state_->objectInWorld) {
        state_->object->getCollisionShape()->getAabb(state_->object->getWorldTransform(), lo, hi);
        return {ToVector3(lo), ToVector3(hi)};
    }
    // Here the collider is part of a body, so its pose comes from the body's transform.
    if (registered && state_->attached && state_->body && state_->shape) {
        const BodyState& bs = *state_->body;
        btTransform pose = bs.rb->getWorldTransform();
        if (bs.compound) {
            // The position in the body's collider list doubles as the compound's child index, so
            // both must keep the same order. The child transform is relative to the body and
            // therefore multiplies on the right.
            const auto it = std::find(bs.colliders.begin(), bs.colliders.end(), state_);
            if (it != bs.colliders.end())
                pose = pose *
                       bs.compound->getChildTransform(static_cast<int>(it - bs.colliders.begin()));
        }
        state_->shape->getAabb(pose, lo, hi);
        return {ToVector3(lo), ToVector3(hi)};
    }
    // Not in a world: the local box's corners through the object's transform.
    const Bounds local = LocalBox(*this);
    const Matrix4& m = Owner().LocalToWorld();
    // Starts inside out, so the first corner sets both ends.
    Bounds out{Vector3(std::numeric_limits<float>::max()),
               Vector3(-std::numeric_limits<float>::max())};
    // The bits of i choose min or max per axis: i = 5 takes max x, min y, max z. All eight corners
    // are needed because a rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? local.max.x : local.min.x,
                             (i & 2) ? local.max.y : local.min.y,
                             (i & 4) ? local.max.z : local.min.z);
        const Vector3 w = Vector3(m * Vector4(corner, 1));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

void Collider::OnEnable() {
    GetEngine().Module<PhysicsWorld>().Internals().AddCollider(this);
}

void Collider::OnDisable() {
    GetEngine().Module<PhysicsWorld>().Internals().RemoveCollider(this);
}

void Collider::OnDestroy() {
    // A collider that was never enabled has no state, so there is nothing to forget.
    if (state_) GetEngine().Module<PhysicsWorld>().Internals().ForgetCollider(this);
}

void Collider::ShapeChanged() {
    if (!state_) return;
    // Disabled colliders are marked too, since they keep their state.
    state_->shapeDirty = true;
    GetEngine().Module<PhysicsWorld>().Internals().MarkStructureDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
    // Every axis is checked before the store, so a refused size leaves the old one in place.
    RequirePositive(size.x, "BoxCollider size x");
    RequirePositive(size.y, "BoxCollider size y");
    RequirePositive(size.z, "BoxCollider size z");
    size_ = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    RequirePositive(radius, "SphereCollider radius");
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetSize(float radius, float height) {
    // A height below twice the radius is accepted; LocalBox widens its half height to the radius
    // in that case.
    RequirePositive(radius, "CapsuleCollider radius");
    RequirePositive(height, "CapsuleCollider height");
    radius_ = radius;
    height_ = height;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
    // Null is accepted and clears the mesh.
    mesh_ = std::move(mesh);
    ShapeChanged();
}

}  // namespace engine
