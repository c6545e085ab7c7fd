// RenderedFrames: times whole engine frames drawn by the GL renderer into an offscreen window:
// builds the scene, warms up, then reports the frame times, allocations per frame, draw calls and
// the renderer's CPU time.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace bench {

/// `renderScale` is the worlds' resolution relative to the frame (the quality settings').
inline void RunRenderedFrames(benchmark::State& state, int width, int height,
                              const std::function<void(engine::Scene&)>& build, int warmupFrames,
                              float renderScale = 1.0f, bool edgeSmoothing = true) {
    engine::Platform platform;
    engine::PlatformConfig config;
    config.width = width;
    config.height = height;
    config.offscreen = true;
    config.openGL = true;
    if (!platform.Init(config)) {
        state.SkipWithError("no offscreen window");
        return;
    }
    engine::Engine engine;
    engine.Quality().renderScale = renderScale;
    engine.Quality().postAntiAliasing = edgeSmoothing;
    engine.Module<engine::RenderWorld>().SetScreenSize(width, height);
    engine::Renderer renderer(engine);
    std::string error;
    if (!renderer.Init(platform.NativeWindow(), width, height, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.SetRenderHook([&] { renderer.Render(); });
    engine.LoadScene(build);
    for (int i = 0; i < warmupFrames; ++i)
        engine.Step(1.0 / 60);  // uploads, pools, fonts and glyphs

    FrameTimer timer(100000);
    const AllocationCount before = Allocations();
    for (auto _ : state)
        timer.Time([&] { engine.Step(1.0 / 60); });
    ReportAllocations(state, before);
    timer.Report(state);
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    state.counters["render_cpu_ms"] = renderer.LastStats().cpuMilliseconds;
}

}  // namespace bench
