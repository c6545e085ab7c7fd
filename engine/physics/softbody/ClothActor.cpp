#include "engine/physics/softbody/ClothActor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/softbody/ClothState.h"
#include "engine/physics/softbody/FlatLanes.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

constexpr float kMaxPressure = 7;
constexpr size_t kTriangleCapacity = 4096;  // mesh triangles near one body per step
constexpr size_t kShapeCapacity = 64;       // box / sphere / capsule colliders near one body

// Signed volume of a closed triangle set, relative to `origin` for precision far from 0.
float VolumeOf(const std::vector<Vector3>& x, const std::vector<uint32_t>& tris,
               const Vector3& origin) {
    double v = 0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 a = x[tris[t]] - origin, b = x[tris[t + 1]] - origin,
                      c = x[tris[t + 2]] - origin;
        v += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

// Reorders distance constraints (index pairs with rest lengths) into groups that share no
// particle (greedy colouring): consecutive constraints are then independent, so the CPU overlaps
// them instead of waiting on the previous one's writes.
void OrderIndependent(std::vector<uint32_t>& pairs, std::vector<float>& rest, size_t particles) {
    const size_t count = rest.size();
    std::vector<uint64_t> used(particles, 0);
    std::vector<int> colour(count);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = pairs[2 * k], j = pairs[2 * k + 1];
        const uint64_t taken = used[i] | used[j];
        int c = 0;
        while (c < 63 && (taken >> c & 1u))
            ++c;
        colour[k] = c;
        used[i] |= uint64_t(1) << c;
        used[j] |= uint64_t(1) << c;
    }
    std::vector<size_t> order(count);
    for (size_t k = 0; k < count; ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return colour[a] < colour[b]; });
    std::vector<uint32_t> sortedPairs(pairs.size());
    std::vector<float> sortedRest(count);
    for (size_t k = 0; k < count; ++k) {
        sortedPairs[2 * k] = pairs[2 * order[k]];
        sortedPairs[2 * k + 1] = pairs[2 * order[k] + 1];
        sortedRest[k] = rest[order[k]];
    }
    pairs.swap(sortedPairs);
    rest.swap(sortedRest);
}

// Per block of `size` consecutive constraints: 1 when its particles are all distinct, so the
// solver may run the block's constraints side by side (SIMD) with the same result.
std::vector<uint8_t> FreeBlocks(const std::vector<uint32_t>& pairs, size_t size) {
    const size_t blocks = pairs.size() / (2 * size);
    std::vector<uint8_t> free(blocks, 0);
    for (size_t b = 0; b < blocks; ++b) {
        const uint32_t* q = &pairs[2 * size * b];
        bool distinct = true;
        for (size_t u = 0; u < 2 * size && distinct; ++u)
            for (size_t t = u + 1; t < 2 * size; ++t)
                distinct = distinct && q[u] != q[t];
        free[b] = distinct ? 1 : 0;
    }
    return free;
}

}  // namespace

ClothActor::ClothActor() : state_(std::make_unique<ClothState>()) {}
ClothActor::~ClothActor() = default;

float ClothActor::VolumeFactor(float p) {
    // Piecewise linear: a floor at 0 (the puddle, a third as high as the body at rest: a smooth
    // skin cannot hold less without folding through itself), 1 at rest, a little more than
    // double at full pressure (the skin stretches to hold it).
    constexpr float kEmpty = 0.3f, kFull = 2.1f;
    if (p <= 3) return kEmpty + (1 - kEmpty) * std::max(p, 0.0f) / 3;
    return 1 + (kFull - 1) * (std::min(p, kMaxPressure) - 3) / (kMaxPressure - 3);
}

void ClothActor::SetPressure(float pressure) {
    if (std::isnan(pressure)) throw std::invalid_argument("ClothActor::SetPressure: NaN pressure");
    pressure_ = std::clamp(pressure, 0.0f, kMaxPressure);
}

void ClothActor::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Acceleration:
            state_->pendingAccel += force;
            break;
        case ForceMode::Force:
            state_->pendingAccel += force / std::max(mass, 1e-6f);
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            for (size_t i = 0; i < state_->v.size(); ++i)
                if (state_->w[i] > 0) state_->v[i] += force;
            break;
    }
}

float ClothActor::Volume() const {
    return state_->x.empty() ? 0 : VolumeOf(state_->x, state_->triangles, CenterOfMass());
}

float ClothActor::RestVolume() const {
    return state_->restVolume;
}

