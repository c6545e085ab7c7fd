// The whole headless frame of real plays (game logic, physics and the soft body; no rendering):
// the game scene over the shipped levels with the built-in player, as `blobroad --headless
// --autoplay` runs it. A first round of every shipped level warms up (every level, result screen
// and switch has run once); the measured frames come from the second round.
//
// BM_HeadlessPlayFrame: one iteration per frame, inside the second play of the busiest level
// (kBusiestLevel: the one whose play frames cost most in BM_PlayShippedLevels).
// BM_PlayShippedLevels: one iteration is a whole round of the levels, frame by frame; reports
// the play frames (from a play's first frame through its result screen) apart from the switch
// frames (the result's button, home, and the next level's background and body being built):
// ms per frame (median, p99), heap allocations per frame or per switch, how many play frames
// allocated at all, and the level whose play frames have the highest median ("busiest_").
//
// Both fail when the game logs a warning or an error. With BLOBROAD_BENCH_ALLOC_TRACE set in the
// environment, BM_PlayShippedLevels prints the call stack of every allocation made in a play frame
// (resolve the addresses with `addr2line -f -C -e blobroad_bench`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/AllocationTrace.h"
#include "bench/FrameTimer.h"
#include "bench/PlaySession.h"

namespace {

constexpr int kMaxFramesPerPlay = 60 * 90;  // a play with its switch takes up to about 50 s
constexpr int kBusiestLevel = 9;            // see BM_PlayShippedLevels' busiest_level

// The shipped levels, played in order.
int LevelCount() {
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(BLOBROAD_SOURCE_DIR "/content/levels"))
        count += e.path().extension() == ".json" ? 1 : 0;
    return count;
}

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

void BM_HeadlessPlayFrame(benchmark::State& state) {
    bench::PlaySession session("blobroad-bench-play");
    if (!session.Start(state) || !RunToPlay(session, state, LevelCount() + kBusiestLevel)) return;
    bench::FrameTimer timer(1 << 16);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state)
        timer.Time([&] { session.Step(); });
    bench::ReportAllocations(state, before);
    timer.Report(state);
    session.Clean(state);
}
BENCHMARK(BM_HeadlessPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_PlayShippedLevels(benchmark::State& state) {
    const bool trace = bench::AllocationTrace::Enabled();
    const int kLevels = LevelCount();
    bench::PlaySession session("blobroad-bench-levels");
    if (!session.Start(state) || !RunToPlay(session, state, kLevels + 1)) return;

    bench::FrameTimer playTimer(1 << 18), switchTimer(1 << 16);
    std::vector<bench::FrameTimer> levelTimers;
    for (int i = 0; i < kLevels; ++i)
        levelTimers.emplace_back(1 << 14);
    bench::AllocationCount playAllocs, switchAllocs;
    int switches = 0, playFramesAllocating = 0;
    for (auto _ : state) {
        const int end = session.PlaysStarted() + kLevels;
        for (int frames = 0;; ++frames) {
            if (frames > kMaxFramesPerPlay * kLevels) {
                state.SkipWithError("the built-in player did not finish the round in time");
                return;
            }
            if (trace) bench::AllocationTrace::Begin();
            const bool wasInPlay = session.InPlay();
            const bench::AllocationCount before = bench::Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            const bool inPlay = session.Step();
            const auto t1 = std::chrono::steady_clock::now();
            const bench::AllocationCount after = bench::Allocations();
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            bench::AllocationCount& into = inPlay ? playAllocs : switchAllocs;
            into.count += after.count - before.count;
            into.bytes += after.bytes - before.bytes;
            if (inPlay && after.count != before.count) ++playFramesAllocating;
            (inPlay ? playTimer : switchTimer).Add(ms);
            if (inPlay) levelTimers[size_t((session.Level() - 1) % kLevels)].Add(ms);
            if (wasInPlay && !inPlay) ++switches;
            if (trace) bench::AllocationTrace::End(inPlay, frames);
            if (!session.Clean(state)) return;
            // The round ends with the first frame of the next round's first play, as the warm-up
            // ended with this round's.
            if (session.PlaysStarted() == end) break;
        }
        if ((session.Level() - 1) % kLevels != 0) {
            state.SkipWithError("the round did not end with the start of level 1");
            return;
        }
    }
    const double playFrames = static_cast<double>(playTimer.Count());
    const double switchFrames = static_cast<double>(switchTimer.Count());
    state.counters["play_frames"] = playFrames;
    state.counters["play_allocs/frame"] = static_cast<double>(playAllocs.count) / playFrames;
    state.counters["play_bytes/frame"] = static_cast<double>(playAllocs.bytes) / playFrames;
    state.counters["play_frames_allocating"] = playFramesAllocating;
    state.counters["switch_frames"] = switchFrames;
    state.counters["switch_allocs/switch"] =
        static_cast<double>(switchAllocs.count) / std::max(switches, 1);
    state.counters["switch_allocs/frame"] = static_cast<double>(switchAllocs.count) / switchFrames;
    playTimer.Report(state, "play_");
    switchTimer.Report(state, "switch_");
    double busiest = -1;
    for (size_t i = 0; i < levelTimers.size(); ++i)
        if (levelTimers[i].Median() > busiest) {
            busiest = levelTimers[i].Median();
            state.counters["busiest_level"] = double(i + 1);
        }
    state.counters["busiest_ms_median"] = busiest;
}
BENCHMARK(BM_PlayShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
