/*
 * Finds the colliders a cloth may reach during a step and pushes its particles out of them.
 * GatherCandidates comes first: it bounds the particles' sweep, asks the world which slots overlap
 * it and fills the cloth's shape and triangle lists. CollideParticles then tests particles against
 * those lists alone, so it misses whatever the last gathering left out. Hits go through Touch,
 * which moves the particle, keeps its deepest contact and, for a dynamic body, sums the opposite
 * impulse.
 */
#include "engine/physics/softbody/ParticleCollision.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/FlatLanes.h"
#include "engine/physics/softbody/SoftBodyCollider.h"

namespace engine {

namespace {

constexpr float kMargin = 0.05f;  // m of slack around the step's sweep

// Turns the triangles of a mesh slot inside an AABB into world-space candidates.
class TriangleGatherer : public btTriangleCallback {
public:
    TriangleGatherer(ClothState& s, const ColliderSlot& slot, int index, float reach)
        : s_(s), slot_(slot), index_(index), reach_(reach) {}
    void processTriangle(btVector3* t, int, int) override {
        if (s_.tris.size() == s_.tris.capacity()) return;  // full: never allocate mid-step
        const Vector3 a = World(t[0]), b = World(t[1]), c = World(t[2]);
        TriangleCandidate tri;
        tri.a = a;
        tri.e0 = b - a;
        tri.e1 = c - a;
        const Vector3 n = glm::cross(tri.e0, tri.e1);
        // The length is twice the triangle's area. A collapsed triangle has no usable normal and
        // is dropped before the division.
        const float len = glm::length(n);
        if (len < 1e-12f) return;
        tri.normal = n / len;
        tri.d00 = glm::dot(tri.e0, tri.e0);
        tri.d01 = glm::dot(tri.e0, tri.e1);
        tri.d11 = glm::dot(tri.e1, tri.e1);
        // The determinant can still round to 0 for a thin triangle; an inverse of 0 then keeps the
        // weights finite.
        const float den = tri.d00 * tri.d11 - tri.d01 * tri.d01;
        tri.invDen = den != 0 ? 1 / den : 0;
        // The box grows by the reach so that it keeps particles hovering off a flat face: a floor
        // triangle at y 0 with reach 0.03 accepts heights from -0.03 to 0.03.
        tri.lo = glm::min(a, glm::min(b, c)) - Vector3(reach_);
        tri.hi = glm::max(a, glm::max(b, c)) + Vector3(reach_);
        tri.thickness = slot_.thickness;
        tri.slot = index_;
        s_.tris.push_back(tri);
    }

private:
    Vector3 World(const btVector3& p) const {
        return slot_.position + slot_.rotation * Vector3(p.x(), p.y(), p.z());
    }
    ClothState& s_;
    const ColliderSlot& slot_;
    int index_;
    float reach_;
};

// Closest point of a shape's surface to p: returns the signed distance, writes point and normal.
float ShapeDistance(const ShapeCandidate& c, const Vector3& p, Vector3& point, Vector3& normal) {
    switch (static_cast<ColliderShape>(c.shape)) {
        case ColliderShape::Box: {
            // The conjugate is the inverse only for a unit rotation. In the box's frame the clamp
            // finds the nearest point: with half extents of 1, (3, 0, 0) clamps to (1, 0, 0), at
            // distance 2.
            const Quaternion inv = glm::conjugate(c.rotation);
            const Vector3 local = inv * (p - c.position);
            const Vector3 q = glm::clamp(local, -c.halfExtents, c.halfExtents);
            const Vector3 d = local - q;
            const float len2 = glm::dot(d, d);
            if (len2 > 0) {
                const float len = std::sqrt(len2);
                point = c.position + c.rotation * q;
                normal = c.rotation * (d / len);
                return len;
            }
            // Inside: leave through the nearest face.
            const Vector3 gap = c.halfExtents - glm::abs(local);
            // The smallest gap is the shortest way out. At (0.9, 0, 0) with half extents of 1 the
            // gaps are 0.1, 1 and 1, so the particle leaves along +x and the distance is -0.1.
            int axis = gap.x < gap.y ? (gap.x < gap.z ? 0 : 2) : (gap.y < gap.z ? 1 : 2);
            Vector3 n(0);
            n[axis] = local[axis] < 0 ? -1.0f : 1.0f;
            Vector3 surface = local;
            surface[axis] = c.halfExtents[axis] * n[axis];
            point = c.position + c.rotation * surface;
            normal = c.rotation * n;
            return -gap[axis];
        }
        case ColliderShape::Sphere:
        case ColliderShape::Capsule: {
            Vector3 centre = c.position;
            // A capsule is a sphere around the nearest point of its core segment, which runs along
            // local Y; a half height of 0 leaves the plain sphere.
            if (c.halfHeight > 0) {
                const Vector3 axis = c.rotation * Vector3(0, 1, 0);
                const float t =
                    std::clamp(glm::dot(p - c.position, axis), -c.halfHeight, c.halfHeight);
                centre += axis * t;
            }
            const Vector3 d = p - centre;
            const float len = glm::length(d);
            // At the very centre no direction is defined, so up stands in.
            normal = len > 1e-9f ? d / len : Vector3(0, 1, 0);
            point = centre + normal * c.radius;
            return len - c.radius;
        }
        case ColliderShape::Mesh:
            break;
    }
    // Far beyond a real reach, so the caller skips the candidate. `point` and `normal` stay
    // unwritten and must not be read.
    return 1e30f;
}

void AddPush(ClothState& s, RigidBody* body, const Vector3& impulse, const Vector3& point) {
    // One entry per body: impulses add up, and `pointSum` over `count` gives the mean point. When
    // the list is full, the push of a new body is dropped rather than allocating.
    for (auto& push : s.pushes) {
        if (push.body != body) continue;
        push.impulse += impulse;
        push.pointSum += point;
        ++push.count;
        return;
    }
    if (s.pushes.size() < s.pushes.capacity()) s.pushes.push_back({body, impulse, point, 1});
}

// Records a touch of particle i: moves it by `push` along `normal`, keeps the step's deepest.
void Touch(ClothState& s, size_t i, int slot, float distance, const Vector3& point,
           const Vector3& normal, float push, RigidBody* body, float h) {
    s.x[i] += normal * push;
    // The flag is tested first, so a `touchPush` left from an earlier pass does not count; the
    // passes need to clear only `touching`.
    if (!s.touching[i] || push > s.touchPush[i]) {
        s.touchNormal[i] = normal;
        s.touchPush[i] = push;
    }
    s.touching[i] = 1;
    // These fields are not reset by CollideParticles, so the deepest contact lasts across passes.
    // A negative slot means none yet, and a lower distance is deeper.
    if (s.contactSlot[i] < 0 || distance < s.contactDistance[i]) {
        s.contactSlot[i] = slot;
        s.contactDistance[i] = distance;
        s.contactPoint[i] = point;
        s.contactNormal[i] = normal;
    }
    // Moving by `push` within h is a velocity of push / h, and the body gets the opposite
    // momentum: push 0.01, mass 0.1 and h 0.005 give 0.2 against the normal.
    if (body) AddPush(s, body, -normal * (push * s.particleMass / h), point);
}

}  // namespace

void GatherCandidates(ClothState& s, SoftBodyWorld::Impl& world, float dt) {
    // Capacity is the budget of `shapes` and `tris`: a list that was never reserved accepts
    // nothing. Candidates copy the slots' poses, so a collider that moves later is met at its old
    // place until the next gathering.
    s.shapes.clear();
    s.tris.clear();
    s.slotHits.clear();
    if (s.x.empty()) return;
    Vector3 lo(1e30f), hi(-1e30f);
    float maxThickness = 0;
    const size_t n = s.x.size();
    size_t i = 0;
#if defined(__SSE__)
    // Four particles at a time as lanes; the bounds do not depend on the order.
    if (n >= 4) {
        __m128 vlo[3], vhi[3];
        for (int k = 0; k < 3; ++k) {
            vlo[k] = _mm_set1_ps(1e30f);
            vhi[k] = _mm_set1_ps(-1e30f);
        }
        const __m128 vdt = _mm_set1_ps(dt);
        for (; i + 4 <= n; i += 4) {
            __m128 p[3], v[3];
            ToLanes(&s.x[i].x, p[0], p[1], p[2]);
            ToLanes(&s.v[i].x, v[0], v[1], v[2]);
            for (int k = 0; k < 3; ++k) {
                const __m128 ahead = _mm_add_ps(p[k], _mm_mul_ps(v[k], vdt));
                // SSE min and max return the second operand when either is NaN, so a NaN
                // coordinate cannot replace the running bound.
                vlo[k] = _mm_min_ps(_mm_min_ps(ahead, p[k]), vlo[k]);
                vhi[k] = _mm_max_ps(_mm_max_ps(ahead, p[k]), vhi[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            alignas(16) float a[4], b[4];
            _mm_store_ps(a, vlo[k]);
            _mm_store_ps(b, vhi[k]);
            lo[k] = std::min(std::min(a[0], a[1]), std::min(a[2], a[3]));
            hi[k] = std::max(std::max(b[0], b[1]), std::max(b[2], b[3]));
        }
    }
#endif
    for (; i < n; ++i) {
        const Vector3 ahead = s.x[i] + s.v[i] * dt;
        lo = glm::min(lo, glm::min(s.x[i], ahead));
        hi = glm::max(hi, glm::max(s.x[i], ahead));
    }
    for (const auto& slot : world.slots)
        if (slot.inWorld) maxThickness = std::max(maxThickness, slot.thickness);
    // One query box serves all slots, hence the largest thickness. Radius 0.02 and thickness 0.03
    // give 0.02 + 0.03 + 0.05 = 0.1 on each side.
    const float reach = s.particleRadius + maxThickness + kMargin;
    lo -= Vector3(reach);
    hi += Vector3(reach);
    if (s.slotHits.capacity() < world.slots.size()) s.slotHits.reserve(world.slots.size());
    world.Query(lo, hi, s.slotHits);
    for (int index : s.slotHits) {
        if (index < 0 || index >= static_cast<int>(world.slots.size())) continue;
        const ColliderSlot& slot = world.slots[index];
        if (!slot.inWorld || !slot.body) continue;
        if (slot.shape == ColliderShape::Mesh) {
            // Query the BVH with the actor's box in the mesh's local frame.
            const Quaternion inv = glm::conjugate(slot.rotation);
            const Vector3 centre = inv * ((lo + hi) * 0.5f - slot.position);
            const Vector3 half = (hi - lo) * 0.5f;
            // Summing the rotation's absolute columns, each scaled by its half size, gives a local
            // box that encloses the turned one. A quarter turn about Y makes (4, 1, 2) into (2, 1,
            // 4).
            const glm::mat3 r = glm::mat3_cast(inv);
            Vector3 extent(0);
            for (int k = 0; k < 3; ++k)
                extent += glm::abs(r[k]) * half[k];
            TriangleGatherer gatherer(s, slot, index, slot.thickness + s.particleRadius);
            const Vector3 a = centre - extent, b = centre + extent;
            // The cast is unchecked: a slot marked Mesh must hold a concave Bullet shape.
            static_cast<btConcaveShape*>(slot.body->shape.get())
                ->processAllTriangles(&gatherer, btVector3(a.x, a.y, a.z),
                                      btVector3(b.x, b.y, b.z));
            continue;
        }
        // A full shape list skips this slot but not the loop, since later mesh slots fill the
        // other list.
        if (s.shapes.size() == s.shapes.capacity()) continue;
        ShapeCandidate c;
        c.slot = index;
        c.shape = static_cast<int>(slot.shape);
        c.position = slot.position;
        c.rotation = slot.rotation;
        c.halfExtents = slot.halfExtents;
        c.radius = slot.radius;
        c.halfHeight = slot.halfHeight;
        c.thickness = slot.thickness;
        if (SoftBodyCollider* sc = slot.Live()) {
            Collider* collider = sc->GetCollider();
            RigidBody* body = collider ? collider->AttachedRigidbody() : nullptr;
            // Other colliders push the cloth without being pushed back. The pointer is raw, so the
            // body must live through the passes that use this candidate.
            if (body && !body->IsKinematic() && body->IsActiveAndEnabled()) c.dynamicBody = body;
        }
        s.shapes.push_back(c);
    }
}

namespace {

// One particle against every candidate, in order (each push moves it before the next test).
void CollideParticle(ClothState& s, size_t i, float h) {
    const float r = s.particleRadius;
    // Cleared before the test for w, so a particle that has just been pinned does not keep an old
    // touch.
    s.touching[i] = 0;
    if (s.w[i] == 0) return;
    for (const ShapeCandidate& c : s.shapes) {
        Vector3 point, normal;
        const float d = ShapeDistance(c, s.x[i], point, normal);
        // With thickness 0.02 and radius 0.01 the reach is 0.03; a particle at 0.025 is pushed by
        // 0.005 and records a distance of -0.005.
        const float reach = c.thickness + r;
        if (d >= reach) continue;
        Touch(s, i, c.slot, d - reach, point, normal, reach - d, c.dynamicBody, h);
    }
    for (const TriangleCandidate& t : s.tris) {
        const Vector3& p = s.x[i];
        if (p.x < t.lo.x || p.y < t.lo.y || p.z < t.lo.z || p.x > t.hi.x || p.y > t.hi.y ||
            p.z > t.hi.z)
            continue;
        const float reach = t.thickness + r;
        // Signed, and negative behind the face: a particle 0.01 behind with reach 0.03 is pushed
        // 0.04, back to the front.
        const float d = glm::dot(p - t.a, t.normal);
        if (d >= reach) continue;
        // One-sided: only particles that started the substep in front of the face (a fast
        // one may already be behind it: the sweep catches it) are pushed out.
        if (glm::dot(s.prev[i] - t.a, t.normal) < -reach) continue;
        const Vector3 q = p - t.normal * d;
        // The foot point's weights along e0 and e1 tell whether it lies in the triangle. For
        // perpendicular unit edges, (0.25, 0.5) sums to 0.75 and is inside, while (0.8, 0.5) sums
        // to 1.3 and is outside.
        const Vector3 rel = q - t.a;
        const float d20 = glm::dot(rel, t.e0), d21 = glm::dot(rel, t.e1);
        const float bv = (t.d11 * d20 - t.d01 * d21) * t.invDen;
        const float bw = (t.d00 * d21 - t.d01 * d20) * t.invDen;
        // The small tolerance lets both neighbours accept a point on their shared edge, so
        // rounding opens no gap between them.
        constexpr float kEdge = -1e-4f;
        if (bv < kEdge || bw < kEdge || bv + bw > 1 - kEdge) continue;
        Touch(s, i, t.slot, d - reach, q, t.normal, reach - d, nullptr, h);
    }
}

}  // namespace

// Needs the lists of GatherCandidates and can run repeatedly on them. `touched` ends up with each
// touched particle once, in ascending order. Touch divides by h, so it must not be 0.
void CollideParticles(ClothState& s, float h) {
    const size_t n = s.x.size();
    size_t i = 0;
    s.touched.clear();  // within the capacity of one entry per particle
#if defined(__SSE__)
    // A few mesh faces only (the common case on a road): four particles at a time against each
    // face in turn, every test of CollideParticle side by side with the same arithmetic; a touch
    // is recorded one particle at a time (Touch) and moves the particle's lanes as it moves the
    // particle, so the next face sees it where one at a time would.
    constexpr size_t kSideBySide = 16;  // faces (more: one particle at a time)
    // The lanes handle triangles only, so a single shape candidate sends all particles to the loop
    // at the end. With no candidates this path still runs and clears the flags.
    if (s.shapes.empty() && s.tris.size() <= kSideBySide) {
        const float r = s.particleRadius;
        struct Face {
            __m128 lo[3], hi[3], a[3], normal[3], e0[3], e1[3];
            __m128 reach, behind, d00, d01, d11, invDen;
        };
        Face faces[kSideBySide];
        const size_t count = s.tris.size();
        for (size_t f = 0; f < count; ++f) {
            const TriangleCandidate& t = s.tris[f];
            for (int c = 0; c < 3; ++c) {
                faces[f].lo[c] = _mm_set1_ps(t.lo[c]);
                faces[f].hi[c] = _mm_set1_ps(t.hi[c]);
                faces[f].a[c] = _mm_set1_ps(t.a[c]);
                faces[f].normal[c] = _mm_set1_ps(t.normal[c]);
                faces[f].e0[c] = _mm_set1_ps(t.e0[c]);
                faces[f].e1[c] = _mm_set1_ps(t.e1[c]);
            }
            const float reach = t.thickness + r;
            faces[f].reach = _mm_set1_ps(reach);
            faces[f].behind = _mm_set1_ps(-reach);
            faces[f].d00 = _mm_set1_ps(t.d00);
            faces[f].d01 = _mm_set1_ps(t.d01);
            faces[f].d11 = _mm_set1_ps(t.d11);
            faces[f].invDen = _mm_set1_ps(t.invDen);
        }
        constexpr float kEdge = -1e-4f;
        const __m128 vEdge = _mm_set1_ps(kEdge), vFar = _mm_set1_ps(1 - kEdge),
                     vZero = _mm_setzero_ps();
        // glm::dot(u - a, v): (x + y) + z.
        const auto dot = [](const __m128* u, const __m128* a, const __m128* v) {
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(u[0], a[0]), v[0]),
                                         _mm_mul_ps(_mm_sub_ps(u[1], a[1]), v[1])),
                              _mm_mul_ps(_mm_sub_ps(u[2], a[2]), v[2]));
        };
        const float* flat = &s.x[0].x;
        const float* flatPrev = &s.prev[0].x;
        for (; i + 4 <= n; i += 4) {
            std::memset(&s.touching[i], 0, 4);
            // The lanes are copies loaded once per block, so after a touch they must be moved
            // along with s.x.
            __m128 p[3], q[3];
            ToLanes(flat + 3 * i, p[0], p[1], p[2]);
            bool prevLoaded = false;  // the previous positions, read once a lane comes near
            const __m128 movable = _mm_cmpneq_ps(_mm_loadu_ps(&s.w[i]), vZero);
            for (size_t f = 0; f < count; ++f) {
                const Face& t = faces[f];
                // Near the face's plane first (most of the body is not), then inside its box.
                const __m128 d = dot(p, t.a, t.normal);
                // The negated comparisons here and below are true for NaN, just as the scalar
                // `continue` tests let NaN through. Pinned lanes drop out at once.
                __m128 touch = _mm_and_ps(_mm_cmpnge_ps(d, t.reach), movable);
                if (_mm_movemask_ps(touch) == 0) continue;
                const __m128 outside = _mm_or_ps(
                    _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(p[0], t.lo[0]), _mm_cmplt_ps(p[1], t.lo[1])),
                              _mm_or_ps(_mm_cmplt_ps(p[2], t.lo[2]), _mm_cmpgt_ps(p[0], t.hi[0]))),
                    _mm_or_ps(_mm_cmpgt_ps(p[1], t.hi[1]), _mm_cmpgt_ps(p[2], t.hi[2])));
                touch = _mm_andnot_ps(outside, touch);
                if (_mm_movemask_ps(touch) == 0) continue;
                // In front of the face at the substep's start (one-sided).
                if (!prevLoaded) ToLanes(flatPrev + 3 * i, q[0], q[1], q[2]);
                // Touch does not write s.prev, so one load serves the remaining faces.
                prevLoaded = true;
                touch = _mm_and_ps(touch, _mm_cmpnlt_ps(dot(q, t.a, t.normal), t.behind));
                __m128 foot[3];  // p - normal d
                for (int c = 0; c < 3; ++c)
                    foot[c] = _mm_sub_ps(p[c], _mm_mul_ps(t.normal[c], d));
                const __m128 d20 = dot(foot, t.a, t.e0), d21 = dot(foot, t.a, t.e1);
                const __m128 bv = _mm_mul_ps(
                    _mm_sub_ps(_mm_mul_ps(t.d11, d20), _mm_mul_ps(t.d01, d21)), t.invDen);
                const __m128 bw = _mm_mul_ps(
                    _mm_sub_ps(_mm_mul_ps(t.d00, d21), _mm_mul_ps(t.d01, d20)), t.invDen);
                touch = _mm_and_ps(touch, _mm_and_ps(_mm_and_ps(_mm_cmpnlt_ps(bv, vEdge),
                                                                _mm_cmpnlt_ps(bw, vEdge)),
                                                     _mm_cmpngt_ps(_mm_add_ps(bv, bw), vFar)));
                const int mask = _mm_movemask_ps(touch);
                if (mask == 0) continue;
                alignas(16) float dl[4], fx[4], fy[4], fz[4];
                _mm_store_ps(dl, d);
                _mm_store_ps(fx, foot[0]);
                _mm_store_ps(fy, foot[1]);
                _mm_store_ps(fz, foot[2]);
                const TriangleCandidate& tri = s.tris[f];
                const float reach = tri.thickness + r;
                // Bit u of the mask stands for particle i + u: a mask of 5 touches lanes 0 and 2.
                for (int u = 0; u < 4; ++u)
                    if (mask >> u & 1)
                        Touch(s, i + u, tri.slot, dl[u] - reach, Vector3(fx[u], fy[u], fz[u]),
                              tri.normal, reach - dl[u], nullptr, h);
                // The touched lanes move as Touch moved their particles: p + normal (reach - d).
                const __m128 push = _mm_sub_ps(t.reach, d);
                // The mask is all ones or all zeros per lane, so this picks the moved value or the
                // old one without a branch.
                for (int c = 0; c < 3; ++c)
                    p[c] = _mm_or_ps(
                        _mm_and_ps(touch, _mm_add_ps(p[c], _mm_mul_ps(t.normal[c], push))),
                        _mm_andnot_ps(touch, p[c]));
            }
            // Collected after all faces, so a particle touched by several is listed once.
            for (size_t u = i; u < i + 4; ++u)
                if (s.touching[u]) s.touched.push_back(static_cast<uint32_t>(u));
        }
    }
#endif
    // Takes the last n % 4 particles after the lanes, or all of them when that path did not run.
    for (; i < n; ++i) {
        CollideParticle(s, i, h);
        if (s.touching[i]) s.touched.push_back(static_cast<uint32_t>(i));
    }
}

}  // namespace engine
