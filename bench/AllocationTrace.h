// AllocationTrace: the call stacks of the allocations of one frame, kept without allocating and
// printed once the frame turns out to be one that should not allocate. Turned on by
// BLOBROAD_BENCH_ALLOC_TRACE in the environment; resolve the printed addresses with
// `addr2line -f -C -e blobroad_bench`.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "bench/AllocationCounter.h"

namespace bench {

class AllocationTrace {
public:
    /// Whether BLOBROAD_BENCH_ALLOC_TRACE is set; when it is, loads the unwinder and the
    /// recorder now, not inside the hook.
    static bool Enabled() {
        static const bool on = [] {
            if (!std::getenv("BLOBROAD_BENCH_ALLOC_TRACE")) return false;
            void* warm[1];
            backtrace(warm, 1);
            Get();
            return true;
        }();
        return on;
    }
    /// Starts recording the allocations of a frame.
    static void Begin() { SetAllocationHook(&Hook); }
    /// Stops recording; prints what was recorded when `print`, then forgets it.
    static void End(bool print, int frame) {
        SetAllocationHook(nullptr);
        AllocationTrace& r = Get();
        for (int i = 0; print && i < r.count_; ++i) {
            std::fprintf(stderr, "-- play frame %d: allocation of %zu bytes\n", frame,
                         r.stacks_[i].bytes);
            std::fflush(stderr);
            backtrace_symbols_fd(r.stacks_[i].frames.data(), r.stacks_[i].depth, STDERR_FILENO);
        }
        r.count_ = 0;
    }

private:
    static constexpr int kDepth = 24, kStacks = 4096;
    struct Stack {
        std::size_t bytes;
        int depth;
        std::array<void*, kDepth> frames;
    };

    static AllocationTrace& Get() {
        static AllocationTrace* recorder = new AllocationTrace();  // before the hook is set
        return *recorder;
    }
    static void Hook(std::size_t bytes) {
        AllocationTrace& r = Get();
        if (r.inside_ || r.count_ == kStacks) return;
        r.inside_ = true;
        Stack& s = r.stacks_[r.count_++];
        s.bytes = bytes;
        s.depth = backtrace(s.frames.data(), kDepth);
        r.inside_ = false;
    }

    std::array<Stack, kStacks> stacks_;
    int count_ = 0;
    bool inside_ = false;
};

}  // namespace bench
