// PhysicsWorld::Impl, the structure: building and rebuilding the Bullet objects of colliders,
// bodies and joints when they are enabled, disabled or changed (SyncStructure).
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"

namespace engine {

// Brings the Bullet objects in line with the components, and the order of its passes matters.
// Colliders first choose their body and mark it dirty; dirty bodies then gather their shapes and
// mark their joints dirty; joints come last, when the bodies they link are in the world. It
// returns at once when nothing was flagged, so queries can call it freely.
void PhysicsWorld::Impl::SyncStructure() {
    if (refilterAll) {
        refilterAll = false;
        // No valid layer is -1, so the layer comparisons below find a difference and every object
        // in the world is added again with masks from the new matrix.
        for (auto& cs : colliders)
            cs->layer = -1;
        for (auto& bs : bodies)
            bs->layer = -1;
        structureDirty = true;
    }
    if (!structureDirty) return;
    structureDirty = false;
    for (auto& cs : colliders)
        AssignCollider(*cs);
    for (auto& bs : bodies)
        if (bs->dirty || bs->layer != ClampLayer(bs->body->Owner().Layer())) RebuildBody(*bs);
    // A mesh collider whose mesh was refused has no shape and stays out of the world.
    for (auto& cs : colliders)
        if (cs->enabled && !cs->attached && !cs->skipped && cs->shape && !cs->objectInWorld)
            AddStandalone(*cs);
    for (auto& js : joints)
        if (js->dirty) RebuildJoint(*js);
}

// Finds the body a collider belongs to and moves it there (or to a standalone object). A box,
// sphere or capsule that only changed size is resized where it is.
void PhysicsWorld::Impl::AssignCollider(ColliderState& cs) {
    if (!cs.enabled) return;
    Collider& c = *cs.collider;
    BodyState* want = nullptr;
    // The search starts at the collider's own object and the nearest body wins. A RigidBody that
    // is not registered has a null state_, so the walk continues past it to the next ancestor.
    for (const SceneObject* o = &c.Owner(); o && !want; o = o->Parent())
        if (auto* rb = o->GetComponent<RigidBody>()) want = rb->state_;
    // A trigger under a body remembers that body as its owner but keeps an object of its own,
    // since contact response is switched off per object and not per child shape.
    const bool partOfBody = want && !c.IsTrigger();
    // Bullet's triangle mesh shape is meant for objects that are not moved by forces, so it may
    // join a kinematic body only.
    const bool skip = partOfBody && c.Shape() == ColliderShape::Mesh && !want->body->IsKinematic();
    const bool attach = partOfBody && !skip;
    // Matters only for a standalone object; an attached collider takes part with the layer of its
    // body.
    const bool objectChanged = cs.objectInWorld && (cs.layer != ClampLayer(c.Owner().Layer()) ||
                                                    cs.builtTrigger != c.IsTrigger());
    // ResizeShape is evaluated last and does real work: it runs only if the assignment is
    // unchanged, and a success ends the call here. When it returns false, the shape is built anew
    // below.
    if (want == cs.body && attach == cs.attached && skip == cs.skipped && !objectChanged &&
        (!cs.shapeDirty || ResizeShape(cs)))
        return;

    // The former body must be rebuilt without this collider, or with its new shape if the body
    // stays the same.
    if (cs.attached && cs.body) cs.body->dirty = true;
    // The standalone object points at the shape that BuildShape may free, so it leaves the world
    // first.
    RemoveStandalone(cs);
    if (cs.shapeDirty && !ResizeShape(cs)) BuildShape(cs);
    // Logged only when the collider becomes skipped, not again at every sync.
    if (skip && !cs.skipped)
        LogError(
            "MeshCollider on '{}': a mesh collider cannot be part of a dynamic RigidBody "
            "('{}'); skipped (make the body kinematic or use convex colliders)",
            c.Owner().Name(), want->body->Owner().Name());
    cs.body = want;
    cs.attached = attach;
    cs.skipped = skip;
    if (attach) want->dirty = true;
}

namespace {

// The primitive shapes' dimensions, from the collider's and its object's absolute lossy scale.
btVector3 BoxHalfExtents(const BoxCollider& c, const Vector3& s) {
    // Half of the scaled size, at least 0.001 per axis so that a flat box keeps some thickness:
    // size (2, 0, 1) at scale (1, 1, 3) gives (1, 0.001, 1.5).
    return ToBt(glm::max(c.Size() * s * 0.5f, Vector3(1e-3f)));
}

float SphereRadius(const SphereCollider& c, const Vector3& s) {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return std::max(c.Radius() * std::max({s.x, s.y, s.z}), 1e-3f);
}

struct CapsuleSize {
    float radius, cylinder;  // the cylinder's length between the caps
};

// Height includes both caps, so the cylinder is what remains after two radii. At scale 1, height 2
// with radius 0.5 leaves 1; height 0.5 would leave -0.5 and is raised to 0, which makes the
// capsule a sphere.
CapsuleSize CapsuleDimensions(const CapsuleCollider& c, const Vector3& s) {
    const float r = std::max(c.Radius() * std::max(s.x, s.z), 1e-3f);
    return {r, std::max(c.Height() * s.y - 2 * r, 0.0f)};
}

}  // namespace

void PhysicsWorld::Impl::BuildShape(ColliderState& cs) {
    // Cleared before anything can fail, so a bad mesh is reported once and not tried again until
    // the collider changes.
    cs.shapeDirty = false;
    // Freed in the order of use: the shape refers to the triangle array, which points into the
    // mesh.
    cs.shape.reset();
    cs.triangles.reset();
    cs.mesh.reset();
    Collider& c = *cs.collider;
    const Vector3 s = glm::abs(c.Owner().LossyScale());
    // Kept with its sign, because SyncPoses compares it with LossyScale and the mesh branch scales
    // by it. The primitives use the absolute value.
    cs.builtScale = c.Owner().LossyScale();
    switch (c.Shape()) {
        case ColliderShape::Box:
            cs.shape =
                std::make_unique<btBoxShape>(BoxHalfExtents(static_cast<BoxCollider&>(c), s));
            break;
        case ColliderShape::Sphere:
            cs.shape =
                std::make_unique<btSphereShape>(SphereRadius(static_cast<SphereCollider&>(c), s));
            break;
        case ColliderShape::Capsule: {
            const CapsuleSize size = CapsuleDimensions(static_cast<CapsuleCollider&>(c), s);
            cs.shape = std::make_unique<btCapsuleShape>(size.radius, size.cylinder);
            break;
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<MeshCollider&>(c).GetMesh();
            if (!mesh || mesh->TriangleCount() == 0) {
                LogError("MeshCollider on '{}': no mesh or no triangles; it collides with nothing",
                         c.Owner().Name());
                return;
            }
            const auto vertexCount = static_cast<uint32_t>(mesh->positions.size());
            const int triangleCount = mesh->TriangleCount();
            // Bullet reads vertices through these indices without checking them, so each must be
            // below the vertex count: with 4 vertices only 0 to 3 pass.
            for (int i = 0; i < triangleCount * 3; ++i) {
                if (mesh->indices[i] >= vertexCount) {
                    LogError(
                        "MeshCollider on '{}': mesh '{}' index {} out of range ({} vertices);"
                        " it collides with nothing",
                        c.Owner().Name(), mesh->Name(), mesh->indices[i], vertexCount);
                    return;
                }
            }
            // Bullet keeps pointers into the mesh's index and vertex arrays, not copies. The state
            // therefore holds on to the mesh, and those arrays must not be reallocated while the
            // shape exists.
            cs.mesh = mesh;
            btIndexedMesh part;
            part.m_numTriangles = triangleCount;
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
            // Strides are in bytes: one triangle is three 32-bit indices, 12 bytes, and one vertex
            // spans a whole Vector3.
            part.m_triangleIndexStride = 3 * sizeof(uint32_t);
            part.m_numVertices = static_cast<int>(vertexCount);
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->positions.data());
            part.m_vertexStride = sizeof(Vector3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            cs.triangles = std::make_unique<btTriangleIndexVertexArray>();
            cs.triangles->addIndexedMesh(part, PHY_INTEGER);
            // Scaling the vertex source before the tree is built avoids building it twice.
            cs.triangles->setScaling(ToBt(cs.builtScale));
            cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.triangles.get(), true);
            break;
        }
    }
}

