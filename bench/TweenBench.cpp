// Tween engine frame cost: 1,250 running tweens (the game's capacity) advanced by one frame per
// iteration, with heap allocations per frame (the goal is zero).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fills the tween capacity exactly: 625 passes, each starting one float tween and one vector
// tween.
void BM_Tweens1250(benchmark::State& state) {
    engine::TweenEngine tweens;
    tweens.SetCapacity(1250, 175);
    // Both vectors get their full size here and must not grow later, since the setters write into
    // their elements and the vector tweens hold raw pointers to them.
    std::vector<float> floats(625, 0.0f);
    std::vector<engine::Vector3> vectors(625, engine::Vector3(0));
    const engine::Ease eases[] = {engine::Ease::OutQuad, engine::Ease::InOutSine,
                                  engine::Ease::OutBack, engine::Ease::OutElastic};
    // Endless yoyo loops of different lengths keep every tween running and crossing loop ends.
    for (int i = 0; i < 625; ++i) {
        // Lengths run from 0.5 s at i = 0 to 0.99 s at i = 49, then start again at i = 50. The
        // loop ends are therefore spread over many frames instead of falling on one.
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
    // Counted from here so that building the tweens and their start-up frame stay out of the
    // allocations per frame.
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        // Makes the buffers count as used, so the compiler cannot drop the setters' writes.
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(vectors.data());
    }
    bench::ReportAllocations(state, before);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
// No iteration count is fixed, so the library picks one; the endless loops keep the load the same
// however many frames it runs.
BENCHMARK(BM_Tweens1250);

// The mix the game makes: transform tweens on scene objects (pops and squashes that scale with
// OutBack or OutQuad, props that move on one axis), plus fades of a float alpha and of a colour
// through setters. Each transform tween watches its object.
void BM_GameTweens1250(benchmark::State& state) {
    // Only provides the scene objects. It is never stepped here, and the tweens live in their own
    // engine below, so the timed loop holds tween work alone.
    engine::Engine engine;
    engine::TweenEngine tweens;
    tweens.SetCapacity(1250, 175);
    // Sized for every i so that a tween can use its own index directly; only the passes ending in
    // 8 use an alpha and those ending in 9 a colour.
    std::vector<float> alphas(1250, 1.0f);
    std::vector<engine::Color> colors(1250, engine::Color(1, 1, 1, 1));
    for (int i = 0; i < 1250; ++i) {
        engine::SceneObject* o = engine.GetScene().CreateObject("prop");
        const float duration = 0.3f + 0.01f * static_cast<float>(i % 50);
        // Of the 1250 tweens, 375 scale by a vector, 250 scale by one factor, 250 move on local y
        // and 125 move on y. Another 125 fade an alpha and 125 fade a colour.
        switch (i % 10) {
            case 0:
            case 1:
            case 2:
                tweens.Scale(o, engine::Vector3(1.2f, 1.2f, 1), duration)
                    .SetEase(engine::Ease::OutBack)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 3:
            case 4:
                // Sets no ease, so these tweens run with the engine's default.
                tweens.Scale(o, 1.15f, duration).SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 5:
            case 6:
                tweens.LocalMoveY(o, 0.5f, duration)
                    .SetEase(engine::Ease::InQuad)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 7:
                tweens.MoveY(o, 1.0f, duration)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 8: {
                float* a = &alphas[i];
                tweens.To([a] { return *a; }, [a](float v) { *a = v; }, 0.0f, duration)
                    .SetEase(engine::Ease::InOutQuad)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            }
            default: {
                engine::Color* c = &colors[i];
                tweens
                    .To([c] { return *c; }, [c](engine::Color v) { *c = v; },
                        engine::Color(1, 0.8f, 0.2f, 0), duration)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            }
        }
    }
    // Runs the first update outside the measurement, as in BM_Tweens1250.
    tweens.Update(kFrame, kFrame);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(alphas.data());
        benchmark::DoNotOptimize(colors.data());
    }
    bench::ReportAllocations(state, before);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_GameTweens1250);

// Measures nested tweens: 175 sequences, the full sequence capacity set below, each with two float
// tweens, a pause and a callback.
void BM_Sequences175(benchmark::State& state) {
    engine::TweenEngine tweens;
    tweens.SetCapacity(1250, 175);
    // Two slots per sequence: sequence 3 writes slots 6 and 7, and the last one, 174, writes 348
    // and 349.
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
    // Keeps the callbacks' counter observable, so the increments are not optimised away.
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Sequences175);

}  // namespace
