/*
 * Connects coroutine routines to RoutineScheduler. Each wait's await_suspend records in the
 * scheduler what the routine's slot waits for, and control then drops back to whoever resumed the
 * coroutine. Nested routines share the slot of their outermost routine: awaiting one makes it the
 * slot's current coroutine, and its end hands the slot back to the parent.
 */
#include "engine/core/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <stdexcept>

#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {

// Size-class pool for coroutine frames: freed frames are kept for reuse, so routines started in
// steady state reuse memory instead of reaching the heap. Main thread only, like all routines.
class FramePool {
public:
    static constexpr std::array<std::size_t, 6> kSizes{128, 256, 512, 1024, 2048, 4096};

    void* Allocate(std::size_t size) {
        const int c = ClassOf(size);
        if (c < 0) return ::operator new(size);
        if (FreeBlock* b = free_[c]) {
            free_[c] = b->next;
            return b;
        }
        // The whole class size is allocated, not the requested one, so the block fits every later
        // frame of that class: a 300-byte frame takes 512 bytes and can be reused for one of 500.
        return ::operator new(kSizes[c]);
    }
    void Release(void* p, std::size_t size) noexcept {
        const int c = ClassOf(size);
        if (c < 0) {
            ::operator delete(p);
            return;
        }
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[c];
        free_[c] = b;
    }

private:
    // The link lives inside the freed frame's own memory, so keeping a block costs nothing extra.
    struct FreeBlock {
        FreeBlock* next;
    };
    static int ClassOf(std::size_t size) {
        for (std::size_t i = 0; i < kSizes.size(); ++i)
            if (size <= kSizes[i]) return static_cast<int>(i);
        return -1;
    }
    std::array<FreeBlock*, kSizes.size()> free_{};
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

RoutineScheduler& SchedulerOf(Routine::Handle h) {
    RoutineScheduler* s = h.promise().scheduler;
    if (!s) throw std::logic_error("a routine must be started on a component before it waits");
    return *s;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Pool().Allocate(size);
}
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    Pool().Release(p, size);
}

void Routine::promise_type::unhandled_exception() {
    std::string message = "unknown exception";
    try {
        // Rethrown only to read its message; the exception stops here and the coroutine goes on to
        // its final suspend.
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    if (scheduler) scheduler->Fail(slot, message);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // After a failure the parent must not run on: the no-op coroutine gives control back to the
    // scheduler, which then destroys the whole chain from the root.
    if (p.parent && p.scheduler && !p.scheduler->Failed(p.slot)) {
        p.scheduler->SetCurrent(p.slot, p.parent);
        return p.parent;
    }
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    c.scheduler = parent.promise().scheduler;
    c.slot = parent.promise().slot;
    c.parent = parent;
    // Set before the child starts, so that a wait inside it later resumes the child and not the
    // parent.
    if (c.scheduler) c.scheduler->SetCurrent(c.slot, child);
    return child;
}

Routine::NestedAwaiter::~NestedAwaiter() {
    // Runs when the await ends or when the parent's frame is destroyed during a wait, so
    // destroying a root frees its nested chain.
    if (child) child.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).SetWait(h.promise().slot, RoutineScheduler::WaitKind::GameTime, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).SetWait(h.promise().slot, RoutineScheduler::WaitKind::RealTime, seconds);
}
void WaitForNextFrame::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).SetWait(h.promise().slot, RoutineScheduler::WaitKind::NextFrame, 0);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).SetWait(h.promise().slot, RoutineScheduler::WaitKind::EndOfFrame, 0);
}

bool WaitForRoutine::await_ready() const noexcept {
    return !other;
}
void WaitForRoutine::await_suspend(Routine::Handle h) const {
    SchedulerOf(h).SetWait(h.promise().slot, RoutineScheduler::WaitKind::Routine, 0, other);
}

}  // namespace engine