// Gives a built box, sphere or capsule its new size in place (same shape object, same Bullet
// object, same pairs) and refreshes what depends on it: the compound child's bounds, the body's
// inertia, the bounds in the broadphase, friction and bounciness. False for a mesh, or when
// there is no shape yet.
bool PhysicsWorld::Impl::ResizeShape(ColliderState& cs) {
    Collider& c = *cs.collider;
    if (!cs.shape || c.Shape() == ColliderShape::Mesh) return false;
    const Vector3 s = glm::abs(c.Owner().LossyScale());
    // A fresh shape of the same type, copied over the old one: exactly what building gives.
    switch (c.Shape()) {
        case ColliderShape::Box:
            static_cast<btBoxShape&>(*cs.shape) =
                btBoxShape(BoxHalfExtents(static_cast<BoxCollider&>(c), s));
            break;
        case ColliderShape::Sphere:
            static_cast<btSphereShape&>(*cs.shape) =
                btSphereShape(SphereRadius(static_cast<SphereCollider&>(c), s));
            break;
        case ColliderShape::Capsule: {
            const CapsuleSize size = CapsuleDimensions(static_cast<CapsuleCollider&>(c), s);
            static_cast<btCapsuleShape&>(*cs.shape) = btCapsuleShape(size.radius, size.cylinder);
            break;
        }
        case ColliderShape::Mesh:
            return false;
    }
    cs.shapeDirty = false;
    cs.builtScale = c.Owner().LossyScale();
    if (cs.objectInWorld) {
        cs.object->setFriction(c.Friction());
        cs.object->setRestitution(c.Bounciness());
        world.updateSingleAabb(cs.object.get());
    }
    BodyState* bs = cs.attached ? cs.body : nullptr;
    // RebuildBody computes bounds, friction and inertia from the shape anyway, so the updates
    // below would be wasted.
    if (!bs || bs->dirty) return true;  // a body to be rebuilt takes the new size then
    if (bs->compound) {
        const auto it = std::find(bs->colliders.begin(), bs->colliders.end(), &cs);
        if (it != bs->colliders.end()) {
            const int child = static_cast<int>(it - bs->colliders.begin());
            // RebuildBody adds the children in the order of bs->colliders, so the position in that
            // list is the child's index. The transform handed back is unchanged; the call serves
            // to recompute the compound's bounds.
            bs->compound->updateChildTransform(child, bs->compound->getChildTransform(child), true);
        }
    }
    // A body has one friction and one bounciness, taken from its first collider as in RebuildBody.
    if (!bs->colliders.empty() && bs->colliders[0] == &cs) {
        bs->rb->setFriction(c.Friction());
        bs->rb->setRestitution(c.Bounciness());
    }
    if (!bs->body->IsKinematic()) {
        // Inertia depends on the shape's dimensions, so it is computed again although the mass is
        // the same.
        ApplyMass(*bs);
        bs->rb->activate(true);  // a resting body must notice what its new size touches
    }
    if (bs->inWorld) world.updateSingleAabb(bs->rb.get());
    return true;
}

