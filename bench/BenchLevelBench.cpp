// The benchmark level: the real game (headless, the built-in player) on bench/levels/level1.json,
// a level that holds the props of a busy play, kept here and not among the shipped levels so
// that the figures do not move when those are reworked.
//
// The level file holds 30 pickup items ("items"), 4 gates ("gates"), 2 doors beside the path
// ("doors"), a push button that rains 30 pieces of food ("pushButtons") and 10 targets with the
// bullets and shot points to hit them ("targets", "bullets", "shots"). Whoever adds a kind to the
// level files adds its pieces here too, on or beside the body's straight path (x = 0,
// z 4 .. 50), so that the built-in player still finishes the play.
//
// The first play warms up (the level, its items, the result screen and the switch have all run
// once); the measured frames come from the plays after it.
//
// BM_BenchLevelPlay: one iteration is one whole play and its switch, headless; reports the play
// frames' ms (median, p99; the target is a median of at most 0.5 ms), heap allocations per play
// frame (target 0) and how many play frames allocated at all, and the switch's allocations.
// BM_BenchLevelDrawCalls: the same play drawn offscreen at 720 x 1280; reports the draw calls of
// the play frames (median and most; target at most 60) and the ms per drawn frame.
//
// Both fail when the game logs a warning or an error. With BLOBROAD_BENCH_ALLOC_TRACE set in the
// environment, BM_BenchLevelPlay prints the call stack of every allocation made in a play frame
// (see bench/AllocationTrace.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/AllocationTrace.h"
#include "bench/FrameTimer.h"
#include "bench/PlaySession.h"
#include "engine/render/Renderer.h"

namespace {

const std::string kLevelsDir = BLOBROAD_SOURCE_DIR "/bench/levels";
constexpr int kMaxFramesPerPlay = 60 * 90;
constexpr int kWidth = 720, kHeight = 1280;

// Steps until play `play` (counted from 1) has begun; false, with the benchmark failed, when the
// built-in player does not get there or the game logs a problem on the way.
bool RunToPlay(bench::PlaySession& session, benchmark::State& state, int play) {
    for (int frames = 0; session.PlaysStarted() < play; ++frames) {
        if (frames > kMaxFramesPerPlay * play) {
            state.SkipWithError("the built-in player did not reach the next play in time");
            return false;
        }
        session.Step();
        if (!session.Clean(state)) return false;
    }
    return true;
}

// Steps through the current play and its switch, up to the first frame of the next play, calling
// `frame(inPlay)` around each step: before (with the previous state) and after it.
template <class Before, class After>
bool RunPlay(bench::PlaySession& session, benchmark::State& state, Before before, After after) {
    const int next = session.PlaysStarted() + 1;
    for (int frames = 0; session.PlaysStarted() < next; ++frames) {
        if (frames > kMaxFramesPerPlay) {
            state.SkipWithError("the built-in player did not finish the play in time");
            return false;
        }
        before();
        after(session.Step());
        if (!session.Clean(state)) return false;
    }
    return true;
}

void BM_BenchLevelPlay(benchmark::State& state) {
    bench::PlaySession session("blobroad-bench-level", kLevelsDir);
    if (!session.Start(state) || !RunToPlay(session, state, 2)) return;

    bench::FrameTimer playTimer(1 << 16);
    bench::AllocationCount playAllocs, switchAllocs;
    int plays = 0, playFramesAllocating = 0, frame = 0;
    const bool trace = bench::AllocationTrace::Enabled();
    for (auto _ : state) {
        bench::AllocationCount at;
        std::chrono::steady_clock::time_point t0;
        const bool ok = RunPlay(
            session, state,
            [&] {
                if (trace) bench::AllocationTrace::Begin();
                at = bench::Allocations();
                t0 = std::chrono::steady_clock::now();
            },
            [&](bool inPlay) {
                const auto t1 = std::chrono::steady_clock::now();
                const bench::AllocationCount now = bench::Allocations();
                if (trace) bench::AllocationTrace::End(inPlay, frame);
                ++frame;
                bench::AllocationCount& into = inPlay ? playAllocs : switchAllocs;
                into.count += now.count - at.count;
                into.bytes += now.bytes - at.bytes;
                if (!inPlay) return;
                if (now.count != at.count) ++playFramesAllocating;
                playTimer.Add(std::chrono::duration<double, std::milli>(t1 - t0).count());
            });
        if (!ok) return;
        ++plays;
    }
    const double playFrames = static_cast<double>(playTimer.Count());
    state.counters["play_frames"] = playFrames;
    state.counters["play_allocs/frame"] = static_cast<double>(playAllocs.count) / playFrames;
    state.counters["play_bytes/frame"] = static_cast<double>(playAllocs.bytes) / playFrames;
    state.counters["play_frames_allocating"] = playFramesAllocating;
    state.counters["switch_allocs/switch"] =
        static_cast<double>(switchAllocs.count) / std::max(plays, 1);
    playTimer.Report(state, "play_");
}
BENCHMARK(BM_BenchLevelPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BenchLevelDrawCalls(benchmark::State& state) {
    bench::PlaySession session("blobroad-bench-level-drawn", kLevelsDir);
    if (!session.Start(state, kWidth, kHeight) || !RunToPlay(session, state, 2)) return;
    const engine::Renderer& renderer = *session.App().GetRenderer();

    std::vector<int> drawCalls;
    drawCalls.reserve(1 << 14);
    bench::FrameTimer playTimer(1 << 14);
    for (auto _ : state) {
        std::chrono::steady_clock::time_point t0;
        const bool ok = RunPlay(
            session, state, [&] { t0 = std::chrono::steady_clock::now(); },
            [&](bool inPlay) {
                const auto t1 = std::chrono::steady_clock::now();
                if (!inPlay) return;
                drawCalls.push_back(renderer.LastStats().drawCalls);
                playTimer.Add(std::chrono::duration<double, std::milli>(t1 - t0).count());
            });
        if (!ok) return;
    }
    if (drawCalls.empty()) return;
    std::sort(drawCalls.begin(), drawCalls.end());
    state.counters["draw_calls_median"] = drawCalls[drawCalls.size() / 2];
    state.counters["draw_calls_max"] = drawCalls.back();
    playTimer.Report(state, "drawn_");
}
BENCHMARK(BM_BenchLevelDrawCalls)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
