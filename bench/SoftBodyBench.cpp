// Soft-body step: one 642-particle body rolling down a triangle-mesh road, pushed forward,
// stepped at the fixed time step through SoftBodyWorld::Step. Reports ms per fixed step (median
// and p99) and heap allocations per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/physics/softbody/SoftBodyWorld.h"
#include "engine/render/MeshFactory.h"

namespace {

void BM_SoftBodyStep(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::RoadPiece piece;
    piece.length = 3000;
    auto* road = scene.CreateObject("Road");
    road->SetPosition({0, 0, -2});
    road->AddComponent<engine::MeshCollider>()->SetMesh(engine::MeshFactory::Road(piece));
    road->AddComponent<engine::SoftBodyCollider>();
    auto* root = scene.CreateObject("Solver");
    auto* solver = root->AddComponent<engine::SoftBodySolver>();
    auto* object = scene.CreateObject("Body", root);
    object->SetActive(false);
    auto* body = object->AddComponent<engine::ClothActor>();
    body->sourceMesh = engine::MeshFactory::Icosphere(0.5f, 3);
    object->SetPosition({0, 0.55f, 0});
    object->SetActive(true);
    state.counters["substeps"] = solver->substeps;

    engine::SoftBodyWorld& world = engine.Module<engine::SoftBodyWorld>();
    const auto step = [&] {
        body->AddForce({0, 0, 2.7f}, engine::ForceMode::Acceleration);  // pressure 3's push
        world.Step(0.02f);
    };
    for (int i = 0; i < 100; ++i)
        step();  // settle

    bench::FrameTimer timer(100000);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state)
        timer.Time([&] { step(); });
    bench::ReportAllocations(state, before);
    timer.Report(state);
}
BENCHMARK(BM_SoftBodyStep)->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace
