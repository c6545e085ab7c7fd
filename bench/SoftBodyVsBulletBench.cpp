// Our soft body beside Bullet's btSoftBody at comparable quality, in one process: the same
// 642-vertex icosphere (radius 0.5 m, 1 kg) held round by pressure, with edges and bending, on the
// same triangle-mesh road, pushed forward at 2.7 m/s², stepped at 0.02 s. Ours runs 4 substeps
// of one constraint iteration; Bullet one step of 4 position iterations (its velocity and drift
// solvers off), pressure and volume matching, its default collision margin (a smaller one lets
// the body sink through the road). The two are stepped in turn, so both see the same machine
// load. Reports each median (ms per step) and their ratio (Bullet's over ours), and each body's
// height and forward travel over the timed steps (both stay on the road).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <memory>
#include <vector>

#include "bench/FrameTimer.h"
#include "bench/SoftBodyRoad.h"
#include "engine/render/Mesh.h"

namespace {

constexpr int kSteps = 1500;

// Bullet's world with the road and the body in it.
class BulletRoad {
public:
    BulletRoad() {
        dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
        world_ = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher_.get(), &broadphase_,
                                                            &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        info_ = &world_->getWorldInfo();
        info_->m_gravity = btVector3(0, -9.81f, 0);
        info_->m_broadphase = &broadphase_;
        info_->m_dispatcher = dispatcher_.get();
        info_->m_sparsesdf.Initialize();

        road_ = bench::SoftBodyRoad::RoadMesh();
        btTransform pose;
        pose.setIdentity();
        for (const engine::Vector3& p : road_->positions)
            roadVertices_.insert(roadVertices_.end(), {p.x, p.y, p.z});
        roadIndices_.assign(road_->indices.begin(), road_->indices.end());
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(roadIndices_.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(roadIndices_.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(road_->positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(roadVertices_.data());
        part.m_vertexStride = 3 * sizeof(float);
        triangles_.addIndexedMesh(part, PHY_INTEGER);
        roadShape_ = std::make_unique<btBvhTriangleMeshShape>(&triangles_, true);
        pose.setOrigin(btVector3(0, 0, bench::SoftBodyRoad::kRoadStart));
        btRigidBody::btRigidBodyConstructionInfo ground(0, nullptr, roadShape_.get());
        ground.m_startWorldTransform = pose;
        ground.m_friction = 0.3f;
        ground_ = std::make_unique<btRigidBody>(ground);
        world_->addRigidBody(ground_.get());

        const auto sphere = engine::MeshFactory::Icosphere(bench::SoftBodyRoad::kRadius,
                                                           bench::SoftBodyRoad::kSubdivisions);
        std::vector<btScalar> vertices;
        for (const engine::Vector3& p : sphere->positions)
            vertices.insert(vertices.end(), {p.x, p.y + bench::SoftBodyRoad::kStartHeight, p.z});
        std::vector<int> indices(sphere->indices.begin(), sphere->indices.end());
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            std::swap(indices[t + 1], indices[t + 2]);
        body_ = btSoftBodyHelpers::CreateFromTriMesh(*info_, vertices.data(), indices.data(),
                                                     static_cast<int>(indices.size() / 3), true);
        btSoftBody::Material* material = body_->m_materials[0];
        material->m_kLST = 1;  // stiff edges, as ours (compliance 0)
        material->m_kAST = 1;
        body_->generateBendingConstraints(2, material);
        body_->m_cfg.piterations = 4;
        body_->m_cfg.viterations = 0;
        body_->m_cfg.diterations = 0;
        body_->m_cfg.citerations = 4;
        body_->m_cfg.kPR = 2;        // pressure: holds the body about as round as ours
        body_->m_cfg.kVC = 20;       // and volume matching, as our volume constraint
        body_->m_cfg.kDF = 0.3f;     // friction, as our body's material
        body_->m_cfg.kDP = 0.0004f;  // 0.02 per second, as our solver's damping
        body_->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        body_->setTotalMass(1, true);
        body_->setPose(true, false);
        world_->addSoftBody(body_);
    }

    ~BulletRoad() {
        world_->removeSoftBody(body_);
        delete body_;
        world_->removeRigidBody(ground_.get());
    }

    void Step() {
        const btScalar nodeMass = 1.0f / static_cast<btScalar>(body_->m_nodes.size());
        body_->addForce(btVector3(0, 0, bench::SoftBodyRoad::kPush * nodeMass));
        world_->stepSimulation(bench::SoftBodyRoad::kStep, 0);
    }

    engine::Vector3 Centre() const {
        btVector3 sum(0, 0, 0);
        for (int i = 0; i < body_->m_nodes.size(); ++i)
            sum += body_->m_nodes[i].m_x;
        sum /= static_cast<btScalar>(body_->m_nodes.size());
        return {sum.x(), sum.y(), sum.z()};
    }
    int Nodes() const { return body_->m_nodes.size(); }

private:
    btSoftBodyRigidBodyCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btSoftRigidDynamicsWorld> world_;
    btSoftBodyWorldInfo* info_ = nullptr;
    std::shared_ptr<engine::Mesh> road_;
    std::vector<float> roadVertices_;
    std::vector<int> roadIndices_;
    btTriangleIndexVertexArray triangles_;
    std::unique_ptr<btCollisionShape> roadShape_;
    std::unique_ptr<btRigidBody> ground_;
    btSoftBody* body_ = nullptr;
};

void BM_SoftBodyVsBullet(benchmark::State& state) {
    bench::SoftBodyRoad ours;
    BulletRoad bullet;
    for (int i = 0; i < 100; ++i) {  // settle both
        ours.Step();
        bullet.Step();
    }
    const engine::Vector3 oursStart = ours.body->CenterOfMass(), bulletStart = bullet.Centre();
    bench::FrameTimer oursTimer(kSteps), bulletTimer(kSteps);
    for (auto _ : state) {
        oursTimer.Time([&] { ours.Step(); });
        bulletTimer.Time([&] { bullet.Step(); });
    }
    const engine::Vector3 oursEnd = ours.body->CenterOfMass(), bulletEnd = bullet.Centre();
    oursTimer.Report(state, "ours_");
    bulletTimer.Report(state, "bullet_");
    state.counters["ratio"] = state.counters["bullet_ms_median"] / state.counters["ours_ms_median"];
    state.counters["ours_height"] = oursEnd.y;
    state.counters["bullet_height"] = bulletEnd.y;
    state.counters["ours_travel"] = oursEnd.z - oursStart.z;
    state.counters["bullet_travel"] = bulletEnd.z - bulletStart.z;
    state.counters["bullet_nodes"] = bullet.Nodes();
}
BENCHMARK(BM_SoftBodyVsBullet)->Unit(benchmark::kMillisecond)->Iterations(kSteps);

}  // namespace