Bounds ClothActor::WorldBounds() const {
    Bounds b;
    if (state_->x.empty()) return b;
    b.min = b.max = state_->x[0];
    for (const Vector3& p : state_->x) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Vector3 ClothActor::CenterOfMass() const {
    Vector3 sum(0);
    for (const Vector3& p : state_->x)
        sum += p;
    return state_->x.empty() ? Owner().Position() : sum / static_cast<float>(state_->x.size());
}

Vector3 ClothActor::AverageVelocity() const {
    Vector3 sum(0);
    for (const Vector3& v : state_->v)
        sum += v;
    return state_->v.empty() ? sum : sum / static_cast<float>(state_->v.size());
}

std::span<const Vector3> ClothActor::Positions() const {
    return state_->x;
}

SoftBodySolver* ClothActor::Solver() const {
    return solver_;
}

void ClothActor::Awake() {
    Build();
}

void ClothActor::Build() {
    ClothState& s = *state_;
    s = ClothState{};
    auto* renderer = GetComponent<MeshRenderer>();
    std::shared_ptr<Mesh> source =
        sourceMesh ? sourceMesh : (renderer ? renderer->GetMesh() : nullptr);
    if (!source || source->positions.empty() || source->indices.size() < 12) {
        LogError("ClothActor on '{}': no closed source mesh; the body is not simulated",
                 Owner().Name());
        return;
    }
    const size_t vertexCount = source->positions.size();
    // Weld vertices that share a position (uv seams) into one particle.
    std::map<std::tuple<float, float, float>, uint32_t> welded;
    std::vector<uint32_t> toParticle(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vector3& p = source->positions[i];
        auto [it, added] = welded.try_emplace({p.x, p.y, p.z}, static_cast<uint32_t>(s.x.size()));
        if (added) s.x.push_back(Owner().TransformPoint(p));
        toParticle[i] = it->second;
    }
    const size_t n = s.x.size();
    for (size_t t = 0; t + 2 < source->indices.size(); t += 3) {
        const uint32_t a = source->indices[t], b = source->indices[t + 1],
                       c = source->indices[t + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            LogError("ClothActor on '{}': mesh '{}' has an index past its vertices; not simulated",
                     Owner().Name(), source->Name());
            s = ClothState{};
            return;
        }
        const uint32_t pa = toParticle[a], pb = toParticle[b], pc = toParticle[c];
        if (pa == pb || pb == pc || pa == pc) continue;
        s.triangles.insert(s.triangles.end(), {pa, pb, pc});
    }
    // Edges, and for each edge shared by two triangles the pair of opposite vertices (bending).
    std::unordered_map<uint64_t, uint32_t> opposite;  // edge key -> opposite vertex of 1st tri
    for (size_t t = 0; t < s.triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = s.triangles[t + k], j = s.triangles[t + (k + 1) % 3];
            const uint32_t o = s.triangles[t + (k + 2) % 3];
            const uint64_t key = (uint64_t(std::min(i, j)) << 32) | std::max(i, j);
            auto [it, added] = opposite.try_emplace(key, o);
            if (added) {
                s.edges.insert(s.edges.end(), {i, j});
                s.edgeRest.push_back(glm::distance(s.x[i], s.x[j]));
            } else if (it->second != o) {
                s.bends.insert(s.bends.end(), {it->second, o});
                s.bendRest.push_back(glm::distance(s.x[it->second], s.x[o]));
            }
        }
    }
    OrderIndependent(s.edges, s.edgeRest, n);
    OrderIndependent(s.bends, s.bendRest, n);
    s.edgeGoal = s.edgeRest;
    s.bendGoal = s.bendRest;
    s.edgeFree = FreeBlocks(s.edges, 4);
    s.bendFree = FreeBlocks(s.bends, 4);
    s.edgeFree8 = FreeBlocks(s.edges, 8);
    s.bendFree8 = FreeBlocks(s.bends, 8);
    s.edgeFree16 = FreeBlocks(s.edges, 16);
    s.bendFree16 = FreeBlocks(s.bends, 16);
    float meanEdge = 0;
    for (float l : s.edgeRest)
        meanEdge += l;
    meanEdge /= std::max<size_t>(1, s.edgeRest.size());

    s.particleMass = std::max(mass, 1e-6f) / static_cast<float>(n);
    s.particleRadius = 0.25f * meanEdge;
    s.prev = s.x;
    s.v.assign(n, Vector3(0));
    s.accel.assign(n, Vector3(0));
    s.w.assign(n, 1 / s.particleMass);
    s.gradient.assign(n, PaddedPoint{});
    s.relative.assign(n, PaddedPoint{});
    s.padded.assign(n, PaddedPoint{});
    s.restVolume = std::abs(VolumeOf(s.x, s.triangles, CenterOfMass()));
    s.restShape = s.x;
    s.lastCentre = CenterOfMass();
    for (Vector3& q : s.restShape)
        q -= CenterOfMass();
    s.restLanes.assign(3 * ((n + 3) / 4 * 4), 0);
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            s.restLanes[3 * (i / 4 * 4) + 4 * k + i % 4] = s.restShape[i][k];
    if (VolumeOf(s.x, s.triangles, CenterOfMass()) < 0) {
        // Clockwise mesh: flip the triangles so the volume (and its gradient) points outwards.
        for (size_t t = 0; t < s.triangles.size(); t += 3)
            std::swap(s.triangles[t + 1], s.triangles[t + 2]);
    }
    s.contactSlot.assign(n, -1);
    s.contactDistance.assign(n, 0);
    s.contactPoint.assign(n, Vector3(0));
    s.contactNormal.assign(n, Vector3(0));
    s.touching.assign(n, 0);
    s.touched.reserve(n);
    s.touchNormal.assign(n, Vector3(0));
    s.touchPush.assign(n, 0);
    // Written once, not only reserved: the list is made for every play and only partly filled,
    // and its pages never written became, once the body was gone, a hole in the heap that the
    // next plays' allocations (road BVHs, meshes) filled page by page, each time a new rise of
    // the resident set. Written, it is resident for the play and its pages are reused after it.
    s.tris.resize(kTriangleCapacity);
    s.tris.clear();
    s.shapes.reserve(kShapeCapacity);
    s.pushes.reserve(kShapeCapacity);
    s.slotHits.reserve(kShapeCapacity);

    // The render mesh: a private copy of the source so that a shared asset is never edited.
    renderMesh_ = std::make_shared<Mesh>(source->Name() + " (cloth)");
    renderMesh_->positions = source->positions;
    renderMesh_->normals = source->normals;
    renderMesh_->uvs = source->uvs;
    renderMesh_->colors = source->colors;
    renderMesh_->indices = source->indices;
    renderMesh_->normals.resize(vertexCount);
    renderMesh_->dynamic = true;
    s.renderToParticle = std::move(toParticle);
    if (renderer) renderer->SetMesh(renderMesh_);

    // The proxy other physics sees: a kinematic sphere that follows the body.
    SceneObject* proxy = Owner().CreateChild("BodyProxy");
    const int layer = PhysicsWorld::LayerIndex("PlayerBody");
    if (layer >= 0) proxy->SetLayer(layer);
    proxy->SetLocalPosition(Owner().InverseTransformPoint(CenterOfMass()));
    auto* body = proxy->AddComponent<RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    proxyCollider_ = proxy->AddComponent<SphereCollider>();
    proxyCollider_->SetTrigger(false);
    proxyCollider_->SetRadius(std::cbrt(s.restVolume * 3 / (4 * 3.14159265f)));
    proxy_ = Ref<SceneObject>(proxy);
}

void ClothActor::OnEnable() {
    solver_ = GetComponentInParent<SoftBodySolver>();
    if (!solver_) {
        LogWarning("ClothActor on '{}': no SoftBodySolver on it or a parent; not simulated",
                   Owner().Name());
        return;
    }
    solver_->AddActor(this);
}

void ClothActor::OnDisable() {
    if (solver_) solver_->RemoveActor(this);
    solver_ = nullptr;
}

void ClothActor::AfterStep(const Vector3& centre) {
    ClothState& s = *state_;
    if (s.x.empty()) return;
    const Vector3 com = centre;
    Owner().SetPosition(com);
    if (SceneObject* proxy = proxy_.Get()) {
        proxy->SetPosition(com);
        // Radius: the mean distance of the particles from the centre, updated when it moves.
        float mean = 0;
        const size_t n = s.x.size();
        size_t i = 0;
#if defined(__SSE__)
        // The distances four at a time as lanes, summed in order.
        const __m128 cx = _mm_set1_ps(com.x), cy = _mm_set1_ps(com.y), cz = _mm_set1_ps(com.z);
        for (; i + 4 <= n; i += 4) {
            __m128 x, y, z;
            ToLanes(&s.x[i].x, x, y, z);
            x = _mm_sub_ps(x, cx);
            y = _mm_sub_ps(y, cy);
            z = _mm_sub_ps(z, cz);
            alignas(16) float d[4];
            _mm_store_ps(d, _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)),
                                                   _mm_mul_ps(z, z))));
            for (float f : d)
                mean += f;
        }
#endif
        for (; i < n; ++i)
            mean += glm::distance(s.x[i], com);
        mean /= static_cast<float>(n);
        if (proxyCollider_ && std::abs(proxyCollider_->Radius() - mean) > 0.01f)
            proxyCollider_->SetRadius(mean);
    }
}

void ClothActor::LateUpdate() {
    ClothState& s = *state_;
    if (!renderMesh_ || s.x.empty() || renderMesh_->positions.size() != s.renderToParticle.size())
        return;
    const Matrix4 toLocal = Owner().WorldToLocal();
    for (size_t v = 0; v < s.renderToParticle.size(); ++v)
        renderMesh_->positions[v] = Vector3(toLocal * glm::vec4(s.x[s.renderToParticle[v]], 1));
    renderMesh_->MarkNormalsStale();
    renderMesh_->MarkChanged();
}

}  // namespace engine
