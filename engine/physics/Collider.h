// Collider and its shapes: BoxCollider, SphereCollider, CapsuleCollider, MeshCollider. A collider
// takes part in the physics world while enabled: as part of its object's RigidBody when there is
// one on the object or a parent, else as a static collider that follows its object's transform.
// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding. Shapes scale with
// the object's lossy scale. A collider switched off keeps its Bullet shape and object until it is
// destroyed, so switching it on again builds nothing.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Mesh;
class RigidBody;
struct Bounds;
struct ColliderState;

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape's centre in the object's local space.
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& c);
    float Friction() const { return friction_; }
    void SetFriction(float f);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    virtual ColliderShape Shape() const = 0;
    /// The body this collider belongs to (on its object or a parent), or null when static.
    RigidBody* AttachedRigidbody() const;
    /// World-space bounding box of the shape.
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Rebuilds the physics shape after a parameter change.
    void ShapeChanged();

private:
    friend struct PhysicsWorld::Impl;
    ColliderState* state_ = nullptr;  // set by the physics world from the first enable on
    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    float friction_ = 0.6f, bounciness_ = 0;
};

class BoxCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

/// A capsule along the object's local Y axis; height includes the two caps.
class CapsuleCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    void SetSize(float radius, float height);

private:
    float radius_ = 0.5f, height_ = 2;
};

/// A triangle mesh (static or kinematic bodies only), with a bounding-volume tree for queries.
class MeshCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Mesh; }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
