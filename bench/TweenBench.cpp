// Tween engine frame cost: 1,250 running tweens (the game's capacity) advanced by one frame per
// iteration, with heap allocations per frame (the goal is zero).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/tween/TweenEngine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_Tweens1250(benchmark::State& state) {
    engine::TweenEngine tweens;
    tweens.SetCapacity(1250, 175);
    std::vector<float> floats(625, 0.0f);
    std::vector<engine::Vector3> vectors(625, engine::Vector3(0));
    const engine::Ease eases[] = {engine::Ease::OutQuad, engine::Ease::InOutSine,
                                  engine::Ease::OutBack, engine::Ease::OutElastic};
    // Endless yoyo loops of different lengths keep every tween running and crossing loop ends.
    for (int i = 0; i < 625; ++i) {
        const float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
        tweens.Float(0, 1, duration, [&floats, i](float v) { floats[i] = v; })
            .SetEase(eases[i % 4])
            .SetLoops(-1, engine::LoopType::Yoyo);
        engine::Vector3* v = &vectors[i];
        tweens.To([v] { return *v; }, [v](engine::Vector3 x) { *v = x; }, {1, 2, 3}, duration)
            .SetEase(eases[(i + 1) % 4])
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);  // start-up frame: start values read, OnStart fired
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(vectors.data());
    }
    bench::ReportAllocations(state, before);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_Tweens1250);

void BM_Sequences175(benchmark::State& state) {
    engine::TweenEngine tweens;
    tweens.SetCapacity(1250, 175);
    std::vector<float> values(350, 0.0f);
    int calls = 0;
    for (int i = 0; i < 175; ++i) {
        tweens.CreateSequence()
            .Append(tweens.Float(0, 1, 0.5f, [&values, i](float v) { values[2 * i] = v; }))
            .Join(tweens.Float(1, 0, 0.3f, [&values, i](float v) { values[2 * i + 1] = v; }))
            .AppendInterval(0.2f)
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    bench::ReportAllocations(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Sequences175);

}  // namespace
