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

void PhysicsWorld::Impl::SyncStructure() {
    if (refilterAll) {
        refilterAll = false;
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
    for (auto& cs : colliders)
        if (!cs->attached && !cs->skipped && cs->shape && !cs->object) AddStandalone(*cs);
    for (auto& js : joints)
        if (js->dirty) RebuildJoint(*js);
}

// Finds the body a collider belongs to and moves it there (or to a standalone object).
void PhysicsWorld::Impl::AssignCollider(ColliderState& cs) {
    Collider& c = *cs.collider;
    BodyState* want = nullptr;
    for (const SceneObject* o = &c.Owner(); o && !want; o = o->Parent())
        if (auto* rb = o->GetComponent<RigidBody>()) want = rb->state_;
    const bool partOfBody = want && !c.IsTrigger();
    const bool skip = partOfBody && c.Shape() == ColliderShape::Mesh && !want->body->IsKinematic();
    const bool attach = partOfBody && !skip;
    const bool layerChanged = cs.object && cs.layer != ClampLayer(c.Owner().Layer());
    if (want == cs.body && attach == cs.attached && skip == cs.skipped && !cs.shapeDirty &&
        !layerChanged)
        return;

    if (cs.attached && cs.body) cs.body->dirty = true;
    RemoveStandalone(cs);
    if (cs.shapeDirty) BuildShape(cs);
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

void PhysicsWorld::Impl::BuildShape(ColliderState& cs) {
    cs.shapeDirty = false;
    cs.shape.reset();
    cs.triangles.reset();
    cs.mesh.reset();
    Collider& c = *cs.collider;
    const Vector3 s = glm::abs(c.Owner().LossyScale());
    cs.builtScale = c.Owner().LossyScale();
    switch (c.Shape()) {
        case ColliderShape::Box: {
            const Vector3 half =
                glm::max(static_cast<BoxCollider&>(c).Size() * s * 0.5f, Vector3(1e-3f));
            cs.shape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case ColliderShape::Sphere: {
            const float r = static_cast<SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
            cs.shape = std::make_unique<btSphereShape>(std::max(r, 1e-3f));
            break;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            const float r = std::max(cap.Radius() * std::max(s.x, s.z), 1e-3f);
            const float cylinder = std::max(cap.Height() * s.y - 2 * r, 0.0f);
            cs.shape = std::make_unique<btCapsuleShape>(r, cylinder);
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
            for (int i = 0; i < triangleCount * 3; ++i) {
                if (mesh->indices[i] >= vertexCount) {
                    LogError(
                        "MeshCollider on '{}': mesh '{}' index {} out of range ({} vertices);"
                        " it collides with nothing",
                        c.Owner().Name(), mesh->Name(), mesh->indices[i], vertexCount);
                    return;
                }
            }
            cs.mesh = mesh;
            btIndexedMesh part;
            part.m_numTriangles = triangleCount;
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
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

void PhysicsWorld::Impl::AddStandalone(ColliderState& cs) {
    Collider& c = *cs.collider;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, cs.shape.get());
    info.m_friction = c.Friction();
    info.m_restitution = c.Bounciness();
    cs.object = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *cs.object;
    o.setUserPointer(&cs);
    o.setUserIndex2(static_cast<int>(ObjectKind::Collider));
    int flags = o.getCollisionFlags();
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (cs.moving) {
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
    }
    o.setCollisionFlags(flags);
    const SceneObject& owner = c.Owner();
    btTransform pose = ObjectPose(owner);
    pose.setOrigin(ToBt(owner.TransformPoint(c.Center())));
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    cs.poseVersion = owner.PoseVersion();
    cs.posed = true;
    cs.layer = ClampLayer(owner.Layer());
    world.addRigidBody(&o, static_cast<int>(1u << cs.layer), static_cast<int>(LayerMask(cs.layer)));
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& cs) {
    if (!cs.object) return;
    world.removeRigidBody(cs.object.get());
    cs.object.reset();
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyState& bs) {
    if (!bs.inWorld) return;
    world.removeRigidBody(bs.rb.get());
    bs.inWorld = false;
}

void PhysicsWorld::Impl::RebuildBody(BodyState& bs) {
    RigidBody& body = *bs.body;
    const SceneObject& owner = body.Owner();
    RemoveFromWorld(bs);
    bs.dirty = false;
    bs.colliders.clear();
    for (auto& cs : colliders)
        if (cs->body == &bs && cs->attached && cs->shape) bs.colliders.push_back(cs.get());

    btRigidBody& rb = *bs.rb;
    bs.compound.reset();
    const btTransform bodyPose = ObjectPose(owner);
    if (bs.colliders.empty()) {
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
            bs.compound->addChildShape(toBody * pose, cs->shape.get());
        }
        rb.setCollisionShape(bs.compound.get());
    }
    if (!bs.colliders.empty()) {
        rb.setFriction(bs.colliders[0]->collider->Friction());
        rb.setRestitution(bs.colliders[0]->collider->Bounciness());
    }

    const int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_STATIC_OBJECT);
    if (body.IsKinematic()) {
        // Mass 0 marks the body static; a kinematic one must not be, or Bullet skips it when
        // it derives the velocities that push dynamic bodies from the pose changes.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        const float mass = std::max(body.Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!bs.colliders.empty()) rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        if (inertia.isZero()) inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        rb.setCollisionFlags(flags);
        rb.setMassProps(mass, inertia);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    rb.setDamping(DampingFromDrag(body.Drag()), DampingFromDrag(body.AngularDrag()));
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
    for (auto& js : joints)
        if (js->a == &bs || js->b == &bs) js->dirty = true;
}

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
    if (!js.a || !js.a->inWorld || (other && (!js.b || !js.b->inWorld))) {
        LogError("{} on '{}': needs an enabled RigidBody on its object{}; not simulated",
                 joint.TypeName(), joint.Owner().Name(), other ? " and on the connected body" : "");
        js.a = js.b = nullptr;
        return;
    }
    btRigidBody& ra = *js.a->rb;
    btRigidBody& rb = js.b ? *js.b->rb : btTypedConstraint::getFixedBody();
    const btTransform poseA = ra.getWorldTransform();
    const btTransform poseB = js.b ? rb.getWorldTransform() : btTransform::getIdentity();
    const btVector3 anchorWorld = ToBt(joint.Owner().TransformPoint(joint.Anchor()));
    const btVector3 pivotA = poseA.invXform(anchorWorld);
    const btVector3 pivotB = poseB.invXform(anchorWorld);
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
        btVector3 axisA = ToBt(hinge->Axis());
        if (axisA.fuzzyZero()) axisA.setValue(1, 0, 0);
        axisA.normalize();
        const btVector3 axisWorld = poseA.getBasis() * axisA;
        const btVector3 axisB = poseB.getBasis().transpose() * axisWorld;
        js.constraint = std::make_unique<btHingeConstraint>(ra, rb, pivotA, pivotB, axisA, axisB);
    } else {
        btTransform frameA;
        frameA.setIdentity();
        frameA.setOrigin(pivotA);
        const btTransform frameB = poseB.inverse() * poseA * frameA;
        js.constraint = std::make_unique<btFixedConstraint>(ra, rb, frameA, frameB);
    }
    world.addConstraint(js.constraint.get(), true);
}

}  // namespace engine
