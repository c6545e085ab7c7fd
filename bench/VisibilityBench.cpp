// The visibility check of frames that are not drawn: 200 mesh renderers against two cameras.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/VisibilityCheck.h"

namespace {

// Times VisibilityCheck::Run alone; the scene is built once and nothing moves between iterations.
void BM_VisibilityCheck200(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    for (int i = 0; i < 2; ++i)
        scene.CreateObject("Camera")->AddComponent<engine::Camera>();
    // One mesh is shared by all 200 renderers.
    const auto mesh = engine::MeshFactory::Box({1, 1, 1});
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject* o = scene.CreateObject("Box");
        // Lays the boxes out in 10 rows of 20. The integer division picks the row: i = 45 gives
        // column 5 and row 2, so x = -5 and z = -1.
        o->SetPosition({float(i % 20) - 10, 0, float(i / 20) * 2 - 5});
        o->AddComponent<engine::MeshRenderer>()->SetMesh(mesh);
    }
    engine.Step(1.0 / 60);
    engine::VisibilityCheck check;
    engine::RenderWorld& world = engine.Module<engine::RenderWorld>();
    // An untimed first run, so that anything allocated only once is not counted per iteration.
    check.Run(world);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state)
        check.Run(world);
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_VisibilityCheck200);

}  // namespace
