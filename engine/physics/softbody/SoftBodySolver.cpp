#include "engine/physics/softbody/SoftBodySolver.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/ClothState.h"
#include "engine/physics/softbody/DistanceConstraints.h"
#include "engine/physics/softbody/FlatLanes.h"
#include "engine/physics/softbody/ForceZone.h"
#include "engine/physics/softbody/ParticleCollision.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodyWorld.h"
#include "engine/physics/softbody/SoftBodyWorldImpl.h"
#include "engine/physics/softbody/VolumeGradient.h"

namespace engine {

namespace {

// How fast the volume may move towards its target, in rest volumes per second: fast enough to
// regain shape well within a second, slow enough that a flat body re-inflating on the road
// rises instead of jumping.
constexpr float kVolumeRate = 2.0f;
// Volume compliance added at rest pressure (m³/N-like XPBD units): the body gives a little
// under its weight at 3 and less as the pressure (and so the factor) rises.
constexpr float kPressureSoftness = 2e-6f;
// Fraction of the way to the goal shape covered per step, at rest pressure and when empty (a
// puddle that keeps its shape rolls on over small steps instead of smearing against them).
constexpr float kShapeMemory = 0.35f, kPuddleMemory = 0.5f;
// Edge compliance in compression for a fully slack skin.
constexpr float kSlackCompression = 1e-4f;
// Fraction of the volume correction that turns into velocity.
constexpr float kVolumeVelocity = 0.05f;
// Deformation velocity kept per step (0.02 s), at rest pressure and when empty: the wobble dies
// out in a few tenths of a second; a puddle's rolling (its skin running over the ground) less so.
constexpr float kDeformationKeep = 0.85f, kPuddleKeep = 0.95f;
// Rolling resistance of a body left alone on the ground (nothing pushes it), rad/s²: full on a
// body at rest, fading to none at kBrakeBelow rad/s (about 0.6 m/s for the body). A pushed body
// (the player in play) rolls as freely as ever.
constexpr float kRollingBrake = 1.0f, kBrakeBelow = 1.5f;
// Below this speed (m/s) a body left alone is coming to rest: static friction holds its touching
// particles and its pressure stops the fall of its skin outright (full at rest, none from here).
constexpr float kSettleSpeed = 0.2f;
// The step the per-step fractions above (and the friction) are given for. Other steps (slow
// motion shortens them) scale the fractions so that they act alike per second of game time.
constexpr float kReferenceStep = 0.02f;

// A fraction `keep` kept per reference step, for a step of `steps` reference steps.
float KeptOver(float keep, float steps) {
    return std::pow(keep, steps);
}

// The shape the body's memory pulls towards: the rest shape turned with the body, then lowered
// along `up` (world space) by the volume factor below rest pressure: an oblate puddle that holds
// the target volume. A linear map of positive determinant: the goal of a closed, outward-wound
// mesh is closed and outward-wound too, so a deflated body is pulled towards a smooth puddle
// with no fold in it; and it only shortens the skin, so the skin never has to stretch to fit.
struct ShapeGoal {
    float scale = 1;  // skin stretch above rest pressure
    float lower = 1;  // along `up`: 1 at rest pressure and above
    Vector3 up{0, 1, 0};
    glm::mat3 Squash() const { return glm::mat3(1) + (lower - 1) * glm::outerProduct(up, up); }
    glm::mat3 Unsquash() const {
        return glm::mat3(1) + (1 / lower - 1) * glm::outerProduct(up, up);
    }
};

struct StepParams {
    float h = 0;             // substep, s
    float stretchScale = 1;  // rest length scale of edges and bends
    float alphaEdge = 0, alphaEdgeShort = 0, alphaBend = 0, alphaVolume = 0;  // compliance / h²
    float targetVolume = 0, maxVolumeCorrection = 0;                          // m³
    float shapeStiffness = 0;  // fraction of the way to the goal shape, once per step
    ShapeGoal goal;
    float damping = 0;          // velocity kept per substep
    float frictionKeep = 1;     // tangential velocity kept per touching substep
    float staticFriction = 0;   // slip held per speed of push out of a surface
    float settle = 0;           // 1 on a body at rest, 0 from kSettleSpeed up
    float deformationKeep = 1;  // deformation velocity kept per step
    float bounciness = 0, stickiness = 0;
    bool shared = false;  // every particle has the shared inverse mass (none pinned)
};

// The part of a pressure or shape correction `d` that does not become velocity, for a particle
// that moved `moved` so far in the substep (relative to the body's rigid motion). Only
// kVolumeVelocity of a correction turns into speed (a body that fills up again does not jump);
// on a body coming to rest (`settle` 1) the correction also stops an approach against it in
// full, so the pressure holds the skin up without a hidden fall in its velocities that would
// keep a resting body trembling.
inline float Still(const Vector3& moved, const Vector3& d, float settle) {
    const float against = -glm::dot(moved, d);
    const float d2 = glm::dot(d, d);
    const float cancelled = against > 0 && d2 > 0 ? settle * std::min(1.0f, against / d2) : 0.0f;
    return (1 - cancelled) * (1 - kVolumeVelocity);
}

// The one volume constraint (XPBD, gradient = the area-weighted vertex normals, so the
// correction moves each particle along its normal in proportion to its inverse mass), with the
// correction per substep clamped. Works in 6× volume units to save the divisions; `origin` is a
// point near the body (the volume of a closed mesh does not depend on it; precision does).
// Starts from the padded positions the distance constraints left and writes the corrected ones
// back to `s.x`.
void SolveVolume(ClothState& s, const StepParams& p, const Vector3& origin) {
    const size_t n = s.x.size();
    Vector3* __restrict x = s.x.data();
    Vector3* __restrict prev = s.prev.data();
    const PaddedPoint* __restrict px = s.padded.data();
    PaddedPoint* __restrict g = s.gradient.data();
    const float* __restrict w = s.w.data();
    const float volume6 = VolumeGradient(s, origin);
    float denom6 = 0;  // Σ w |6∇V|²
    for (size_t i = 0; i < n; ++i)
        denom6 += w[i] * glm::dot(g[i].p, g[i].p);
    // With ∇V = g/6: Δx = -C w ∇V / (Σ w|∇V|² + α) = -6 C w g / (denom6 + 36 α).
    const float denom = denom6 + 36 * p.alphaVolume;
    if (denom < 1e-12f) {
        for (size_t i = 0; i < n; ++i)
            x[i] = px[i].p;
        return;
    }
    const float c =
        std::clamp(volume6 / 6 - p.targetVolume, -p.maxVolumeCorrection, p.maxVolumeCorrection);
    const float lambda = -6 * c / denom;
    // Only a part of the correction becomes velocity (prev moves with the rest): the body keeps
    // its shape at once but does not gain the momentum that would throw it off the road when a
    // flat body fills up again.
    if (p.settle <= 0) {
        const float still = 1 - kVolumeVelocity;
        size_t i = 0;
#if defined(__SSE__)
        if (p.shared) {
            // Four particles at a time: their gradient rows scaled and added to their padded
            // rows, both laid out as the 12 floats of their positions; the correction is added
            // (in part) to the previous positions too.
            const __m128 scale = _mm_set1_ps(lambda * w[0]), keep = _mm_set1_ps(still);
            float* fx = &x[0].x;
            float* fp = &prev[0].x;
            // Four 16-byte rows as the 12 floats of four positions.
            const auto flatten = [](__m128 r0, __m128 r1, __m128 r2, __m128 r3, __m128* flat) {
                const __m128 zx = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(0, 0, 2, 2));
                const __m128 zz = _mm_shuffle_ps(r2, r3, _MM_SHUFFLE(0, 0, 2, 2));
                flat[0] = _mm_shuffle_ps(r0, zx, _MM_SHUFFLE(2, 0, 1, 0));
                flat[1] = _mm_shuffle_ps(r1, r2, _MM_SHUFFLE(1, 0, 2, 1));
                flat[2] = _mm_shuffle_ps(zz, r3, _MM_SHUFFLE(2, 1, 2, 0));
            };
            for (; i + 4 <= n; i += 4) {
                __m128 d[4], flatD[3], flatX[3];
                for (int u = 0; u < 4; ++u)
                    d[u] = _mm_mul_ps(_mm_load_ps(&g[i + u].p.x), scale);
                flatten(d[0], d[1], d[2], d[3], flatD);
                flatten(_mm_add_ps(_mm_load_ps(&px[i].p.x), d[0]),
                        _mm_add_ps(_mm_load_ps(&px[i + 1].p.x), d[1]),
                        _mm_add_ps(_mm_load_ps(&px[i + 2].p.x), d[2]),
                        _mm_add_ps(_mm_load_ps(&px[i + 3].p.x), d[3]), flatX);
                for (int u = 0; u < 3; ++u) {
                    float* pp = fp + 3 * i + 4 * u;
                    _mm_storeu_ps(fx + 3 * i + 4 * u, flatX[u]);
                    _mm_storeu_ps(pp, _mm_add_ps(_mm_loadu_ps(pp), _mm_mul_ps(flatD[u], keep)));
                }
            }
        }
#endif
        for (; i < n; ++i) {
            const Vector3 d = g[i].p * (lambda * w[i]);
            x[i] = px[i].p + d;
            prev[i] += d * still;
        }
        return;
    }
    for (size_t i = 0; i < n; ++i)
        x[i] = px[i].p;
    Vector3 drift(0), centre(0);  // the body's mean motion so far in the substep, its centre
    for (size_t i = 0; i < n; ++i) {
        drift += x[i] - prev[i];
        centre += x[i];
    }
    drift /= static_cast<float>(n);
    centre /= static_cast<float>(n);
    const Vector3 turn = s.spin * p.h;  // the body's turn in a substep
    for (size_t i = 0; i < n; ++i) {
        const Vector3 d = g[i].p * (lambda * w[i]);
        const Vector3 rigid = drift + glm::cross(turn, x[i] - centre);
        prev[i] += d * Still(x[i] - prev[i] - rigid, d, p.settle);
        x[i] += d;
    }
}

// Pulls the particles a little towards the goal shape (shape matching): the memory that keeps a
// deflated body a smooth puddle and rounds it out again when the pressure returns. The rotation
// comes from the deformation with the squash taken out, by Müller et al.'s iteration,
// warm-started each step, so a rolling body (and a rolling puddle) turns freely.
void MatchShape(ClothState& s, float stiffness, const ShapeGoal& goal, float h, float settle,
                bool shared) {
    if (stiffness <= 0) return;
    const size_t n = s.x.size();
    Vector3 c(0), drift(0);
    for (size_t i = 0; i < n; ++i) {
        c += s.x[i];
        drift += s.x[i] - s.prev[i];
    }
    c /= static_cast<float>(n);
    drift /= static_cast<float>(n);
    const Vector3 turn = s.spin * h;
    glm::mat3 a(0);
#if defined(__SSE__)
    // The three columns side by side (the same products and sums, in the same order).
    {
        const __m128 centre = _mm_setr_ps(c.x, c.y, c.z, 0);
        __m128 col[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = s.x[i];
            const Vector3& q = s.restShape[i];
            const __m128 u = _mm_sub_ps(_mm_setr_ps(p.x, p.y, p.z, 0), centre);
            col[0] = _mm_add_ps(col[0], _mm_mul_ps(u, _mm_set1_ps(q.x)));
            col[1] = _mm_add_ps(col[1], _mm_mul_ps(u, _mm_set1_ps(q.y)));
            col[2] = _mm_add_ps(col[2], _mm_mul_ps(u, _mm_set1_ps(q.z)));
        }
        for (int j = 0; j < 3; ++j) {
            alignas(16) float v[4];
            _mm_store_ps(v, col[j]);
            a[j] = Vector3(v[0], v[1], v[2]);
        }
    }
#else
    for (size_t i = 0; i < n; ++i)
        a += glm::outerProduct(s.x[i] - c, s.restShape[i]);
#endif
    a = goal.Unsquash() * a;  // the deformation with the squash taken out
    Quaternion& q = s.shapeRotation;
    for (int iteration = 0; iteration < 4; ++iteration) {
        const glm::mat3 r = glm::mat3_cast(q);
        const Vector3 torque =
            glm::cross(r[0], a[0]) + glm::cross(r[1], a[1]) + glm::cross(r[2], a[2]);
        const float norm =
            std::abs(glm::dot(r[0], a[0]) + glm::dot(r[1], a[1]) + glm::dot(r[2], a[2])) + 1e-9f;
        const Vector3 omega = torque / norm;
        const float angle = glm::length(omega);
        if (angle < 1e-7f) break;
        q = glm::normalize(glm::angleAxis(angle, omega / angle) * q);
    }
    const glm::mat3 r = goal.Squash() * glm::mat3_cast(q) * goal.scale;
    const float still = 1 - kVolumeVelocity;
    size_t i = 0;
#if defined(__SSE__)
    // With no pinned particle and the body not settling: four particles at a time as x, y and z
    // lanes, the rest shape from its lanes copy (the same arithmetic).
    if (settle <= 0 && shared) {
        __m128 vC[3], vR[3][3];
        for (int k = 0; k < 3; ++k) {
            vC[k] = _mm_set1_ps(c[k]);
            for (int j = 0; j < 3; ++j)
                vR[j][k] = _mm_set1_ps(r[j][k]);
        }
        const __m128 vStiff = _mm_set1_ps(stiffness), vStill = _mm_set1_ps(still);
        float* fx = &s.x[0].x;
        float* fp = &s.prev[0].x;
        const float* rest = s.restLanes.data();
        for (; i + 4 <= n; i += 4) {
            __m128 px[3], d[3];
            ToLanes(fx + 3 * i, px[0], px[1], px[2]);
            const float* q4 = rest + 3 * i;
            const __m128 qx = _mm_loadu_ps(q4), qy = _mm_loadu_ps(q4 + 4),
                         qz = _mm_loadu_ps(q4 + 8);
            for (int k = 0; k < 3; ++k) {
                // (r * q)[k] = r[0][k] q.x + r[1][k] q.y + r[2][k] q.z, as glm.
                const __m128 rq =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(vR[0][k], qx), _mm_mul_ps(vR[1][k], qy)),
                               _mm_mul_ps(vR[2][k], qz));
                d[k] = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(vC[k], rq), px[k]), vStiff);
            }
            __m128 flat[3];
            FromLanes(d[0], d[1], d[2], flat);
            for (int k = 0; k < 3; ++k) {
                float* pp = fp + 3 * i + 4 * k;
                float* xx = fx + 3 * i + 4 * k;
                _mm_storeu_ps(pp, _mm_add_ps(_mm_loadu_ps(pp), _mm_mul_ps(flat[k], vStill)));
                _mm_storeu_ps(xx, _mm_add_ps(_mm_loadu_ps(xx), flat[k]));
            }
        }
    }
#else
    (void)shared;
#endif
    for (; i < n; ++i) {
        if (s.w[i] == 0) continue;
        const Vector3 d = (c + r * s.restShape[i] - s.x[i]) * stiffness;
        if (settle > 0) {
            const Vector3 rigid = drift + glm::cross(turn, s.x[i] - c);
            s.prev[i] += d * Still(s.x[i] - s.prev[i] - rigid, d, settle);
        } else {
            s.prev[i] += d * still;
        }
        s.x[i] += d;
    }
}

// The rest lengths of constraint pairs in the goal shape (the rest shape through `shape`).
void GoalLengths(const ClothState& s, const std::vector<uint32_t>& pairs, const glm::mat3& shape,
                 std::vector<float>& out) {
    const Vector3* __restrict q = s.restShape.data();
    const uint32_t* __restrict ij = pairs.data();
    float* __restrict o = out.data();
    const size_t count = out.size();
    for (size_t k = 0; k < count; ++k) {
        const Vector3 d = shape * (q[ij[2 * k + 1]] - q[ij[2 * k]]);
        o[k] = std::sqrt(glm::dot(d, d));
    }
}

// Damps the deformation once per step, keeping the motion of the body as a whole (its linear
// and angular velocity), so that a rolling body keeps rolling while its wobble settles. A body
// on the ground also loses up to `brake` rad/s of a slow roll about its contact (its flattened
// contact resists rolling), so that one set down rolls to a stop instead of drifting on.
// Returns the particles' centre (their mean position, which the damping does not move).
Vector3 DampDeformation(ClothState& s, float keep, float brake) {
    const size_t n = s.x.size();
    Vector3 c(0), vc(0), contact(0);
    for (size_t i = 0; i < n; ++i) {
        c += s.x[i];
        vc += s.v[i];
    }
    for (const uint32_t i : s.touched)
        contact += s.x[i];
    const int touching = static_cast<int>(s.touched.size());
    c /= static_cast<float>(n);
    vc /= static_cast<float>(n);
    Vector3 L(0);
    glm::mat3 inertia(0);
#if defined(__SSE__)
    // The inertia's three columns side by side (the same products and sums, in the same order).
    {
        __m128 col[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
        size_t i = 0;
        // Four particles' terms at a time as lanes, turned into rows and added particle by
        // particle.
        __m128 rowL = _mm_setzero_ps();
        {
            __m128 vC[3], vVc[3];
            for (int k = 0; k < 3; ++k) {
                vC[k] = _mm_set1_ps(c[k]);
                vVc[k] = _mm_set1_ps(vc[k]);
            }
            const float* fx = &s.x[0].x;
            const float* fv = &s.v[0].x;
            const __m128 zero = _mm_setzero_ps();
            for (; i + 4 <= n; i += 4) {
                __m128 r[3], dv[3], t[4], w = zero;
                ToLanes(fx + 3 * i, r[0], r[1], r[2]);
                ToLanes(fv + 3 * i, dv[0], dv[1], dv[2]);
                for (int k = 0; k < 3; ++k) {
                    r[k] = _mm_sub_ps(r[k], vC[k]);
                    dv[k] = _mm_sub_ps(dv[k], vVc[k]);
                }
                CrossLanes(r[0], r[1], r[2], dv[0], dv[1], dv[2], t[0], t[1], t[2]);
                _MM_TRANSPOSE4_PS(t[0], t[1], t[2], w);
                t[3] = w;
                const __m128 rr =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(r[0], r[0]), _mm_mul_ps(r[1], r[1])),
                               _mm_mul_ps(r[2], r[2]));
                __m128 rows[3][4];
                for (int j = 0; j < 3; ++j) {
                    // Column j: rr on the diagonal minus r r_j.
                    __m128 e[4];
                    for (int k = 0; k < 3; ++k)
                        e[k] = _mm_sub_ps(k == j ? rr : zero, _mm_mul_ps(r[k], r[j]));
                    e[3] = zero;
                    _MM_TRANSPOSE4_PS(e[0], e[1], e[2], e[3]);
                    for (int u = 0; u < 4; ++u)
                        rows[j][u] = e[u];
                }
                for (int u = 0; u < 4; ++u) {
                    rowL = _mm_add_ps(rowL, t[u]);
                    for (int j = 0; j < 3; ++j)
                        col[j] = _mm_add_ps(col[j], rows[j][u]);
                }
            }
            alignas(16) float l[4];
            _mm_store_ps(l, rowL);
            L = Vector3(l[0], l[1], l[2]);
        }
        for (; i < n; ++i) {
            const Vector3 r = s.x[i] - c;
            L += glm::cross(r, s.v[i] - vc);
            const float rr = glm::dot(r, r);
            const __m128 u = _mm_setr_ps(r.x, r.y, r.z, 0);
            col[0] = _mm_add_ps(
                col[0], _mm_sub_ps(_mm_setr_ps(rr, 0, 0, 0), _mm_mul_ps(u, _mm_set1_ps(r.x))));
            col[1] = _mm_add_ps(
                col[1], _mm_sub_ps(_mm_setr_ps(0, rr, 0, 0), _mm_mul_ps(u, _mm_set1_ps(r.y))));
            col[2] = _mm_add_ps(
                col[2], _mm_sub_ps(_mm_setr_ps(0, 0, rr, 0), _mm_mul_ps(u, _mm_set1_ps(r.z))));
        }
        for (int j = 0; j < 3; ++j) {
            alignas(16) float v[4];
            _mm_store_ps(v, col[j]);
            inertia[j] = Vector3(v[0], v[1], v[2]);
        }
    }
#else
    for (size_t i = 0; i < n; ++i) {
        const Vector3 r = s.x[i] - c;
        L += glm::cross(r, s.v[i] - vc);
        inertia += glm::mat3(glm::dot(r, r)) - glm::outerProduct(r, r);
    }
#endif
    if (std::abs(glm::determinant(inertia)) < 1e-12f) return c;
    const Vector3 omega = glm::inverse(inertia) * L;
    // The rigid motion as the slip of the contact plus a turn about it; the brake slows the turn.
    const Vector3 pivot = touching > 0 ? contact / static_cast<float>(touching) : c;
    const Vector3 slip = vc + glm::cross(omega, pivot - c);
    const float turn = glm::length(omega);
    const float slowed = touching > 0 ? brake * std::max(0.0f, 1 - turn / kBrakeBelow) : 0;
    const Vector3 kept = turn > 0 ? omega * (std::max(0.0f, turn - slowed) / turn) : omega;
    s.spin = kept;
    size_t i = 0;
#if defined(__SSE__)
    // Four particles at a time as x, y and z lanes (the same arithmetic).
    {
        const auto splat = [](const Vector3& u, __m128* out) {
            for (int k = 0; k < 3; ++k)
                out[k] = _mm_set1_ps(u[k]);
        };
        __m128 vC[3], vVc[3], vOmega[3], vPivot[3], vSlip[3], vKept[3];
        splat(c, vC);
        splat(vc, vVc);
        splat(omega, vOmega);
        splat(pivot, vPivot);
        splat(slip, vSlip);
        splat(kept, vKept);
        const __m128 vKeep = _mm_set1_ps(keep);
        float* fx = &s.x[0].x;
        float* fv = &s.v[0].x;
        for (; i + 4 <= n; i += 4) {
            __m128 px[3], pv[3], r[3], q[3], rigid[3], turn[3], out[3];
            ToLanes(fx + 3 * i, px[0], px[1], px[2]);
            ToLanes(fv + 3 * i, pv[0], pv[1], pv[2]);
            for (int k = 0; k < 3; ++k) {
                r[k] = _mm_sub_ps(px[k], vC[k]);
                q[k] = _mm_sub_ps(px[k], vPivot[k]);
            }
            CrossLanes(vOmega[0], vOmega[1], vOmega[2], r[0], r[1], r[2], rigid[0], rigid[1],
                       rigid[2]);
            CrossLanes(vKept[0], vKept[1], vKept[2], q[0], q[1], q[2], turn[0], turn[1], turn[2]);
            for (int k = 0; k < 3; ++k) {
                rigid[k] = _mm_add_ps(vVc[k], rigid[k]);
                out[k] = _mm_add_ps(_mm_add_ps(vSlip[k], turn[k]),
                                    _mm_mul_ps(_mm_sub_ps(pv[k], rigid[k]), vKeep));
            }
            __m128 flat[3];
            FromLanes(out[0], out[1], out[2], flat);
            for (int k = 0; k < 3; ++k)
                _mm_storeu_ps(fv + 3 * i + 4 * k, flat[k]);
        }
    }
