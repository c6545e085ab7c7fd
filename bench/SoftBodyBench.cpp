// Soft-body step: one 642-particle body rolling down a triangle-mesh road, pushed forward,
// stepped at the fixed time step through SoftBodyWorld::Step. Reports ms per fixed step (median
// and p99), heap allocations per step, and (as its label) a hash of the particles' positions after
// 400 steps from the start, which shows whether a change to the solver changed its results bit
// for bit (any difference on the way shows in the positions).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bench/AllocationCounter.h"
#include "bench/FrameTimer.h"
#include "bench/SoftBodyRoad.h"

namespace {

// FNV-1a over the bytes of the particles' positions.
uint32_t ParticleHash(const engine::ClothActor& body) {
    uint32_t hash = 2166136261u;
    for (const engine::Vector3& p : body.Positions()) {
        unsigned char bytes[sizeof(float) * 3];
        std::memcpy(bytes, &p.x, sizeof(float));
        std::memcpy(bytes + 4, &p.y, sizeof(float));
        std::memcpy(bytes + 8, &p.z, sizeof(float));
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 16777619u;
    }
    return hash;
}

void BM_SoftBodyStep(benchmark::State& state) {
    char label[32];
    {
        bench::SoftBodyRoad fresh;
        for (int i = 0; i < 400; ++i)
            fresh.Step();
        std::snprintf(label, sizeof(label), "hash400=%08x", ParticleHash(*fresh.body));
    }
    bench::SoftBodyRoad road;
    state.counters["substeps"] = road.solver->substeps;
    for (int i = 0; i < 100; ++i)
        road.Step();  // settle

    bench::FrameTimer timer(100000);
    const bench::AllocationCount before = bench::Allocations();
    for (auto _ : state)
        timer.Time([&] { road.Step(); });
    bench::ReportAllocations(state, before);
    timer.Report(state);
    state.SetLabel(label);
}
BENCHMARK(BM_SoftBodyStep)->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace
