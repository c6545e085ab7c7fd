// AllocationCounter: the bench executable's replacement of global operator new and delete, which
// counts heap allocations, requested bytes, and current and peak live bytes.
//
// Linking bench/AllocationCounter.cpp replaces every form of new and delete (plain, array,
// nothrow, aligned, sized) for the whole process; counters are relaxed atomics, so they are exact
// totals but not a synchronisation point between threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

/// Totals since the process started: allocations made and bytes requested by them.
struct AllocationCount {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

AllocationCount Allocations();

/// Bytes requested by allocations not yet freed.
std::uint64_t LiveBytes();
/// Highest LiveBytes() since the start or the last ResetPeakLiveBytes().
std::uint64_t PeakLiveBytes();
/// Restarts the peak at the current live bytes (call before the part to be measured).
void ResetPeakLiveBytes();

/// Called on every counted allocation with its requested size, on the allocating thread, while
/// set; null (the default) turns it off. The hook must not allocate with operator new (it is
/// called from inside it); the benchmarks use it to print where allocations come from.
using AllocationHook = void (*)(std::size_t bytes);
void SetAllocationHook(AllocationHook hook);

/// Adds "allocs/iter" and "bytes/iter" counters for the allocations made since `before`
/// (take it with Allocations() just before the benchmark loop; call this right after it).
void ReportAllocations(benchmark::State& state, AllocationCount before);

}  // namespace bench
