// TweenEngine: owns and advances every tween and sequence of the engine (one instance, owned by
// the Engine; the frame loop calls Update after routines).
//
// Tweens and sequences live in preallocated pools (SetCapacity) and are reached through small
// Tween / Sequence handles. A frame's Update advances each running tween once, reads each start
// value when its delay ends, and never allocates in steady state: slots, lists and callbacks are
// set up at creation. Kills from callbacks are safe (slots are released after the callbacks
// return) and tweens created inside callbacks first run on the next Update. An exception thrown
// by a getter, setter or callback is logged with LogError and kills that tween; the frame goes on.
//
// Index: capacity and frame -- kill and queries -- value tweens -- transform tweens -- sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"

namespace engine {

class Object;
class SceneObject;

namespace tween {
struct Common;
struct Hooks;
struct TweenRecord;
struct SequenceRecord;
struct SequenceChild;
enum class ValueKind : uint8_t;
}  // namespace tween

class TweenEngine {
public:
    /// Starts with room for 200 tweens and 50 sequences.
    TweenEngine();
    /// Drops every tween and sequence without firing callbacks.
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // --- capacity and frame ---------------------------------------------------------------------
    /// Preallocates room for `tweens` tweens and `sequences` sequences (never shrinks). Going past
    /// it still works but allocates and logs a warning once. Negative counts are argument errors.
    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return tweenCapacity_; }
    int SequenceCapacity() const { return sequenceCapacity_; }
    /// Advances every running tween and sequence by one frame: `scaledDelta` game seconds or, for
    /// those set to unscaled updates, `unscaledDelta` real seconds.
    void Update(float scaledDelta, float unscaledDelta);

    // --- kill and queries -----------------------------------------------------------------------
    // Kill(target) and Kill(id) act on tweens and sequences that are not inside a sequence; with
    // `complete` each first jumps to its end and fires OnComplete. They return how many died.
    int Kill(const Object* target, bool complete = false);
    int Kill(int id, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    /// Live tweens (those inside sequences included) plus live sequences.
    int ActiveCount() const { return liveTweens_ + liveSequences_; }
    /// True while a tween or sequence with this target is alive.
    bool IsTweening(const Object* target) const;

    // --- value tweens ---------------------------------------------------------------------------
    // The start value comes from `getter` when the tween starts (after its delay); `setter`
    // receives every new value. Quaternions interpolate by slerp. Null functions and negative
    // durations are argument errors. Set a target (SetTarget) when the functions touch an object.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
             const Vector2& endValue, float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
             const Vector3& endValue, float duration);
    Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
             const Vector4& endValue, float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter,
             const Color& endValue, float duration);
    Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
             const Quaternion& endValue, float duration);
    /// A float from `from` to `to` with no getter.
    Tween Float(float from, float to, float duration, std::function<void(float)> setter);

    // --- transform tweens -----------------------------------------------------------------------
    // Each targets `object` (not null: argument error), so it dies with it. Rotations take Euler
    // degrees (relative: added to the start angles) or a quaternion (relative: applied on top of
    // the start rotation in the parent frame) and interpolate by slerp, the shorter way round.
    Tween Move(SceneObject* object, const Vector3& worldPosition, float duration);
    Tween MoveX(SceneObject* object, float x, float duration);
    Tween MoveY(SceneObject* object, float y, float duration);
    Tween MoveZ(SceneObject* object, float z, float duration);
    Tween LocalMove(SceneObject* object, const Vector3& localPosition, float duration);
    Tween LocalMoveX(SceneObject* object, float x, float duration);
    Tween LocalMoveY(SceneObject* object, float y, float duration);
    Tween LocalMoveZ(SceneObject* object, float z, float duration);
    Tween Rotate(SceneObject* object, const Vector3& eulerDegrees, float duration);
    Tween Rotate(SceneObject* object, const Quaternion& rotation, float duration);
    Tween LocalRotate(SceneObject* object, const Vector3& eulerDegrees, float duration);
    Tween LocalRotate(SceneObject* object, const Quaternion& rotation, float duration);
    Tween Scale(SceneObject* object, const Vector3& localScale, float duration);
    Tween Scale(SceneObject* object, float uniformScale, float duration);
    Tween ScaleX(SceneObject* object, float x, float duration);
    Tween ScaleY(SceneObject* object, float y, float duration);
    Tween ScaleZ(SceneObject* object, float z, float duration);

    // --- sequences ------------------------------------------------------------------------------
    /// An empty sequence; it starts on the next Update unless paused.
    Sequence CreateSequence();

private:
    friend class Tween;
    friend class Sequence;
    class Busy;

    /// What the frame of a plain running tween reads, copied from its record when it becomes
    /// plain (started, playing, no delay, no OnUpdate, inside a loop): the frame loop then walks
    /// these packed copies and reaches the record only through its setter and its clock. Any
    /// change to the record from outside the loop (a handle, a kill) takes the tween off.
    struct PlainRun {
        double loopStart;        // seconds after the delay where the loop shown began
        double loopEnd;          // duration - kTimeEpsilon: past it the loop ends
        double inverseDuration;  // 1 / duration
        Vector4 start, end;
        tween::TweenRecord* record;  // never moves (pool slots stay in place)
        // The record's setter for the common kinds (called without the variant's check); both
        // null for the other kinds, which go through the record's `write`.
        const std::function<void(float)>* setFloat;
        const std::function<void(Vector3)>* setVector3;
        const bool* alive;  // the target's life flag, or nullptr without a target
        float timeScale, overshoot, period;
        int loop;  // the loop shown
        Ease ease;
        tween::ValueKind kind;
        bool unscaled;
        bool reversed;  // an odd loop of a yoyo plays backwards
    };

    /// A tween or sequence driven by Update directly (not inside a sequence), in creation order.
    struct Entry {
        uint32_t index;
        uint32_t generation;
        bool sequence;
        bool plain = false;  // `run` holds the tween's frame
        PlainRun run{};
    };

    // Handles.
    tween::TweenRecord* FindTween(uint32_t index, uint32_t generation);
    /// FindTween for a handle that may change the tween: it leaves the plain loop first.
    tween::TweenRecord* EditTween(uint32_t index, uint32_t generation);
    tween::SequenceRecord* FindSequence(uint32_t index, uint32_t generation);
    template <class T>
    Tween MakeTween(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                    float duration, const char* what);
    Tween MakeEulerTween(SceneObject* object, const Vector3& degrees, float duration, bool local);
    uint32_t AcquireTween();
    uint32_t AcquireSequence();
    void AddEntry(Entry entry);

    // Tween steps (each returns false once the tween has died).
    void AdvanceTween(uint32_t index, uint32_t generation, float scaledDelta, float unscaledDelta);
    /// The frame of entry `at`, a plain running tween; false (nothing done) when this frame needs
    /// AdvanceTween (a loop end, a zero delta, a target gone).
    bool StepPlainRun(size_t at, float scaledDelta, float unscaledDelta);
    /// Makes entry `at` plain when its tween is a plain running one.
    void AdmitPlainRun(size_t at);
    /// Takes the tween of slot `index` off the plain loop.
    void LeavePlainRun(uint32_t index);
    bool StartTween(uint32_t index);
    bool GotoTween(uint32_t index, double time);
    bool Render(uint32_t index, int loop, double fraction);
    bool ReadValue(uint32_t index, Vector4& out);
    bool WriteValue(uint32_t index, const Vector4& value);
    /// Logs what a setter threw and kills the tween.
    void SetterThrew(uint32_t index, const std::exception_ptr& error);
    bool CallTween(uint32_t index, const std::function<void()>& fn, const char* what);
    bool CompleteTween(uint32_t index);
    void FinishRootTween(uint32_t index);
    void KillTween(uint32_t index, bool complete);
    void RestartTween(uint32_t index);
    void FromTween(uint32_t index);
    bool TweenPlaying(uint32_t index);

    // Sequence steps (each returns false once the sequence has died).
    void AdvanceSequence(const Entry& entry, float scaledDelta, float unscaledDelta);
    bool GotoSequence(uint32_t index, double time);
    bool Drive(uint32_t index, double from, double to);
    bool DriveChild(uint32_t index, const tween::SequenceChild& child, double local);
    bool Rewind(uint32_t index);
    bool SequenceStepCompletes(uint32_t index, int count);
    bool CallSequence(uint32_t index, const std::function<void()>& fn, const char* what);
    bool CompleteSequence(uint32_t index);
    void KillSequence(uint32_t index, bool complete);
    void RestartSequence(uint32_t index);
    void AddToSequence(uint32_t index, const Tween& tween, double at, const char* what);
    void AddCallbackToSequence(uint32_t index, double at, std::function<void()> fn, bool append);

    // Shared.
    /// Seconds to play this frame, or a negative value while paused, complete or in the delay.
    static double Tick(tween::Common& c, float scaledDelta, float unscaledDelta);
    /// Calls `fn`, catching and logging what it throws; false when it threw.
    static bool Invoke(const std::function<void()>& fn, const tween::Hooks& hooks, const char* kind,
                       const char* what);
    template <class Match>
    int KillMatching(Match match, bool complete);
    void Compact();
    void Flush();

    tween::TweenPool<tween::TweenRecord> tweens_;
    tween::TweenPool<tween::SequenceRecord> sequences_;
    std::vector<uint32_t> freeTweens_, freeSequences_;  // slots ready for reuse
    std::vector<uint32_t> deadTweens_, deadSequences_;  // killed, released once idle
    std::vector<Entry> entries_;                        // in creation order
    int tweenCapacity_ = 0, sequenceCapacity_ = 0;
    int liveTweens_ = 0, liveSequences_ = 0;
    int busy_ = 0;  // depth of engine work on the stack; slots are released when it returns to 0
    bool updating_ = false;
    bool compactDue_ = false;  // an entry died or moved into a sequence since the last Compact
    bool warnedTweens_ = false, warnedSequences_ = false;
};

}  // namespace engine