// Adds the collider's own object to the world, made on its first add and kept after that.
void PhysicsWorld::Impl::AddStandalone(ColliderState& cs) {
    Collider& c = *cs.collider;
    if (!cs.object) {
        // Mass 0 makes the object static. It becomes kinematic only once SyncPoses has seen it
        // move.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, cs.shape.get());
        cs.object = std::make_unique<btRigidBody>(info);
        cs.object->setUserPointer(&cs);
        cs.object->setUserIndex2(static_cast<int>(ObjectKind::Collider));
    }
    btRigidBody& o = *cs.object;
    // The object outlives its shape: BuildShape may have replaced the shape since the object was
    // made.
    o.setCollisionShape(cs.shape.get());
    o.setFriction(c.Friction());
    o.setRestitution(c.Bounciness());
    // Cleared before the test because the object is reused, and the collider may have been a
    // trigger the last time it was added.
    int flags = o.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A collider that has once moved stays kinematic when it is added again.
    if (cs.moving) {
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        o.forceActivationState(DISABLE_DEACTIVATION);
    }
    o.setCollisionFlags(flags);
    cs.builtTrigger = c.IsTrigger();
    const SceneObject& owner = c.Owner();
    btTransform pose = ObjectPose(owner);
    pose.setOrigin(ToBt(owner.TransformPoint(c.Center())));
    o.setWorldTransform(pose);
    // Set to the same pose, so that a kinematic object gets no velocity from wherever it stood
    // before.
    o.setInterpolationWorldTransform(pose);
    cs.poseVersion = owner.PoseVersion();
    cs.posed = true;
    cs.layer = ClampLayer(owner.Layer());
    // Comes after the flags, shape and pose, because Bullet reads them here to sort the object
    // into its lists and to compute its first bounds.
    world.addRigidBody(&o, static_cast<int>(1u << cs.layer), static_cast<int>(LayerMask(cs.layer)));
    cs.objectInWorld = true;
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& cs) {
    if (!cs.objectInWorld) return;
    world.removeRigidBody(cs.object.get());
    cs.objectInWorld = false;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyState& bs) {
    if (!bs.inWorld) return;
    world.removeRigidBody(bs.rb.get());
    bs.inWorld = false;
}

