// Tween: a small value handle to one pooled tween of a TweenEngine, with the fluent set-up API.
//
// A handle is a pool index plus a generation: once its tween is killed (or its slot reused) every
// call is a harmless no-op and the queries read "inactive". Handles are valid while the engine
// that made them lives. Set-up calls (ease, delay, loops, relative, from, callbacks) belong right
// after creation, before the tween's first update.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenEngine;
namespace tween {
struct TweenRecord;
}

/// How a tween or sequence repeats: from the start, back and forth, or on from each loop's end.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;

    // --- state ----------------------------------------------------------------------------------
    /// True until the tween is killed (a completed tween with auto-kill is killed).
    bool IsActive() const;
    /// Active, not paused and not complete (a tween inside a sequence follows its sequence).
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds played since the delay ended (all loops, or the current loop only).
    float Elapsed(bool includeLoops = true) const;
    /// Seconds of one loop, or of all loops (infinity when endless); 0 when inactive.
    float Duration(bool includeLoops = true) const;
    float TimeScale() const;

    // --- control --------------------------------------------------------------------------------
    /// Kills the tween; with `complete` it first jumps to its end and fires OnComplete.
    void Kill(bool complete = false);
    /// Jumps to the end (an endless tween: the end of its current loop) and fires OnComplete.
    void Complete();
    void Pause();
    void Play();
    /// Back to the start value, the delay played again.
    void Restart();

    // --- set-up (fluent) ------------------------------------------------------------------------
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0);
    /// Seconds before the first loop starts; negative is an argument error.
    Tween& SetDelay(float seconds);
    /// `count` loops (-1 endless, 0 counts as 1; below -1 is an argument error).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// The end value is read as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// true: advance in real time, so the tween runs while the game time scale is 0.
    Tween& SetUpdate(bool unscaled);
    /// Multiplies the tween's delta time; negative is an argument error.
    Tween& SetTimeScale(float scale);
    Tween& SetId(int id);
    Tween& SetId(std::string_view id);
    /// The object the tween animates (for Kill(target)); the tween is killed once it is deleted.
    Tween& SetTarget(const Object* target);
    /// false keeps a completed tween alive (paused at its end) until it is killed.
    Tween& SetAutoKill(bool autoKill = true);
    /// Plays from the given value to the current one; jumps to the given value at once.
    Tween& From();

    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);
    /// Completes with `first`, then `then` when it is set. Without `then` only `first` is stored,
    /// so a small `first` fits the callback's own storage and allocates nothing.
    template <class F>
    Tween& OnComplete(F first, Callback then) {
        if (!then) return OnComplete(Callback(std::move(first)));
        return OnComplete(Callback([first = std::move(first), then = std::move(then)] {
            first();
            then();
        }));
    }
    Tween& OnKill(Callback fn);

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenEngine;
    friend class Sequence;
    Tween(TweenEngine* engine, uint32_t index, uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}
    /// The live record to change, or nullptr for a stale or empty handle.
    tween::TweenRecord* Record() const;
    /// The live record to read, or nullptr for a stale or empty handle.
    const tween::TweenRecord* View() const;
    /// True (with a warning naming `what`) when the tween is inside a sequence.
    bool Nested(const tween::TweenRecord& r, const char* what) const;

    TweenEngine* engine_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live tween
};

}  // namespace engine
