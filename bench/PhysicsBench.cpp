// Rigid-world benchmark: 40 dynamic boxes sliding down a tilted triangle-mesh road, each box with
// a contact listener. Reports ms per physics step (median and p99) and heap allocations per step,
// Bullet's included (its allocations are routed through operator new).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFactory.h"

namespace {

class ContactCounter : public engine::Component {
public:
    int contacts = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++contacts; }
    void OnCollisionStay(const engine::Collision& c) override { contacts += c.contactCount > 0; }
};

void BuildScene(engine::Scene& scene) {
    engine::RoadPiece piece;
    piece.length = 10;
    piece.width = 4;
    const auto mesh = engine::MeshFactory::Road(piece);
    engine::SceneObject* road = scene.CreateObject("Road");
    road->SetEulerAngles({25, 0, 0});  // downhill along +Z
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject* part = road->CreateChild("Piece");
        part->SetLocalPosition({0, 0, i * piece.length});
        part->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    }
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject* box = scene.CreateObject("Box");
        const engine::Vector3 local((i % 4) * 0.8f - 1.2f, 0.4f, 2.0f + (i / 4) * 0.9f);
        box->SetPosition(road->TransformPoint(local));
        box->SetRotation(road->Rotation());
        box->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        box->AddComponent<engine::RigidBody>()->SetMass(1);
        box->AddComponent<ContactCounter>();
    }
}

void BM_PhysicsStep40BoxesOnMeshRoad(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld& world = engine.Module<engine::PhysicsWorld>();
    BuildScene(engine.GetScene());
    for (int i = 0; i < 200; ++i)  // land, and let Bullet's arrays reach their high marks
        world.Step(0.02f);
    bench::FrameTimer timer(4096);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state)
        timer.Time([&] { world.Step(0.02f); });
    bench::ReportAllocations(state, before);
    timer.Report(state);
}
BENCHMARK(BM_PhysicsStep40BoxesOnMeshRoad)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