void PhysicsWorld::Impl::RebuildBody(BodyState& bs) {
    RigidBody& body = *bs.body;
    const SceneObject& owner = body.Owner();
    // The body stays out of the world while its shape, mass and flags change, and goes back in
    // near the end with its current layer bits.
    RemoveFromWorld(bs);
    bs.dirty = false;
    bs.colliders.clear();
    // The list follows the order in which colliders were registered. That order fixes the child
    // indices of the compound and which collider supplies friction and bounciness.
    for (auto& cs : colliders)
        if (cs->body == &bs && cs->attached && cs->shape) bs.colliders.push_back(cs.get());

    btRigidBody& rb = *bs.rb;
    bs.compound.reset();
    const btTransform bodyPose = ObjectPose(owner);
    // Without colliders the empty shape still lets the body fall and carry joints, but it touches
    // nothing.
    if (bs.colliders.empty()) {
        // Bullet places a shape at the body's origin, so the lone shape can be used directly only
        // if its collider sits on the body's own object with a zero centre. Anything else needs a
        // compound to hold the offset.
        rb.setCollisionShape(&bs.empty);
    } else if (bs.colliders.size() == 1 && &bs.colliders[0]->collider->Owner() == &owner &&
               bs.colliders[0]->collider->Center() == Vector3(0)) {
        rb.setCollisionShape(bs.colliders[0]->shape.get());
    } else {
        bs.compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(bs.colliders.size()));
        const btTransform toBody = bodyPose.inverse();
        for (ColliderState* cs : bs.colliders) {
            const Collider& c = *cs->collider;
            btTransform pose = ObjectPose(c.Owner());
            pose.setOrigin(ToBt(c.Owner().TransformPoint(c.Center())));
            // Turns the world pose into one relative to the body: for an unrotated body at (10, 0,
            // 0), a collider centred at (12, 1, 0) becomes a child at (2, 1, 0).
            bs.compound->addChildShape(toBody * pose, cs->shape.get());
        }
        rb.setCollisionShape(bs.compound.get());
    }
    if (!bs.colliders.empty()) {
        rb.setFriction(bs.colliders[0]->collider->Friction());
        rb.setRestitution(bs.colliders[0]->collider->Bounciness());
    }

    // Both flags are dropped first, as the body may have been kinematic at its last build.
    const int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_STATIC_OBJECT);
    if (body.IsKinematic()) {
        // Mass 0 marks the body static; a kinematic one must not be, or Bullet skips it when
        // it derives the velocities that push dynamic bodies from the pose changes.
        rb.setMassProps(0, btVector3(0, 0, 0));
        // Has to follow setMassProps, which sets the static flag for mass 0; flags was read
        // earlier and replaces it.
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags);
        ApplyMass(bs);
        // A body that was kinematic would otherwise never be allowed to sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    rb.setDamping(DampingFromDrag(body.Drag()), DampingFromDrag(body.AngularDrag()));
    // The flag keeps the world from giving its own gravity to this body, both in addRigidBody and
    // in a later SetGravity.
    if (body.UseGravity())
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setWorldTransform(bodyPose);
    rb.setInterpolationWorldTransform(bodyPose);
    bs.poseVersion = owner.PoseVersion();
    bs.layer = ClampLayer(owner.Layer());
    world.addRigidBody(&rb, static_cast<int>(1u << bs.layer),
                       static_cast<int>(LayerMask(bs.layer)));
    rb.setGravity(body.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    bs.inWorld = true;
    // Their frames were computed from the body's earlier pose. The joint pass of SyncStructure
    // runs after this one, so they are rebuilt in the same sync.
    for (auto& js : joints)
        if (js->a == &bs || js->b == &bs) js->dirty = true;
}

// A dynamic body's mass, with the inertia of its current shape.
void PhysicsWorld::Impl::ApplyMass(BodyState& bs) {
    btRigidBody& rb = *bs.rb;
    // A mass of 0 would mean static to Bullet, so a dynamic body gets at least 0.0001.
    const float mass = std::max(bs.body->Mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    // Skipped without colliders, because Bullet's empty shape is not meant to be asked for
    // inertia.
    if (!bs.colliders.empty()) rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    if (inertia.isZero()) inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
}

// Removes the constraints that refer to this body's btRigidBody, which RemoveBody then destroys.
// The joints stay registered, and dirty makes the next sync look up both bodies afresh.
void PhysicsWorld::Impl::DropJointsOf(BodyState& bs) {
    for (auto& js : joints) {
        if (js->a != &bs && js->b != &bs) continue;
        if (js->constraint) world.removeConstraint(js->constraint.get());
        js->constraint.reset();
        js->a = js->b = nullptr;
        js->dirty = true;
    }
}

void PhysicsWorld::Impl::RebuildJoint(JointState& js) {
    if (js.constraint) world.removeConstraint(js.constraint.get());
    js.constraint.reset();
    js.dirty = false;
    Joint& joint = *js.joint;
    auto* own = joint.GetComponent<RigidBody>();
    js.a = own ? own->state_ : nullptr;
    RigidBody* other = joint.ConnectedBody();
    js.b = other ? other->state_ : nullptr;
    // A null connected body is allowed and means the world. One that is set but not in the world
    // is an error, as is a missing body on the joint's own object.
    if (!js.a || !js.a->inWorld || (other && (!js.b || !js.b->inWorld))) {
        LogError("{} on '{}': needs an enabled RigidBody on its object{}; not simulated",
                 joint.TypeName(), joint.Owner().Name(), other ? " and on the connected body" : "");
        js.a = js.b = nullptr;
        return;
    }
    btRigidBody& ra = *js.a->rb;
    // Without a connected body, Bullet's shared fixed body takes the second place. Its pose is
    // identity, so pivotB is then simply the anchor in world coordinates.
    btRigidBody& rb = js.b ? *js.b->rb : btTypedConstraint::getFixedBody();
    const btTransform poseA = ra.getWorldTransform();
    const btTransform poseB = js.b ? rb.getWorldTransform() : btTransform::getIdentity();
    const btVector3 anchorWorld = ToBt(joint.Owner().TransformPoint(joint.Anchor()));
    // The same world point seen from each body: for unrotated bodies at (1, 0, 0) and (4, 0, 0)
    // with the anchor at (2, 0, 0), the pivots are (1, 0, 0) and (-2, 0, 0).
    const btVector3 pivotA = poseA.invXform(anchorWorld);
    const btVector3 pivotB = poseB.invXform(anchorWorld);
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
        btVector3 axisA = ToBt(hinge->Axis());
        // SetAxis only demands a length above 0, so an axis too short for Bullet to normalise can
        // arrive here; the x axis takes its place.
        if (axisA.fuzzyZero()) axisA.setValue(1, 0, 0);
        axisA.normalize();
        const btVector3 axisWorld = poseA.getBasis() * axisA;
        // The transpose of a rotation is its inverse, so this brings the world axis into the
        // second body's space.
        const btVector3 axisB = poseB.getBasis().transpose() * axisWorld;
        js.constraint = std::make_unique<btHingeConstraint>(ra, rb, pivotA, pivotB, axisA, axisB);
    } else {
        btTransform frameA;
        frameA.setIdentity();
        frameA.setOrigin(pivotA);
        // Chosen so that poseB * frameB equals poseA * frameA. The constraint is satisfied when it
        // is made, and holds the bodies in the relative pose they have now.
        const btTransform frameB = poseB.inverse() * poseA * frameA;
        js.constraint = std::make_unique<btFixedConstraint>(ra, rb, frameA, frameB);
    }
    // The true turns off collisions between the two linked bodies, which often overlap at the
    // joint.
    world.addConstraint(js.constraint.get(), true);
}

}  // namespace engine
