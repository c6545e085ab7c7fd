// Frame-loop benchmarks: Update dispatch, routines waiting and resuming, with heap allocations
// per frame counted by the replaced global operator new (AllocationCounter).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// N objects each carrying a T, a few warm-up frames, then one frame per iteration with the
// allocations counted.
template <class T>
void RunFrames(benchmark::State& state, const char* name, int warmUpFrames) {
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.GetScene().CreateObject(name)->AddComponent<T>();
    for (int i = 0; i < warmUpFrames; ++i)
        engine.Step(kFrame);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state)
        engine.Step(kFrame);
    bench::ReportAllocations(state, before);
    state.counters[name] = static_cast<double>(state.range(0));
}

class Spinner : public engine::Component {
public:
    void Update() override { angle += GetTime().DeltaTime(); }
    float angle = 0;
};

// One frame of a scene with N components that each do a little work in Update.
void BM_UpdateDispatch(benchmark::State& state) {
    RunFrames<Spinner>(state, "components", 1);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000);

class Waiter : public engine::Component {
public:
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            co_await engine::WaitForNextFrame{};
            co_await engine::WaitForSeconds{0.05f};
        }
    }
};

// One frame with N routines alternating between next-frame and timed waits.
void BM_RoutinesWaitAndResume(benchmark::State& state) {
    RunFrames<Waiter>(state, "routines", 10);
}
BENCHMARK(BM_RoutinesWaitAndResume)->Arg(1000);

class Burst : public engine::Component {
public:
    void Update() override { StartRoutine(Once()); }
    engine::Routine Once() { co_await engine::WaitForNextFrame{}; }
};

// Starting a short routine every frame on each of N components: pooled coroutine frames.
void BM_RoutineStartEveryFrame(benchmark::State& state) {
    RunFrames<Burst>(state, "components", 10);
}
BENCHMARK(BM_RoutineStartEveryFrame)->Arg(100);

}  // namespace
