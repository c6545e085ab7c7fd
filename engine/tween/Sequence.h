// Sequence: a small value handle to one pooled sequence of a TweenEngine, a timeline that drives
// the tweens, intervals and callbacks placed on it.
//
// Build it right after creation (before its first update); tweens placed on it are driven by it
// alone and die with it. Like Tween, a stale handle is a harmless no-op; handles are valid while
// the engine lives.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/Tween.h"

namespace engine {

namespace tween {
struct SequenceRecord;
}

class Sequence {
public:
    using Callback = std::function<void()>;

    Sequence() = default;

    // --- building -------------------------------------------------------------------------------
    /// Places `tween` (a fresh, unstarted tween) at the current end of the timeline.
    Sequence& Append(Tween tween);
    /// Places `tween` at `atTime` seconds, beside what is already there.
    Sequence& Insert(float atTime, Tween tween);
    /// Places `tween` at the start time of the element added last.
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    /// Moves everything already placed later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float atTime, Callback fn);

    // --- state and control ----------------------------------------------------------------------
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    float TimeScale() const;
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart();

    // --- set-up (fluent) ------------------------------------------------------------------------
    /// Restart or Yoyo (Incremental plays as Restart, with a warning).
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetDelay(float seconds);
    Sequence& SetUpdate(bool unscaled);
    Sequence& SetTimeScale(float scale);
    Sequence& SetId(int id);
    Sequence& SetId(std::string_view id);
    Sequence& SetTarget(const Object* target);
    Sequence& SetAutoKill(bool autoKill = true);

    Sequence& OnStart(Callback fn);
    Sequence& OnUpdate(Callback fn);
    Sequence& OnStepComplete(Callback fn);
    Sequence& OnComplete(Callback fn);
    Sequence& OnKill(Callback fn);

    friend bool operator==(const Sequence&, const Sequence&) = default;

private:
    friend class TweenEngine;
    Sequence(TweenEngine* engine, uint32_t index, uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}
    /// The live record, or nullptr for a stale or empty handle.
    tween::SequenceRecord* Record() const;

    TweenEngine* engine_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
