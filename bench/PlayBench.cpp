// The whole headless frame of a play (game logic, physics and the soft body; no rendering): the
// game scene with the built-in player, measured frame by frame once the play is under way.
// Reports ms per frame (median, p99) and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimer.h"
#include "engine/runtime/Application.h"
#include "game/scene/GameScene.h"

namespace {

void BM_HeadlessPlayFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "blobroad-bench-play";
    std::filesystem::remove_all(dir);
    engine::ApplicationOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.seed = 1;  // the same play every run
    engine::Application app(options);
    std::string error;
    if (!app.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::GameSceneOptions scene;
    scene.autoplayPlays = 1000;
    app.Load([&](engine::Application& a) { game::BuildGameScene(a, scene); });
    for (int i = 0; i < 60 * 4; ++i)
        app.StepFrame();  // title, home, and into the first play

    bench::FrameTimer timer(1 << 20);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state)
        timer.Time([&] { app.StepFrame(); });
    bench::ReportAllocations(state, before);
    timer.Report(state);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
