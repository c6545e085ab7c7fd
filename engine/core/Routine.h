// Routine: a deferred action written as a C++20 coroutine. A routine is started on a component
// (its owner) and resumes on the frame loop after each wait:
//
//     Routine Blink(SceneObject& o) {
//         co_await WaitForSeconds{0.4f};       // game seconds: 0.8 s of real time at scale 0.5
//         o.SetActive(false);
//         co_await WaitForSecondsRealtime{1};  // real seconds, also while game time stands still
//         co_await WaitForNextFrame{};
//         co_await WaitForEndOfFrame{};        // after this frame's render
//         co_await Other();                    // runs a nested routine to its end
//         co_await handle;                     // waits for another started routine to end
//     }
//
// A routine ends when it returns, when its owner's object is deactivated or destroyed, or when the
// owner stops its routines; its frame is freed then. Why coroutines: sequences read top to bottom
// and keep their locals, and a suspended routine costs nothing per frame but one check.
// Coroutine frames come from a size-class pool, so starting routines in steady state does not
// reach the heap.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace engine {

class RoutineScheduler;

/// Names a started routine; stale handles are harmless.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: empty handle
    explicit operator bool() const { return generation != 0; }
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;                           // the scheduler entry running this routine
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    bool Valid() const { return static_cast<bool>(h_); }

    /// Awaiting a routine runs it inline to its end, honouring each of its waits.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
        ~NestedAwaiter();
    };
    NestedAwaiter operator co_await() && {
        NestedAwaiter a{h_};
        h_ = {};
        return a;
    }

    /// Takes the coroutine out (the scheduler owns it from then on).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

/// Resume after `seconds` of game time (scaled by the time scale). Always at least one frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resume after `seconds` of real time, also while game time stands still.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resume in the next frame's routine pass.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resume at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Awaiting a started routine's handle waits until it has ended.
struct WaitForRoutine {
    RoutineHandle other;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(RoutineHandle h) {
    return {h};
}

}  // namespace engine