#endif
    for (; i < n; ++i) {
        const Vector3 rigid = vc + glm::cross(omega, s.x[i] - c);
        s.v[i] = slip + glm::cross(kept, s.x[i] - pivot) + (s.v[i] - rigid) * keep;
    }
    return c;
}

// Positions predicted from velocities under gravity (`uniform`) and the zones' pushes. Without
// zones (`accel` all 0) and with no pinned particle, the three flat float arrays run four floats
// at a time (the same arithmetic).
void Predict(ClothState& s, const Vector3& uniform, float h, bool zones, bool shared) {
    const size_t n = s.x.size();
    Vector3* __restrict x = s.x.data();
    Vector3* __restrict prev = s.prev.data();
    Vector3* __restrict v = s.v.data();
    const Vector3* __restrict accel = s.accel.data();
    const float* __restrict w = s.w.data();
    size_t i = 0;
#if defined(__SSE__)
    if (!zones && shared) {
        const Vector3 step = (uniform + Vector3(0)) * h;
        const __m128 t0 = _mm_setr_ps(step.x, step.y, step.z, step.x),
                     t1 = _mm_setr_ps(step.y, step.z, step.x, step.y),
                     t2 = _mm_setr_ps(step.z, step.x, step.y, step.z), vh = _mm_set1_ps(h);
        const __m128 t[3] = {t0, t1, t2};
        float* fx = &x[0].x;
        float* fp = &prev[0].x;
        float* fv = &v[0].x;
        for (; i + 4 <= n; i += 4) {
            for (int u = 0; u < 3; ++u) {
                const size_t f = 3 * i + 4 * u;
                const __m128 px = _mm_loadu_ps(fx + f);
                const __m128 pv = _mm_add_ps(_mm_loadu_ps(fv + f), t[u]);
                _mm_storeu_ps(fp + f, px);
                _mm_storeu_ps(fv + f, pv);
                _mm_storeu_ps(fx + f, _mm_add_ps(px, _mm_mul_ps(pv, vh)));
            }
        }
    }
#else
    (void)zones;
    (void)shared;
#endif
    for (; i < n; ++i) {
        prev[i] = x[i];
        if (w[i] == 0) continue;
        v[i] += (uniform + accel[i]) * h;
        x[i] += v[i] * h;
    }
}

// The velocity of touching particle i from its positions, with friction, bounce and stickiness,
// then damping.
inline void TouchVelocity(ClothState& s, const StepParams& p, size_t i, float inv) {
    Vector3 v = (s.x[i] - s.prev[i]) * inv;
    const Vector3 nrm = s.touchNormal[i];
    float vn = glm::dot(v, nrm);
    // Sliding loses a fraction of its speed per substep; a slip slower than the friction of this
    // substep's push holds (static friction: the particle is put back where it touched), so a
    // body at rest does not creep.
    Vector3 vt = v - nrm * vn;
    const float hold = p.staticFriction * s.touchPush[i] * inv;
    if (glm::dot(vt, vt) <= hold * hold) {
        s.x[i] -= vt * p.h;
        vt = Vector3(0);
    } else {
        vt *= p.frictionKeep;
    }
    // The push out of the surface only cancels the approach (then bounces a part of it):
    // resolving a penetration never adds separating speed, so a body pressed into the road by
    // its own volume correction does not pop off it.
    const float incoming = vn - s.touchPush[i] * inv;
    vn = incoming < 0 ? -p.bounciness * incoming : incoming;
    vn -= p.stickiness * 10.0f * p.h;  // pulled back towards the surface
    v = vt + nrm * vn;
    s.v[i] = v * p.damping;
}

