// Time-scale group benchmark: one global clock and one group holding 500 running tweens, 20
// particle systems (each with two active children) and 40 dynamic rigid bodies. Each iteration
// changes the clock's local scale (0.5 and 2 in turn, so the bodies' masses stay bounded) and runs
// UpdateTimeScale, which computes the clock and applies its scale to everything in the group.
// Reports ms per UpdateTimeScale (median and p99) and heap allocations per call (the goal is 0).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/timescale/GlobalClock.h"
#include "game/timescale/TimeScaleControl.h"
#include "game/timescale/TimeScaleGroup.h"

namespace {

constexpr int kIterations = 20000;  // the timer's room is reserved for exactly these

void BM_TimeScaleGroupUpdate(benchmark::State& state) {
    engine::Engine engine;
    engine.Module<engine::PhysicsWorld>();
    engine.Tweens().SetCapacity(600, 50);
    game::GlobalClock* clock = nullptr;
    game::TimeScaleGroup* group = nullptr;
    engine.LoadScene([&](engine::Scene& scene) {
        engine::SceneObject* controlObject = scene.CreateObject("TimeScaleControl");
        controlObject->AddComponent<game::TimeScaleControl>();
        clock = controlObject->AddComponent<game::GlobalClock>();
        clock->SetKey("Root");
        group = controlObject->CreateChild("Group")->AddComponent<game::TimeScaleGroup>();
        group->SetGlobalClockKey("Root");
    });
    engine.Step(1.0 / 60);  // starts: the group's lists are fresh from here on
    engine::Scene& scene = engine.GetScene();
    static float values[500];
    for (int i = 0; i < 500; ++i)
        group->Register(engine.Tweens()
                            .Float(0, 1, 1000, [i](float v) { values[i] = v; })
                            .SetLoops(-1, engine::LoopType::Yoyo));
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject* effect = scene.CreateObject("Effect");
        for (int c = 0; c < 2; ++c)
            effect->CreateChild("Part")->AddComponent<engine::ParticleSystem>();
        group->Register(effect->AddComponent<engine::ParticleSystem>());
    }
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject* ball = scene.CreateObject("Ball");
        ball->SetPosition({(i % 8) * 2.0f, 2.0f + (i / 8) * 2.0f, 0});
        ball->AddComponent<engine::SphereCollider>();
        auto* body = ball->AddComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        group->Register(body);
    }
    float scale = 0.5f;
    for (int i = 0; i < 10; ++i) {  // warm-up: bodies built, tweens started
        engine.Step(1.0 / 60);
        clock->SetLocalTimeScale(scale = 2.5f - scale);
        clock->UpdateTimeScale();
    }

    bench::FrameTimer timer(kIterations);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state) {
        clock->SetLocalTimeScale(scale = 2.5f - scale);
        timer.Time([&] { clock->UpdateTimeScale(); });
    }
    bench::ReportAllocations(state, before);
    timer.Report(state);
    state.counters["tweens"] = static_cast<double>(group->ContainerTweens().size());
    state.counters["bodies"] = static_cast<double>(group->ContainerRigidbodys().size());
    benchmark::DoNotOptimize(values);
}
BENCHMARK(BM_TimeScaleGroupUpdate)->Iterations(kIterations);

}  // namespace
