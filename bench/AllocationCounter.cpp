#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Every block carries its requested size just before the pointer handed out, so that unsized
// delete (which libraries still call) can keep the live byte count exact. Plain blocks have a
// header of the default new alignment; aligned blocks a header of their alignment, which the
// aligned delete forms are given back.
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kHeader <= alignof(std::max_align_t), "malloc must honour the default new alignment");
static_assert(kHeader >= sizeof(std::size_t));

constinit std::atomic<std::uint64_t> gCount{0};
constinit std::atomic<std::uint64_t> gBytes{0};
constinit std::atomic<std::uint64_t> gLive{0};
constinit std::atomic<std::uint64_t> gPeak{0};
constinit std::atomic<bench::AllocationHook> gHook{nullptr};

void CountNew(std::size_t size) {
    gCount.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(size, std::memory_order_relaxed);
    const std::uint64_t live = gLive.fetch_add(size, std::memory_order_relaxed) + size;
    std::uint64_t peak = gPeak.load(std::memory_order_relaxed);
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    if (const bench::AllocationHook hook = gHook.load(std::memory_order_relaxed)) hook(size);
}

std::size_t HeaderFor(std::align_val_t alignment) {
    const auto a = static_cast<std::size_t>(alignment);
    return a > kHeader ? a : kHeader;
}

// Allocates `size` bytes behind a header of `header` bytes (a power of two, >= kHeader), calling
// the new handler until it succeeds; throws std::bad_alloc when there is no handler.
void* Allocate(std::size_t size, std::size_t header) {
    if (size > static_cast<std::size_t>(-1) - 2 * header) throw std::bad_alloc();
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t total = header + (size + header - 1) / header * header;
    for (;;) {
        void* base = header == kHeader ? std::malloc(total) : std::aligned_alloc(header, total);
        if (base) {
            auto* user = static_cast<unsigned char*>(base) + header;
            reinterpret_cast<std::size_t*>(user)[-1] = size;
            CountNew(size);
            return user;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void Free(void* p, std::size_t header) noexcept {
    if (!p) return;
    auto* user = static_cast<unsigned char*>(p);
    gLive.fetch_sub(reinterpret_cast<std::size_t*>(user)[-1], std::memory_order_relaxed);
    std::free(user - header);
}

void* AllocateNoThrow(std::size_t size, std::size_t header) noexcept {
    try {
        return Allocate(size, header);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size, kHeader);
}
void* operator new[](std::size_t size) {
    return Allocate(size, kHeader);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, kHeader);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, kHeader);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, HeaderFor(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, HeaderFor(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, HeaderFor(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, HeaderFor(a));
}

// The sized forms ignore the size given: the header holds the one that was counted.
void operator delete(void* p) noexcept {
    Free(p, kHeader);
}
void operator delete[](void* p) noexcept {
    Free(p, kHeader);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p, kHeader);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p, kHeader);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p, kHeader);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p, kHeader);
}
void operator delete(void* p, std::align_val_t a) noexcept {
    Free(p, HeaderFor(a));
}
void operator delete[](void* p, std::align_val_t a) noexcept {
    Free(p, HeaderFor(a));
}
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
    Free(p, HeaderFor(a));
}
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept {
    Free(p, HeaderFor(a));
}
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    Free(p, HeaderFor(a));
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    Free(p, HeaderFor(a));
}

namespace bench {

AllocationCount Allocations() {
    return {gCount.load(std::memory_order_relaxed), gBytes.load(std::memory_order_relaxed)};
}

std::uint64_t LiveBytes() {
    return gLive.load(std::memory_order_relaxed);
}

std::uint64_t PeakLiveBytes() {
    return gPeak.load(std::memory_order_relaxed);
}

void ResetPeakLiveBytes() {
    gPeak.store(LiveBytes(), std::memory_order_relaxed);
}

void SetAllocationHook(AllocationHook hook) {
    gHook.store(hook, std::memory_order_relaxed);
}

void ReportAllocations(benchmark::State& state, AllocationCount before) {
    const AllocationCount now = Allocations();  // before the counter map allocates
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(now.count - before.count), benchmark::Counter::kAvgIterations);
    state.counters["bytes/iter"] = benchmark::Counter(static_cast<double>(now.bytes - before.bytes),
                                                      benchmark::Counter::kAvgIterations);
}

}  // namespace bench