// Velocities from positions, then friction, bounce and stickiness at touches, then damping.
// With no pinned particle (`shared`) the velocities are first found four floats at a time for
// every particle; the touching ones (the collision pass lists them) are then done again.
void UpdateVelocities(ClothState& s, const StepParams& p, bool shared) {
    const float inv = 1 / p.h;
    const size_t n = s.x.size();
    const Vector3* __restrict x = s.x.data();
    const Vector3* __restrict prev = s.prev.data();
    Vector3* __restrict vel = s.v.data();
#if defined(__SSE__)
    if (shared) {
        const float* fx = &x[0].x;
        const float* fp = &prev[0].x;
        float* fv = &vel[0].x;
        const __m128 vinv = _mm_set1_ps(inv), vkeep = _mm_set1_ps(p.damping);
        size_t f = 0;
        for (; f + 4 <= 3 * n; f += 4)
            _mm_storeu_ps(
                fv + f,
                _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(fx + f), _mm_loadu_ps(fp + f)), vinv),
                           vkeep));
        for (; f < 3 * n; ++f)
            fv[f] = (fx[f] - fp[f]) * inv * p.damping;
        for (const uint32_t i : s.touched)
            TouchVelocity(s, p, i, inv);
        return;
    }
#else
    (void)shared;
#endif
    for (size_t i = 0; i < n; ++i) {
        if (s.w[i] == 0) continue;
        if (s.touching[i])
            TouchVelocity(s, p, i, inv);
        else
            vel[i] = (x[i] - prev[i]) * inv * p.damping;
    }
}

#if defined(__SSE__)
// UpdateVelocities for the substep that ended and Predict for the next one in one pass, with no
// pinned particle and no zone: four particles (12 floats) at a time with the same arithmetic as
// the two passes, the touching ones put right between the two. The predicted positions go
// straight to the padded rows the constraints start from.
void VelocitiesAndPredict(ClothState& s, const StepParams& p, const Vector3& uniform) {
    const float inv = 1 / p.h;
    const size_t n = s.x.size();
    float* fx = &s.x[0].x;
    float* fp = &s.prev[0].x;
    float* fv = &s.v[0].x;
    const uint8_t* __restrict touching = s.touching.data();
    PaddedPoint* __restrict padded = s.padded.data();
    const Vector3 step = (uniform + Vector3(0)) * p.h;
    const __m128 t[3] = {_mm_setr_ps(step.x, step.y, step.z, step.x),
                         _mm_setr_ps(step.y, step.z, step.x, step.y),
                         _mm_setr_ps(step.z, step.x, step.y, step.z)};
    const __m128 vh = _mm_set1_ps(p.h), vinv = _mm_set1_ps(inv), vkeep = _mm_set1_ps(p.damping);
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    // The touching particles first (their velocities, and static friction may put one back
    // where it touched); the pass below keeps their velocities.
    for (const uint32_t u : s.touched)
        TouchVelocity(s, p, u, inv);
    // Per pattern of touching particles in a group of 4: the lanes of its 12 floats that belong
    // to a touching one.
    struct Kept {
        uint32_t lane[16][12];
    };
    static constexpr Kept kKept = [] {
        Kept k{};
        for (int m = 0; m < 16; ++m)
            for (int f = 0; f < 12; ++f)
                k.lane[m][f] = (m >> (f / 3) & 1) ? 0xFFFFFFFFu : 0u;
        return k;
    }();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        float* x = fx + 3 * i;
        float* prev = fp + 3 * i;
        float* v = fv + 3 * i;
        const int touch =
            touching[i] | touching[i + 1] << 1 | touching[i + 2] << 2 | touching[i + 3] << 3;
        __m128 vx[3], vv[3];
        for (int u = 0; u < 3; ++u) {
            vx[u] = _mm_loadu_ps(x + 4 * u);
            const __m128 fresh =
                _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(vx[u], _mm_loadu_ps(prev + 4 * u)), vinv), vkeep);
            const __m128 kept = _mm_castsi128_ps(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kKept.lane[touch][4 * u])));
            vv[u] =
                _mm_or_ps(_mm_and_ps(kept, _mm_loadu_ps(v + 4 * u)), _mm_andnot_ps(kept, fresh));
        }
        __m128 next[3];
        for (int u = 0; u < 3; ++u) {
            _mm_storeu_ps(prev + 4 * u, vx[u]);
            vv[u] = _mm_add_ps(vv[u], t[u]);
            _mm_storeu_ps(v + 4 * u, vv[u]);
            next[u] = _mm_add_ps(vx[u], _mm_mul_ps(vv[u], vh));
        }
        // The 12 floats as four rows (x y z 0).
        const __m128 x1 = _mm_shuffle_ps(next[0], next[1], _MM_SHUFFLE(1, 0, 3, 3));
        _mm_store_ps(&padded[i].p.x, _mm_and_ps(next[0], xyz));
        _mm_store_ps(&padded[i + 1].p.x,
                     _mm_and_ps(_mm_shuffle_ps(x1, x1, _MM_SHUFFLE(3, 3, 2, 1)), xyz));
        _mm_store_ps(&padded[i + 2].p.x,
                     _mm_and_ps(_mm_shuffle_ps(next[1], next[2], _MM_SHUFFLE(0, 0, 3, 2)), xyz));
        _mm_store_ps(&padded[i + 3].p.x,
                     _mm_and_ps(_mm_shuffle_ps(next[2], next[2], _MM_SHUFFLE(3, 3, 2, 1)), xyz));
    }
    for (; i < n; ++i) {
        if (!touching[i])
            for (int c = 0; c < 3; ++c)
                fv[3 * i + c] = (fx[3 * i + c] - fp[3 * i + c]) * inv * p.damping;
        s.prev[i] = s.x[i];
        s.v[i] += (uniform + s.accel[i]) * p.h;
        padded[i].p = s.x[i] + s.v[i] * p.h;
    }
}
#endif

