// PhysicsWorld::Impl, the contacts: touching pairs from Bullet's manifolds and from the soft
// bodies' particles after each step, compared with the previous step's into Enter / Stay / Exit,
// then delivered to every component of both objects.
#include <algorithm>
#include <exception>
#include <functional>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/physics/softbody/SoftBodyWorld.h"

namespace engine {
namespace {

// Contact points this close count as touching. Bullet's solver stops an approaching body at the
// surface in the step its contact point appears, before it penetrates: counting only points at
// distance <= 0 would start each collision a step late, with the impact already absorbed.
constexpr float kTouchSlop = 0.01f;  // metres

}  // namespace

Collider* PhysicsWorld::Impl::ResolveCollider(const btCollisionObject* object, int index) const {
    if (!object->getUserPointer()) return nullptr;
    if (object->getUserIndex2() == static_cast<int>(ObjectKind::Collider))
        return static_cast<const ColliderState*>(object->getUserPointer())->collider;
    const auto* bs = static_cast<const BodyState*>(object->getUserPointer());
    if (bs->colliders.empty()) return nullptr;
    if (bs->compound && index >= 0 && index < static_cast<int>(bs->colliders.size()))
        return bs->colliders[index]->collider;
    return bs->colliders[0]->collider;
}

namespace {

bool PairLess(const TouchingPair& x, const TouchingPair& y) {
    std::less<const Collider*> less;
    if (x.a != y.a) return less(x.a, y.a);
    return less(x.b, y.b);
}

bool SamePair(const TouchingPair& x, const TouchingPair& y) {
    return x.a == y.a && x.b == y.b;
}

// Velocity before the step: after it, the solver has already taken the impact out.
Vector3 VelocityOf(const btCollisionObject* o) {
    if (o->getUserIndex2() == static_cast<int>(ObjectKind::Body))
        return static_cast<const BodyState*>(o->getUserPointer())->velocityBefore;
    return Vector3(0);
}

// Keeps the pair's deepest contact points.
void AddDeepest(TouchingPair& pair, const ContactPoint& cp) {
    const int capacity = static_cast<int>(pair.contacts.size());
    if (pair.contactCount < capacity) {
        pair.contacts[pair.contactCount++] = cp;
        return;
    }
    ContactPoint* shallowest = &pair.contacts[0];
    for (ContactPoint& c : pair.contacts)
        if (c.separation > shallowest->separation) shallowest = &c;
    if (cp.separation < shallowest->separation) *shallowest = cp;
}

}  // namespace

// Touching pairs from the dispatcher's manifolds (points within kTouchSlop), merged per collider
// pair, compared with last step's pairs into Enter / Stay / Exit events.
void PhysicsWorld::Impl::CollectContacts() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        TouchingPair pair;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            if (pt.getDistance() > kTouchSlop) continue;
            if (!pair.a) {
                pair.a = ResolveCollider(o0, pt.m_index0);
                pair.b = ResolveCollider(o1, pt.m_index1);
                if (!pair.a || !pair.b || pair.a == pair.b) break;
            }
            if (pair.contactCount < static_cast<int>(pair.contacts.size())) {
                ContactPoint& cp = pair.contacts[pair.contactCount++];
                cp.point = ToVector3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = ToVector3(pt.m_normalWorldOnB);  // from body 1 towards body 0
                cp.separation = pt.getDistance();
            }
        }
        if (!pair.a || !pair.b || pair.a == pair.b || pair.contactCount == 0) continue;
        pair.trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        pair.velocityA = VelocityOf(o0);
        pair.velocityB = VelocityOf(o1);
        if (std::less<const Collider*>()(pair.b, pair.a)) {
            std::swap(pair.a, pair.b);
            std::swap(pair.velocityA, pair.velocityB);
            for (int i = 0; i < pair.contactCount; ++i)
                pair.contacts[i].normal = -pair.contacts[i].normal;
        }
        current.push_back(pair);
    }
    CollectSoftBodyContacts();
    std::sort(current.begin(), current.end(), PairLess);
    // Several manifolds of one collider pair (compound children, or a body's proxy that touches
    // a dynamic body in both worlds) become one pair.
    size_t out = 0;
    for (size_t i = 0; i < current.size(); ++i) {
        if (out > 0 && SamePair(current[out - 1], current[i])) {
            TouchingPair& into = current[out - 1];
            for (int k = 0; k < current[i].contactCount &&
                            into.contactCount < static_cast<int>(into.contacts.size());
                 ++k)
                into.contacts[into.contactCount++] = current[i].contacts[k];
            continue;
        }
        current[out++] = current[i];
    }
    current.resize(out);

    events.clear();
    auto emit = [this](ContactPhase phase, const TouchingPair& pair) {
        ContactEvent& e = events.emplace_back();
        e.phase = phase;
        e.pair = pair;
        if (phase == ContactPhase::Exit) e.pair.contactCount = 0;
        e.watchA = LifeWatch(pair.a);
        e.watchB = LifeWatch(pair.b);
    };
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && PairLess(previous[i], current[j]))) {
            emit(ContactPhase::Exit, previous[i++]);
        } else if (i == previous.size() || PairLess(current[j], previous[i])) {
            emit(ContactPhase::Enter, current[j++]);
        } else {
            emit(ContactPhase::Stay, current[j]);
            ++i;
            ++j;
        }
    }
    std::swap(previous, current);
}

// The soft bodies' own contacts: the particles of one body touching one collider make a pair of
// the body's proxy collider with it. The rigid world never reports the kinematic proxy against
// static or kinematic colliders; this way the body's real touches of them (a button on the road)
// take the same Enter / Stay / Exit path, seen from the collider as a collision with the proxy.
void PhysicsWorld::Impl::CollectSoftBodyContacts() {
    if (!softBodies) return;
    for (SoftBodySolver* solver : softBodies->Solvers()) {
        const std::span<const SoftBodyContact> contacts = solver->Contacts();
        const size_t first = current.size();  // this solver's pairs
        int actorIndex = -1;
        Collider* proxy = nullptr;
        Vector3 bodyVelocity(0);
        for (const SoftBodyContact& contact : contacts) {
            if (contact.distance > kTouchSlop) continue;
            if (contact.actor != actorIndex) {
                actorIndex = contact.actor;
                ClothActor* actor = solver->ContactActor(actorIndex);
                proxy = actor ? actor->ProxyCollider() : nullptr;
                if (proxy) bodyVelocity = actor->AverageVelocity();
            }
            if (!proxy) continue;
            SoftBodyCollider* touched = solver->ColliderAt(contact.colliderIndex);
            Collider* collider = touched ? touched->GetCollider() : nullptr;
            if (!collider || collider == proxy) continue;
            TouchingPair* pair = nullptr;
            for (size_t k = first; k < current.size() && !pair; ++k)
                if (current[k].a == proxy && current[k].b == collider) pair = &current[k];
            if (!pair) {
                pair = &current.emplace_back();
                pair->a = proxy;
                pair->b = collider;
                pair->velocityA = bodyVelocity;
                if (const RigidBody* body = collider->AttachedRigidbody())
                    pair->velocityB = body->Velocity();
            }
            // Normals from the collider (b) towards the body (a), as the pair expects.
            AddDeepest(*pair, {contact.point, contact.normal, contact.distance});
        }
        // Pairs are ordered by address, contacts seen from a.
        for (size_t k = first; k < current.size(); ++k) {
            TouchingPair& pair = current[k];
            if (!std::less<const Collider*>()(pair.b, pair.a)) continue;
            std::swap(pair.a, pair.b);
            std::swap(pair.velocityA, pair.velocityB);
            for (int i = 0; i < pair.contactCount; ++i)
                pair.contacts[i].normal = -pair.contacts[i].normal;
        }
    }
}

namespace {

void Notify(const ContactEvent& e, bool sideA) {
    Collider* self = sideA ? e.pair.a : e.pair.b;
    Collider* other = sideA ? e.pair.b : e.pair.a;
    const LifeWatch& selfWatch = sideA ? e.watchA : e.watchB;
    const LifeWatch& otherWatch = sideA ? e.watchB : e.watchA;
    // A collider disabled by an earlier callback has left the world: its contacts end here.
    auto live = [&] {
        return selfWatch.Alive() && otherWatch.Alive() && self->IsActiveAndEnabled() &&
               other->IsActiveAndEnabled();
    };
    if (!live()) return;
    Collision collision;
    if (!e.pair.trigger) {
        collision.collider = other;
        collision.rigidbody = other->AttachedRigidbody();
        collision.relativeVelocity =
            sideA ? e.pair.velocityB - e.pair.velocityA : e.pair.velocityA - e.pair.velocityB;
        collision.contactCount = e.pair.contactCount;
        for (int i = 0; i < e.pair.contactCount; ++i) {
            collision.contacts[i] = e.pair.contacts[i];
            if (!sideA) collision.contacts[i].normal = -collision.contacts[i].normal;
        }
    }
    SceneObject& owner = self->Owner();
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        if (!live()) return;
        Component* c = owner.ComponentAt(i);
        const char* name = "";
        try {
            if (e.pair.trigger) {
                switch (e.phase) {
                    case ContactPhase::Enter:
                        name = "OnTriggerEnter";
                        c->OnTriggerEnter(*other);
                        break;
                    case ContactPhase::Stay:
                        name = "OnTriggerStay";
                        c->OnTriggerStay(*other);
                        break;
                    case ContactPhase::Exit:
                        name = "OnTriggerExit";
                        c->OnTriggerExit(*other);
                        break;
                }
            } else {
                switch (e.phase) {
                    case ContactPhase::Enter:
                        name = "OnCollisionEnter";
                        c->OnCollisionEnter(collision);
                        break;
                    case ContactPhase::Stay:
                        name = "OnCollisionStay";
                        c->OnCollisionStay(collision);
                        break;
                    case ContactPhase::Exit:
                        name = "OnCollisionExit";
                        c->OnCollisionExit(collision);
                        break;
                }
            }
        } catch (const std::exception& ex) {
            LogError("Exception in {}.{} on '{}': {}", c->TypeName(), name, owner.Name(),
                     ex.what());
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::DeliverContacts() {
    // Callbacks may add or remove colliders: `events` is only read here, `previous` may shrink.
    for (size_t i = 0; i < events.size(); ++i) {
        Notify(events[i], true);
        Notify(events[i], false);
    }
    events.clear();
}

}  // namespace engine