// Fills the particles' zone accelerations; true when a zone pushes any of them.
bool ApplyZones(ClothState& s, SoftBodySolver& solver, const std::vector<ForceZone*>& zones) {
    bool pushed = false;
    std::fill(s.accel.begin(), s.accel.end(), Vector3(0));
    for (ForceZone* zone : zones) {
        bool mine = false;
        for (const auto& ref : zone->affectedSolvers)
            mine = mine || ref.Get() == &solver;
        if (!mine || zone->radius <= 0) continue;
        const SceneObject& o = zone->Owner();
        const Vector3 centre = o.Position(), forward = o.Forward(), up = o.Up();
        const float r2 = zone->radius * zone->radius;
        for (size_t i = 0; i < s.x.size(); ++i) {
            const Vector3 d = s.x[i] - centre;
            const float dist2 = glm::dot(d, d);
            if (dist2 >= r2) continue;
            const float dist = std::sqrt(dist2);
            const float strength =
                zone->intensity * std::pow(1 - dist / zone->radius, zone->falloff);
            Vector3 dir(0);
            switch (zone->mode) {
                case ForceZoneMode::Directional:
                    dir = forward;
                    break;
                case ForceZoneMode::Radial:
                    dir = dist > 1e-6f ? d / dist : Vector3(0);
                    break;
                case ForceZoneMode::Vortex: {
                    const Vector3 around = glm::cross(up, d);
                    const float len = glm::length(around);
                    dir = len > 1e-6f ? around / len : Vector3(0);
                    break;
                }
            }
            s.accel[i] += dir * strength;
            pushed = true;
        }
    }
    return pushed;
}

}  // namespace

void SoftBodySolver::UpdateParameters() {
    appliedGravity_ = gravity;
}

SoftBodyCollider* SoftBodySolver::ColliderAt(int colliderIndex) const {
    return GetEngine().Module<SoftBodyWorld>().Internals().ColliderOf(colliderIndex);
}

void SoftBodySolver::OnEnable() {
    appliedGravity_ = gravity;
    GetEngine().Module<SoftBodyWorld>().Add(this);
}

ClothActor* SoftBodySolver::ContactActor(int actor) const {
    if (actor < 0 || actor >= static_cast<int>(contactActors_.size())) return nullptr;
    return contactActors_[actor];
}

void SoftBodySolver::OnDisable() {
    GetEngine().Module<SoftBodyWorld>().Remove(this);
    contacts_.clear();
}

void SoftBodySolver::AddActor(ClothActor* actor) {
    if (!actor || std::find(actors_.begin(), actors_.end(), actor) != actors_.end()) return;
    actors_.push_back(actor);
    size_t total = 0;
    for (ClothActor* a : actors_)
        total += a->State().x.size();
    contacts_.reserve(total);
    contactActors_.reserve(actors_.size());
}

void SoftBodySolver::RemoveActor(ClothActor* actor) {
    actors_.erase(std::remove(actors_.begin(), actors_.end(), actor), actors_.end());
    std::replace(contactActors_.begin(), contactActors_.end(), actor,
                 static_cast<ClothActor*>(nullptr));
}

void SoftBodySolver::Step(float dt) {
    if (!(dt > 0)) return;
    SoftBodyWorld::Impl& world = GetEngine().Module<SoftBodyWorld>().Internals();
    // `substeps` is the count for a reference step; a shorter step takes fewer substeps, so the
    // substeps keep their length: one constraint iteration each makes the body stiffer as the
    // substeps shorten, and a body in slow motion would otherwise stand rounder than in play.
    const int count = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(substeps) * dt / kReferenceStep)));
    contacts_.clear();
    contactActors_.assign(actors_.begin(), actors_.end());  // within the reserved capacity
    for (size_t a = 0; a < actors_.size(); ++a) {
        ClothActor& actor = *actors_[a];
        ClothState& s = actor.State();
        const size_t n = s.x.size();
        if (n == 0) continue;

        StepParams p;
        p.h = dt / static_cast<float>(count);
        const float h2 = p.h * p.h;
        // The target follows the pressure at a limited rate, and everything sized by it
        // (volume, skin stretch, slackness) follows the ramped value.
        const float goal = ClothActor::VolumeFactor(actor.Pressure());
        const float ramp = kVolumeRate * dt;
        s.volumeFactor += std::clamp(goal - s.volumeFactor, -ramp, ramp);
        const float factor = s.volumeFactor;
        // Above rest pressure the skin stretches so that a round body holds the larger volume.
        p.stretchScale = std::cbrt(std::max(1.0f, factor));
        // Below rest pressure the skin goes slack: it gives way in compression and in bending.
        const float slack = std::clamp(factor, 0.05f, 1.0f);
        p.alphaEdge = actor.stretchCompliance / h2;
        p.alphaEdgeShort = (actor.stretchCompliance + kSlackCompression * (1 - slack)) / h2;
        // Bending and the shape memory are soft: solved once per step (in the first substep)
        // with the step's compliance, which keeps the substeps cheap.
        p.alphaBend = actor.bendCompliance / (slack * slack * dt * dt);
        const float firm = std::max(1.0f, factor);
        const float steps = dt / kReferenceStep;
        // Below rest pressure the goal shape flattens into a puddle of the target volume.
        const float empty = ClothActor::VolumeFactor(0);
        const float deflation = std::clamp((1 - factor) / (1 - empty), 0.0f, 1.0f);
        p.goal.scale = p.stretchScale;
        p.goal.lower = std::min(1.0f, factor);
        const float g2 = glm::dot(appliedGravity_, appliedGravity_);
        p.goal.up = g2 > 1e-8f ? -appliedGravity_ / std::sqrt(g2) : Vector3(0, 1, 0);
        const float memory = kShapeMemory + (kPuddleMemory - kShapeMemory) * deflation;
        p.shapeStiffness = 1 - KeptOver(1 - memory, steps);
        p.deformationKeep =
            KeptOver(kDeformationKeep + (kPuddleKeep - kDeformationKeep) * deflation, steps);
        p.alphaVolume = (actor.volumeCompliance + kPressureSoftness / (firm * firm)) / h2;
        p.targetVolume = s.restVolume * factor;
        p.maxVolumeCorrection = kVolumeRate * s.restVolume * p.h;
        p.damping = std::max(0.0f, 1 - damping * p.h);
        const CollisionMaterial& m = actor.GetCollisionMaterial();
        // How far the body moved in the last step tells whether it is coming to rest.
        Vector3 origin(0);
        if (s.centreKnown) {
            origin = s.centre;  // the particles have not moved since the last step found it
        } else {
            for (const Vector3& q : s.x)
                origin += q;
            origin /= static_cast<float>(n);
        }
        const float moved = glm::length(origin - s.lastCentre);
        s.lastCentre = origin;
        p.settle = std::clamp(1 - moved / (kSettleSpeed * dt), 0.0f, 1.0f);
        p.frictionKeep = KeptOver(std::clamp(1 - m.friction, 0.0f, 1.0f), steps / count);
        p.staticFriction = std::clamp(m.friction, 0.0f, 1.0f);
        p.bounciness = std::clamp(m.bounciness, 0.0f, 1.0f);
        p.stickiness = std::clamp(m.stickiness, 0.0f, 1.0f);

        // A body left alone (no push, no zone) and nearly still comes to rest.
        const bool zones = ApplyZones(s, *this, world.zones);
        const bool pushed = zones || s.pendingAccel != Vector3(0);
        // No pinned particle: every inverse mass is the shared one.
        const float w0 = 1 / s.particleMass;
        const bool shared =
            std::all_of(s.w.begin(), s.w.end(), [w0](float wi) { return wi == w0; });
        p.shared = shared;
        if (pushed) p.settle = 0;
        p.staticFriction *= p.settle;
        const Vector3 uniform = appliedGravity_ + s.pendingAccel;
        s.pendingAccel = Vector3(0);
        GatherCandidates(s, world, dt);
        std::fill(s.contactSlot.begin(), s.contactSlot.end(), -1);
        s.pushes.clear();

        // Below rest pressure the skin takes the goal's lengths: it shrinks into the puddle
        // instead of buckling into folds.
        const bool puddle = deflation > 0;
        if (puddle) {
            const glm::mat3 shape = p.goal.Squash() * glm::mat3_cast(s.shapeRotation);
            GoalLengths(s, s.edges, shape, s.edgeGoal);
            GoalLengths(s, s.bends, shape, s.bendGoal);
        }
        const std::vector<float>& edgeRest = puddle ? s.edgeGoal : s.edgeRest;
        const std::vector<float>& bendRest = puddle ? s.bendGoal : s.bendRest;
        PaddedPoint* padded = s.padded.data();
#if defined(__SSE__)
        const bool fused = shared && !zones;
#else
        const bool fused = false;
#endif
        for (int step = 0; step < count; ++step) {
            if (step == 0 || !fused) {
                Predict(s, uniform, p.h, zones, shared);
                for (size_t i = 0; i < n; ++i)
                    padded[i].p = s.x[i];
            }
            SolveDistances(s, s.edges, edgeRest, s.edgeFree, s.edgeFree8, s.edgeFree16,
                           p.stretchScale, p.alphaEdge, p.alphaEdgeShort, shared);
            if (step == 0)
                SolveDistances(s, s.bends, bendRest, s.bendFree, s.bendFree8, s.bendFree16,
                               p.stretchScale, p.alphaBend, p.alphaBend, shared);
            SolveVolume(s, p, origin);
            if (step == 0) MatchShape(s, p.shapeStiffness, p.goal, p.h, p.settle, shared);
            CollideParticles(s, p.h);
#if defined(__SSE__)
            if (fused && step + 1 < count) {
                VelocitiesAndPredict(s, p, uniform);  // this substep's and the next one's
                continue;
            }
#endif
            UpdateVelocities(s, p, shared);
        }
        const Vector3 centre =
            DampDeformation(s, p.deformationKeep, pushed ? 0 : kRollingBrake * dt);

        for (const BodyPush& push : s.pushes)
            if (push.count > 0)
                push.body->AddForceAtPosition(push.impulse,
                                              push.pointSum / static_cast<float>(push.count),
                                              ForceMode::Impulse);
        for (size_t i = 0; i < n; ++i) {
            if (s.contactSlot[i] < 0 || contacts_.size() == contacts_.capacity()) continue;
            contacts_.push_back({static_cast<int>(a), static_cast<int>(i),
                                 world.ContactIndex(s.contactSlot[i]), s.contactDistance[i],
                                 s.contactPoint[i], s.contactNormal[i]});
        }
        s.centre = centre;
        s.centreKnown = true;
        actor.AfterStep(centre);
    }
    OnCollision.Invoke(*this, std::span<const SoftBodyContact>(contacts_));
}

}  // namespace engine
