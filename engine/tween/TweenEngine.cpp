/*
 * Runs pooled tweens and sequences: creation fills a record and lists an entry, Update walks the
 * entries once a frame, and kills mark records dead until no scope is busy. A root tween is
 * advanced in full through Tick, GotoTween and Render or, in the middle of a loop, stepped from
 * copies of its values held in its entry. A sequence turns its clock into a place on its timeline
 * and drives its child tweens there. Callbacks may kill, restart or create, so methods such as
 * GotoTween and Drive return false once their record is gone, and the caller must stop.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenRecord.h"

// Index: values -- loop arithmetic -- slots -- frame -- tween steps -- sequence steps -- kills.

namespace engine {

using tween::Common;
using tween::kNoSlot;
using tween::SequenceChild;
using tween::SequenceRecord;
using tween::SlotState;
using tween::TweenRecord;
using tween::ValueKind;

// Frame steps add up 1/60 s in floats; a loop end within this many seconds counts as reached.
constexpr double kTimeEpsilon = 1e-5;

// Holds the engine busy: slots killed meanwhile are released when the outermost scope ends, so a
// callback (or the record it runs from) never sees its storage freed under it.
class TweenEngine::Busy {
public:
    // Scopes nest: a kill from a callback during Update brings the count to 3, and only the drop
    // back to 0 releases slots.
    explicit Busy(TweenEngine& e) : e_(e) { ++e_.busy_; }
    ~Busy() {
        if (--e_.busy_ == 0) e_.Flush();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenEngine& e_;
};

// --- values --------------------------------------------------------------------------------------

namespace {

/// Where a timeline of `loops` loops of `duration` seconds stands at `time`.
struct LoopPoint {
    int loop = 0;         // the loop shown (0-based)
    double fraction = 0;  // 0..1 through that loop
    int completed = 0;    // loop ends reached
    bool done = false;    // the last loop has ended
};

// Values of all kinds travel as a Vector4, so one record layout and one Interpolate serve them;
// spare components are 0. A quaternion is stored in the order x, y, z, w.
template <class T>
Vector4 ToVector4(const T& v) {
    if constexpr (std::is_same_v<T, float>) return {v, 0, 0, 0};
    if constexpr (std::is_same_v<T, Vector2>) return {v.x, v.y, 0, 0};
    if constexpr (std::is_same_v<T, Vector3>) return {v.x, v.y, v.z, 0};
    if constexpr (std::is_same_v<T, Vector4>) return v;
    if constexpr (std::is_same_v<T, Color>) return {v.r, v.g, v.b, v.a};
    if constexpr (std::is_same_v<T, Quaternion>) return {v.x, v.y, v.z, v.w};
}

// Undoes ToVector4. The Quaternion constructor takes w first, so the fourth stored component moves
// to the front.
template <class T>
T FromVector4(const Vector4& v) {
    if constexpr (std::is_same_v<T, float>) return v.x;
    if constexpr (std::is_same_v<T, Vector2>) return {v.x, v.y};
    if constexpr (std::is_same_v<T, Vector3>) return {v.x, v.y, v.z};
    if constexpr (std::is_same_v<T, Vector4>) return v;
    if constexpr (std::is_same_v<T, Color>) return {v.x, v.y, v.z, v.w};
    if constexpr (std::is_same_v<T, Quaternion>) return Quaternion(v.w, v.x, v.y, v.z);
}

Quaternion AsQuaternion(const Vector4& v) {
    return FromVector4<Quaternion>(v);
}

// Gives the run-time tag by which ReadValue picks the accessor type, so it must name the same T as
// the accessor in the record.
template <class T>
constexpr ValueKind KindOf() {
    if constexpr (std::is_same_v<T, float>) return ValueKind::Float;
    if constexpr (std::is_same_v<T, Vector2>) return ValueKind::Vector2;
    if constexpr (std::is_same_v<T, Vector3>) return ValueKind::Vector3;
    if constexpr (std::is_same_v<T, Vector4>) return ValueKind::Vector4;
    if constexpr (std::is_same_v<T, Color>) return ValueKind::Color;
    if constexpr (std::is_same_v<T, Quaternion>) return ValueKind::Quaternion;
}

// MakeTween keeps the address of this function in the record, so a write needs no switch on the
// kind. The result of get_if is used untested, which holds because MakeTween sets accessor and
// function from the same T.
template <class T>
[[gnu::always_inline]] inline void Write(tween::Accessors& access, const Vector4& v) {
    std::get_if<tween::Accessor<T>>(&access)->set(FromVector4<T>(v));
}

template <class T>
Vector4 Read(tween::Accessors& access) {
    return ToVector4(std::get_if<tween::Accessor<T>>(&access)->get());
}

/// `base` moved by `offset`: added, or for rotations turned by it (Euler: added angles).
Vector4 Offset(const TweenRecord& r, const Vector4& base, const Vector4& offset) {
    if (r.kind != ValueKind::Quaternion) return base + offset;
    const Quaternion q = AsQuaternion(base);
    if (r.euler) return ToVector4(QuaternionFromEuler(EulerFromQuaternion(q) + Vector3(offset)));
    // The offset is the left factor, so it is applied after the base rotation and about the outer
    // axes.
    return ToVector4(AsQuaternion(offset) * q);
}

/// The given end value as a value of the tween's kind (Euler degrees become a rotation).
Vector4 Given(const TweenRecord& r) {
    if (r.euler) return ToVector4(QuaternionFromEuler(Vector3(r.given)));
    return r.given;
}

// Returning the ends themselves at 0 and 1 makes a finished tween land exactly on its end value,
// which a + (b - a) may miss by rounding.
[[gnu::always_inline]] inline Vector4 Interpolate(ValueKind kind, const Vector4& a,
                                                  const Vector4& b, float e) {
    if (e == 0) return a;
    if (e == 1) return b;
    if (kind == ValueKind::Quaternion)
        return ToVector4(glm::slerp(AsQuaternion(a), AsQuaternion(b), e));
    return a + (b - a) * e;
}

LoopPoint Locate(double time, double duration, int loops) {
    LoopPoint p;
    // A loop without length cannot be divided by, so the whole timeline counts as played at once,
    // and an endless one as a single loop.
    if (duration <= 0) {
        p.loop = std::max(loops, 1) - 1;
        p.fraction = 1;
        p.completed = std::max(loops, 1);
        p.done = true;
        return p;
    }
    // However far the clock has run over, the last loop's end is shown: three 0.5 s loops at 1.7 s
    // give loop 2, fraction 1, done.
    if (loops > 0 && time >= duration * loops - kTimeEpsilon) {
        p.loop = loops - 1;
        p.fraction = 1;
        p.completed = loops;
        p.done = true;
        return p;
    }
    // time >= 0, so truncation is floor (and cheaper than the library call).
    const double q = time / duration;
    const int64_t whole = static_cast<int64_t>(q);
    const double position = time - static_cast<double>(whole) * duration;
    // On a loop end (just before or just past it): show that loop's end; the next loop starts
    // on the next frame.
    if (position >= duration - kTimeEpsilon) {
        p.loop = static_cast<int>(whole);
        p.fraction = 1;
        p.completed = p.loop + 1;
    } else if (whole >= 1 && position <= kTimeEpsilon) {
        p.loop = static_cast<int>(whole) - 1;
        p.fraction = 1;
        p.completed = p.loop + 1;
    } else {
        p.loop = static_cast<int>(whole);
        p.fraction = std::clamp(q - static_cast<double>(whole), 0.0, 1.0);
        p.completed = p.loop;
    }
    return p;
}

// In a Yoyo sequence even loops run forwards and odd ones backwards; with Restart each loop runs
// forwards.
bool Forward(const SequenceRecord& s, int loop) {
    return s.loopType != LoopType::Yoyo || loop % 2 == 0;
}

std::string Label(const tween::Hooks& h) {
    if (h.hasIntId) return fmt::format(" (id {})", h.intId);
    if (!h.stringId.empty()) return fmt::format(" (id \"{}\")", h.stringId);
    return {};
}

// The negated test rejects NaN as well. Zero is allowed and makes the tween finish on its first
// step.
float CheckedDuration(float duration, const char* what) {
    if (!(duration >= 0))
        throw std::invalid_argument(
            fmt::format("{}: duration must be >= 0, got {}", what, duration));
    return duration;
}

/// Adds slots until `pool` holds `slots`; the free stack hands out the lowest slot first.
template <class Record>
void GrowPool(tween::TweenPool<Record>& pool, std::vector<uint32_t>& free,
              std::vector<uint32_t>& dead, uint32_t slots) {
    const uint32_t before = pool.Size();
    if (slots <= before) return;
    // Record references are held across callbacks that may create tweens, so this code relies on
    // growth leaving existing records where they are.
    pool.Reserve(slots);
    free.reserve(pool.Size());
    dead.reserve(pool.Size());
    // New (higher) slots go under the free ones already stacked.
    free.insert(free.begin(), pool.Size() - before, 0);
    // If an empty pool gets 4 slots the stack becomes 3, 2, 1, 0, and back() hands out 0 first.
    for (uint32_t i = 0; i < pool.Size() - before; ++i)
        free[i] = pool.Size() - 1 - i;
}

/// A fresh slot from the free stack (growing the pool by a chunk when it is empty).
template <class Record>
uint32_t TakeSlot(tween::TweenPool<Record>& pool, std::vector<uint32_t>& free,
                  std::vector<uint32_t>& dead) {
    if (free.empty()) GrowPool(pool, free, dead, pool.Size() + tween::TweenPool<Record>::kChunk);
    const uint32_t index = free.back();
    free.pop_back();
    Record& r = pool[index];
    r.Reset();
    r.state = SlotState::Live;
    return index;
}

}  // namespace

// --- slots ---------------------------------------------------------------------------------------

TweenEngine::TweenEngine() {
    SetCapacity(200, 50);
}

TweenEngine::~TweenEngine() = default;

// Capacities only rise; a smaller count than before changes nothing. The entry list gets room for
// each slot, so that creating tweens seldom has to grow it.
void TweenEngine::SetCapacity(int tweens, int sequences) {
    if (tweens < 0 || sequences < 0)
        throw std::invalid_argument(fmt::format(
            "TweenEngine::SetCapacity: counts must be >= 0, got {} and {}", tweens, sequences));
    tweenCapacity_ = std::max(tweenCapacity_, tweens);
    sequenceCapacity_ = std::max(sequenceCapacity_, sequences);
    GrowPool(tweens_, freeTweens_, deadTweens_, static_cast<uint32_t>(tweenCapacity_));
    GrowPool(sequences_, freeSequences_, deadSequences_, static_cast<uint32_t>(sequenceCapacity_));
    entries_.reserve(tweens_.Size() + sequences_.Size());
    // A sequence timeline of a few elements is the usual; room for them avoids growth later.
    for (uint32_t i = 0; i < sequences_.Size(); ++i)
        sequences_[i].children.reserve(8);
}

// Warns once per engine and then lets the pool grow. KillTween lowers the count at once, so dead
// slots awaiting release are not part of it.
uint32_t TweenEngine::AcquireTween() {
    if (liveTweens_ >= tweenCapacity_ && !warnedTweens_) {
        warnedTweens_ = true;
        LogWarning("TweenEngine: more than {} tweens alive; the pool grows (raise SetCapacity)",
                   tweenCapacity_);
    }
    ++liveTweens_;
    return TakeSlot(tweens_, freeTweens_, deadTweens_);
}

uint32_t TweenEngine::AcquireSequence() {
    if (liveSequences_ >= sequenceCapacity_ && !warnedSequences_) {
        warnedSequences_ = true;
        LogWarning("TweenEngine: more than {} sequences alive; the pool grows (raise SetCapacity)",
                   sequenceCapacity_);
    }
    ++liveSequences_;
    return TakeSlot(sequences_, freeSequences_, deadSequences_);
}

// Compacting shifts entries, and Update and KillMatching walk them by position while they hold
// busy, so the list may only grow during that time.
void TweenEngine::AddEntry(Entry entry) {
    // Outside Update, drop dead entries before the list would have to grow.
    if (entries_.size() == entries_.capacity() && busy_ == 0) Compact();
    entries_.push_back(entry);
}

// KillTween raises the generation, so a handle from before the kill no longer matches, even after
// the slot has been given to a new tween.
TweenRecord* TweenEngine::FindTween(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= tweens_.Size()) return nullptr;
    TweenRecord& r = tweens_[index];
    return r.Live(generation) ? &r : nullptr;
}

// The way in for changes. Ending the plain run first makes the next frame read the record again
// and not the copies in the entry.
TweenRecord* TweenEngine::EditTween(uint32_t index, uint32_t generation) {
    TweenRecord* r = FindTween(index, generation);
    if (r) LeavePlainRun(index);
    return r;
}

SequenceRecord* TweenEngine::FindSequence(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= sequences_.Size()) return nullptr;
    SequenceRecord& s = sequences_[index];
    return s.Live(generation) ? &s : nullptr;
}

// Drops the entries of dead records and of tweens that have joined a sequence, which drives them
// from then on. The remaining entries shift down, so plain tweens get a new entryAt; without it
// LeavePlainRun would look at the wrong entry.
void TweenEngine::Compact() {
    if (!compactDue_) return;
    compactDue_ = false;
    auto dead = [this](const Entry& e) {
        if (e.sequence) return !sequences_[e.index].Live(e.generation);
        const TweenRecord& r = tweens_[e.index];
        return !r.Live(e.generation) || r.Nested();
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].plain) entries_[i].run.record->entryAt = static_cast<uint32_t>(i);
}

void TweenEngine::Flush() {
    // Releasing drops callbacks, whose captures may run code that kills more: hold busy while
    // releasing one slot, and go on until nothing is left.
    while (!deadTweens_.empty() || !deadSequences_.empty()) {
        ++busy_;
        if (!deadTweens_.empty()) {
            const uint32_t i = deadTweens_.back();
            // Popped before the Reset, as destroying callbacks may kill more tweens and push onto
            // this list. The slot goes onto the free stack only after the Reset, so code running
            // meanwhile cannot be handed a half-cleared record.
            deadTweens_.pop_back();
            tweens_[i].Reset();
            tweens_[i].state = SlotState::Free;
            freeTweens_.push_back(i);
        } else {
            const uint32_t i = deadSequences_.back();
            deadSequences_.pop_back();
            sequences_[i].Reset();
            sequences_[i].state = SlotState::Free;
            freeSequences_.push_back(i);
        }
        --busy_;
    }
}

// --- creation ------------------------------------------------------------------------------------

template <class T>
Tween TweenEngine::MakeTween(std::function<T()> getter, std::function<void(T)> setter,
                             const T& endValue, float duration, const char* what) {
    // Both checks come before a slot is taken, so a rejected call leaves the pool and the entry
    // list as they were.
    CheckedDuration(duration, what);
    if (!setter) throw std::invalid_argument(fmt::format("{}: the setter is empty", what));
    // Without a getter StartTween reads nothing and uses the start value already in the record.
    const bool fixedStart = !getter;
    const uint32_t index = AcquireTween();
    TweenRecord& r = tweens_[index];
    r.kind = KindOf<T>();
    r.duration = duration;
    r.inverseDuration = duration > 0 ? 1.0 / duration : 0;
    r.given = ToVector4(endValue);
    r.fixedStart = fixedStart;
    r.access.emplace<tween::Accessor<T>>(tween::Accessor<T>{std::move(getter), std::move(setter)});
    r.write = &Write<T>;
    AddEntry({index, r.generation, false});
    return Tween(this, index, r.generation);
}

Tween TweenEngine::To(std::function<float()> getter, std::function<void(float)> setter,
                      float endValue, float duration) {
    // MakeTween takes an empty getter to mean a fixed start value, so each overload of To has to
    // refuse one itself.
    if (!getter) throw std::invalid_argument("TweenEngine::To: the getter is empty");
    return MakeTween<float>(std::move(getter), std::move(setter), endValue, duration,
                            "TweenEngine::To");
}

Tween TweenEngine::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                      const Vector2& endValue, float duration) {
    if (!getter) throw std::invalid_argument("TweenEngine::To: the getter is empty");
    return MakeTween<Vector2>(std::move(getter), std::move(setter), endValue, duration,
                              "TweenEngine::To");
}

Tween TweenEngine::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      const Vector3& endValue, float duration) {
    if (!getter) throw std::invalid_argument("TweenEngine::To: the getter is empty");
    return MakeTween<Vector3>(std::move(getter), std::move(setter), endValue, duration,
                              "TweenEngine::To");
}

Tween TweenEngine::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
                      const Vector4& endValue, float duration) {
    if (!getter) throw std::invalid_argument("TweenEngine::To: the getter is empty");
    return MakeTween<Vector4>(std::move(getter), std::move(setter), endValue, duration,
                              "TweenEngine::To");
}

Tween TweenEngine::To(std::function<Color()> getter, std::function<void(Color)> setter,
                      const Color& endValue, float duration) {
    if (!getter) throw std::invalid_argument("TweenEngine::To: the getter is empty");
    return MakeTween<Color>(std::move(getter), std::move(setter), endValue, duration,
                            "TweenEngine::To");
}

Tween TweenEngine::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                      const Quaternion& endValue, float duration) {
    if (!getter) throw std::invalid_argument("TweenEngine::To: the getter is empty");
    return MakeTween<Quaternion>(std::move(getter), std::move(setter), endValue, duration,
                                 "TweenEngine::To");
}

Tween TweenEngine::Float(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t = MakeTween<float>(nullptr, std::move(setter), to, duration, "TweenEngine::Float");
    // The setter is not called during creation, so the start value is in place before anything can
    // use it.
    tweens_[t.index_].start = Vector4(from, 0, 0, 0);
    return t;
}

Sequence TweenEngine::CreateSequence() {
    const uint32_t index = AcquireSequence();
    SequenceRecord& s = sequences_[index];
    // The sequence is listed while still empty, so its elements must be added before an Update
    // starts it; AddToSequence refuses them afterwards.
    AddEntry({index, s.generation, true});
    return Sequence(this, index, s.generation);
}

// --- frame ---------------------------------------------------------------------------------------

void TweenEngine::Update(float scaledDelta, float unscaledDelta) {
    // A nested walk would advance clocks twice in one frame and compact the list under the outer
    // walk.
    if (updating_) {
        LogWarning("TweenEngine::Update called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    {
        // This scope closes before updating_ is cleared, so code run while callbacks are being
        // released cannot start another Update either.
        Busy busy(*this);
        // Entries added by callbacks sit past `count`: they first run on the next Update.
        // Callbacks may grow the list, so entries are reached by position, never held.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].sequence) {
                // A copy, because a callback may add entries and move the list while the sequence
                // is being advanced.
                const Entry e = entries_[i];
                AdvanceSequence(e, scaledDelta, unscaledDelta);
                continue;
            }
            // An edit through a handle ends a plain run, but the tween may qualify again at once.
            // Whatever the short step declines goes through AdvanceTween, and the tween is then
            // copied afresh for the next frame.
            if (!entries_[i].plain) AdmitPlainRun(i);
            if (entries_[i].plain && StepPlainRun(i, scaledDelta, unscaledDelta)) continue;
            entries_[i].plain = false;
            AdvanceTween(entries_[i].index, entries_[i].generation, scaledDelta, unscaledDelta);
            AdmitPlainRun(i);
        }
        Compact();
    }
    updating_ = false;
}

// Returns the time to play this frame, or -1 when paused, complete or still waiting. Time left
// over from the delay is not lost: with 0.01 s of delay to go, a 0.016 s frame plays 0.006 s. A
// result of 0 is valid and still starts a tween.
double TweenEngine::Tick(Common& c, float scaledDelta, float unscaledDelta) {
    if (!c.playing || c.complete) return -1;
    double dt = static_cast<double>(c.unscaled ? unscaledDelta : scaledDelta) * c.timeScale;
    if (c.delayLeft > 0) {
        c.delayLeft -= dt;
        if (c.delayLeft > kTimeEpsilon) return -1;
        dt = std::max(0.0, -c.delayLeft);
        c.delayLeft = 0;
    }
    return dt;
}

// Catches whatever user code throws, so a failing callback ends its own tween or sequence and not
// the frame. It only logs and returns false; the kill is left to CallTween and CallSequence.
bool TweenEngine::Invoke(const std::function<void()>& fn, const tween::Hooks& c, const char* kind,
                         const char* what) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        LogError("{}{}: {} threw: {}; it is killed", kind, Label(c), what, e.what());
    } catch (...) {
        LogError("{}{}: {} threw an unknown exception; it is killed", kind, Label(c), what);
    }
    return false;
}

// --- tween steps ---------------------------------------------------------------------------------

void TweenEngine::AdvanceTween(uint32_t index, uint32_t generation, float scaledDelta,
                               float unscaledDelta) {
    TweenRecord& r = tweens_[index];
    // The entry can be out of date, since its tween may have been killed or taken into a sequence
    // earlier in this same walk.
    if (!r.Live(generation) || r.Nested()) return;
    if (r.TargetGone()) {
        KillTween(index, false);
        return;
    }
    const double dt = Tick(r, scaledDelta, unscaledDelta);
    // A frame without time does nothing to a started tween, but still lets a waiting one start.
    if (dt < 0 || (dt == 0 && r.started)) return;
    if (!r.started && !StartTween(index)) return;
    r.elapsed += dt;
    if (!GotoTween(index, r.elapsed)) return;
    if (r.complete) FinishRootTween(index);
}

// Copies what a mid-loop frame needs into the entry, so that StepPlainRun can skip the checks made
// here. The copies hold only while the record is not edited, which EditTween and KillTween see to
// by calling LeavePlainRun.
void TweenEngine::AdmitPlainRun(size_t at) {
    Entry& e = entries_[at];
    TweenRecord& r = tweens_[e.index];
    // Started, no delay left, no OnUpdate, and inside a loop whose end has been announced: until
    // that loop ends a frame only moves the clock and writes the value.
    if (!r.Live(e.generation) || r.Nested() || !r.started || !r.playing || r.complete ||
        r.hasUpdate || r.delayLeft > 0 || r.cachedLoop < 0 || r.loopsDone != r.cachedLoop ||
        (r.loopType == LoopType::Incremental && r.cachedLoop > 0) || r.TargetGone())
        return;
    PlainRun& p = e.run;
    p.loopStart = r.cachedLoopStart;
    // Counted from the start of the loop, like the position it is compared with: a 2 s loop gives
    // 1.99999.
    p.loopEnd = static_cast<double>(r.duration) - kTimeEpsilon;
    p.inverseDuration = r.inverseDuration;
    p.start = r.start;
    p.end = r.end;
    p.record = &r;
    const auto* floats = std::get_if<tween::Accessor<float>>(&r.access);
    const auto* vectors = std::get_if<tween::Accessor<Vector3>>(&r.access);
    // Float and Vector3 setters are called directly. For the other kinds both pointers stay null
    // and the record's write function is used.
    p.setFloat = floats ? &floats->set : nullptr;
    p.setVector3 = vectors ? &vectors->set : nullptr;
    p.alive = r.watch.Flag();
    p.timeScale = r.timeScale;
    p.overshoot = r.overshoot;
    p.period = r.period;
    p.loop = r.cachedLoop;
    p.ease = r.ease;
    p.kind = r.kind;
    p.unscaled = r.unscaled;
    p.reversed = r.loopType == LoopType::Yoyo && r.cachedLoop % 2 == 1;
    e.plain = true;
    r.entryAt = static_cast<uint32_t>(at);
}

// entryAt may be left over from an earlier place in the list, so the entry must also name this
// tween before its flag is cleared.
void TweenEngine::LeavePlainRun(uint32_t index) {
    const uint32_t at = tweens_[index].entryAt;
    // Only tween entries are ever plain.
    if (at < entries_.size() && entries_[at].plain && entries_[at].index == index)
        entries_[at].plain = false;
}

[[gnu::always_inline]] inline bool TweenEngine::StepPlainRun(size_t at, float scaledDelta,
                                                             float unscaledDelta) {
    // What AdvanceTween does for this frame, minus the checks that cannot fire; anything else
    // returns false before touching the tween.
    PlainRun& p = entries_[at].run;
    // A null flag skips the test. When the target is gone, false passes the tween on to
    // AdvanceTween, which kills it.
    if (p.alive && !*p.alive) return false;
    const double dt = static_cast<double>(p.unscaled ? unscaledDelta : scaledDelta) * p.timeScale;
    if (!(dt > 0)) return false;
    TweenRecord& r = *p.record;
    const double time = r.elapsed + dt;
    const double position = time - p.loopStart;
    // Nothing has been changed up to here, so at a loop end AdvanceTween can play the same frame
    // again from the same clock.
    if (!(position > kTimeEpsilon && position < p.loopEnd)) return false;
    r.elapsed = time;
    const double fraction = position * p.inverseDuration;
    const double t = p.reversed ? 1 - fraction : fraction;
    const float eased = tween::EaseCurve(p.ease, static_cast<float>(t), p.overshoot, p.period);
    const Vector4 value = Interpolate(p.kind, p.start, p.end, eased);
    // Taken before the setter runs, since it may create tweens, which can move entries_ and leave
    // p dangling.
    const uint32_t index = entries_[at].index;
    const uint32_t gen = entries_[at].generation;
    const int loop = p.loop;
    try {
        if (p.setFloat)
            (*p.setFloat)(value.x);
        else if (p.setVector3)
            (*p.setVector3)(Vector3(value));
        else
            r.write(r.access, value);
    } catch (...) {
        SetterThrew(index, std::current_exception());
        return true;
    }
    // If the flag is still set, the setter neither edited nor killed this tween, so there is still
    // no OnUpdate to call and no loop end to report.
    if (entries_[at].plain) return true;
    // The setter changed its own tween through its handle (added OnUpdate, restarted, killed):
    // the rest of GotoTween's frame.
    if (!r.Live(gen)) return true;
    if (r.hasUpdate && !CallTween(index, r.hooks.onUpdate, "OnUpdate")) return true;
    while (r.loopsDone < loop) {
        ++r.loopsDone;
        if (r.hasStepComplete && !CallTween(index, r.hooks.onStepComplete, "OnStepComplete"))
            return true;
    }
    r.loopsDone = loop;
    r.complete = false;
    return true;
}

// Fixes both ends on the first step after the delay and not at creation, so the tween begins from
// whatever value the property has by then. FromTween may have set them earlier. OnStart runs when
// the ends are known but before this step writes a value.
bool TweenEngine::StartTween(uint32_t index) {
    TweenRecord& r = tweens_[index];
    r.started = true;
    if (!r.valuesSet) {
        if (!r.fixedStart && !ReadValue(index, r.start)) return false;
        // Starting at 5 with 2 given, a relative tween ends at 7 and any other at 2.
        r.end = r.relative ? Offset(r, r.start, r.given) : Given(r);
        r.valuesSet = true;
    }
    return CallTween(index, r.hooks.onStart, "OnStart");
}

// Puts the tween at `time` seconds after its delay, for root tweens, sequence children and
// CompleteTween alike. The order is value, OnUpdate, OnStepComplete for each loop end passed, then
// OnComplete. A first frame of 0.25 s over endless 0.1 s loops passes two ends, so OnStepComplete
// fires twice.
bool TweenEngine::GotoTween(uint32_t index, double time) {
    TweenRecord& r = tweens_[index];
    LoopPoint p;
    // With 0.5 s loops and loop 2 remembered as starting at 1.0 s, a time of 1.2 s lies 0.2 s into
    // it, which is fraction 0.4.
    const double position = time - r.cachedLoopStart;
    if (r.cachedLoop >= 0 && position > kTimeEpsilon && position < r.duration - kTimeEpsilon) {
        // Inside the loop of the last frame: no division (the usual frame).
        p.loop = r.cachedLoop;
        p.fraction = position * r.inverseDuration;
        p.completed = p.loop;
    } else {
        p = Locate(time, r.duration, r.loops);
        // A loop end being shown is not remembered, as the clock may already be in the next loop.
        // loopsDone then differs from cachedLoop, which keeps the tween out of a plain run until
        // it is inside that next loop.
        if (!p.done && p.fraction < 1) {
            r.cachedLoop = p.loop;
            r.cachedLoopStart = static_cast<double>(r.duration) * p.loop;
        }
    }
    r.elapsed = time;
    if (!Render(index, p.loop, p.fraction)) return false;
    // Empty callbacks are skipped here, on the per-frame path, without a call.
    if (r.hasUpdate && !CallTween(index, r.hooks.onUpdate, "OnUpdate")) return false;
    while (r.loopsDone < p.completed) {
        ++r.loopsDone;
        if (r.hasStepComplete && !CallTween(index, r.hooks.onStepComplete, "OnStepComplete"))
            return false;
    }
    r.loopsDone = p.completed;  // lower again when a sequence plays the tween backwards
    if (!p.done) {
        r.complete = false;
    } else if (!r.complete) {
        // Set before the callback, so that a Restart from OnComplete can clear it and
        // FinishRootTween leaves the tween running.
        r.complete = true;
        if (!CallTween(index, r.hooks.onComplete, "OnComplete")) return false;
    }
    return true;
}

// Only writes the value and leaves counters and callbacks alone, which lets Rewind and
// RestartTween show the start value without announcing anything.
bool TweenEngine::Render(uint32_t index, int loop, double fraction) {
    TweenRecord& r = tweens_[index];
    if (r.TargetGone()) {
        KillTween(index, false);
        return false;
    }
    // Odd Yoyo loops are mirrored before easing: loop 1 at 0.25 shows the curve at 0.75.
    const double t = r.loopType == LoopType::Yoyo && loop % 2 == 1 ? 1 - fraction : fraction;
    const float e = tween::EaseCurve(r.ease, static_cast<float>(t), r.overshoot, r.period);
    Vector4 a = r.start, b = r.end;
    if (r.loopType == LoopType::Incremental && loop > 0) {
        if (r.kind == ValueKind::Quaternion) {
            // Each loop turns on by the rotation of one loop: `loop` times that angle in all.
            const Quaternion step = AsQuaternion(b) * glm::inverse(AsQuaternion(a));
            const float angle = glm::angle(step);
            const Quaternion total =
                angle > 1e-6f ? glm::angleAxis(angle * static_cast<float>(loop), glm::axis(step))
                              : Quaternion(1, 0, 0, 0);
            a = ToVector4(total * AsQuaternion(a));
            b = ToVector4(total * AsQuaternion(b));
        } else {
            // Both ends move by one loop's change per loop played, so a tween from 0 to 10 runs
            // from 20 to 30 in loop 2.
            const Vector4 change = (b - a) * static_cast<float>(loop);
            a += change;
            b += change;
        }
    }
    return WriteValue(index, Interpolate(r.kind, a, b, e));
}

// False means the getter threw or killed its own tween; `out` must then not be used.
bool TweenEngine::ReadValue(uint32_t index, Vector4& out) {
    TweenRecord& r = tweens_[index];
    const uint32_t gen = r.generation;
    try {
        switch (r.kind) {
            case ValueKind::Float:
                out = Read<float>(r.access);
                break;
            case ValueKind::Vector2:
                out = Read<Vector2>(r.access);
                break;
            case ValueKind::Vector3:
                out = Read<Vector3>(r.access);
                break;
            case ValueKind::Vector4:
                out = Read<Vector4>(r.access);
                break;
            case ValueKind::Color:
                out = Read<Color>(r.access);
                break;
            case ValueKind::Quaternion:
                out = Read<Quaternion>(r.access);
                break;
        }
    } catch (const std::exception& ex) {
        LogError("Tween{}: the getter threw: {}; it is killed", Label(r.hooks), ex.what());
        KillTween(index, false);
        return false;
    } catch (...) {
        LogError("Tween{}: the getter threw an unknown exception; it is killed", Label(r.hooks));
        KillTween(index, false);
        return false;
    }
    return r.Live(gen);
}

bool TweenEngine::WriteValue(uint32_t index, const Vector4& v) {
    TweenRecord& r = tweens_[index];
    const uint32_t gen = r.generation;
    try {
        r.write(r.access, v);
    } catch (...) {
        SetterThrew(index, std::current_exception());
        return false;
    }
    return r.Live(gen);
}

// Shared by WriteValue and the short step. Rethrowing recovers the exception's type, so the log
// can carry its message.
void TweenEngine::SetterThrew(uint32_t index, const std::exception_ptr& error) {
    TweenRecord& r = tweens_[index];
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        LogError("Tween{}: the setter threw: {}; it is killed", Label(r.hooks), ex.what());
    } catch (...) {
        LogError("Tween{}: the setter threw an unknown exception; it is killed", Label(r.hooks));
    }
    KillTween(index, false);
}

bool TweenEngine::CallTween(uint32_t index, const std::function<void()>& fn, const char* what) {
    if (!fn) return true;
    TweenRecord& r = tweens_[index];
    const uint32_t gen = r.generation;
    // The function lives in the record, so busy must be held across the call: a callback that
    // kills its own tween would otherwise be destroyed while it runs.
    Busy busy(*this);
    if (!Invoke(fn, r.hooks, "Tween", what)) {
        KillTween(index, false);
        return false;
    }
    return r.Live(gen);
}

// Cuts the delay short and starts the tween if need be, so OnStart still comes before OnComplete.
// On true the caller decides what follows: Tween::Complete goes on to FinishRootTween, and
// KillTween to the kill.
bool TweenEngine::CompleteTween(uint32_t index) {
    TweenRecord& r = tweens_[index];
    if (r.complete) return true;
    if (r.TargetGone()) {
        KillTween(index, false);
        return false;
    }
    Busy busy(*this);
    r.delayLeft = 0;
    if (!r.started && !StartTween(index)) return false;
    if (r.loops > 0 || r.duration <= 0)
        return GotoTween(index, static_cast<double>(r.duration) * std::max(r.loops, 1));
    // Endless: the end of the loop being played.
    const int loop = Locate(r.elapsed, r.duration, r.loops).loop;
    // With 1 s loops and 2.3 s played, loop 2 is the current one and the clock goes to 3.
    r.elapsed = static_cast<double>(r.duration) * (loop + 1);
    if (!Render(index, loop, 1.0)) return false;
    if (!CallTween(index, r.hooks.onUpdate, "OnUpdate")) return false;
    while (r.loopsDone < loop + 1) {
        ++r.loopsDone;
        if (!CallTween(index, r.hooks.onStepComplete, "OnStepComplete")) return false;
    }
    r.complete = true;
    return CallTween(index, r.hooks.onComplete, "OnComplete");
}

// Reached by root tweens only. A sequence's child stays alive when complete, whatever its autoKill
// says, because the sequence may play it again in a later loop.
void TweenEngine::FinishRootTween(uint32_t index) {
    TweenRecord& r = tweens_[index];
    if (!r.complete) return;  // restarted by its own OnComplete
    if (r.autoKill)
        KillTween(index, false);
    else
        r.playing = false;
}

void TweenEngine::KillTween(uint32_t index, bool complete) {
    TweenRecord& r = tweens_[index];
    if (r.state != SlotState::Live) return;
    const uint32_t gen = r.generation;
    Busy busy(*this);
    // Completing runs callbacks that may kill the tween themselves, and then there is nothing left
    // to do. A nested tween is killed where it stands, as its position belongs to the sequence.
    if (complete && !r.Nested() && (!CompleteTween(index) || !r.Live(gen))) return;
    LeavePlainRun(index);
    // From here its handles are stale, so a Kill from inside OnKill does nothing. The record keeps
    // its contents, callbacks included, until Flush clears it.
    r.state = SlotState::Dead;
    // FindTween rejects generation 0, so the counter wraps round to 1.
    if (++r.generation == 0) r.generation = 1;
    --liveTweens_;
    compactDue_ = true;
    deadTweens_.push_back(index);
    if (r.hooks.onKill) Invoke(r.hooks.onKill, r.hooks, "Tween", "OnKill");
}

// `started` stays set, so the start value is not read again and OnStart does not fire a second
// time. The start value shows at once, while the delay is played again.
void TweenEngine::RestartTween(uint32_t index) {
    TweenRecord& r = tweens_[index];
    Busy busy(*this);
    r.elapsed = 0;
    r.delayLeft = r.delay;
    r.loopsDone = 0;
    r.complete = false;
    r.playing = true;
    if (r.started) Render(index, 0, 0);
}

// Swaps the roles of the two values and writes the new start at once. With the property at 5 and 2
// given it plays from 2 to 5, or from 7 to 5 when relative. Setting valuesSet keeps StartTween
// from working the ends out again.
void TweenEngine::FromTween(uint32_t index) {
    TweenRecord& r = tweens_[index];
    if (r.started || r.from) return;
    Busy busy(*this);
    r.from = true;
    Vector4 current = r.start;  // the `from` value of a fixed-start tween
    if (!r.fixedStart) {
        if (r.TargetGone()) {
            KillTween(index, false);
            return;
        }
        if (!ReadValue(index, current)) return;
    }
    r.end = current;
    r.start = r.relative ? Offset(r, current, r.given) : Given(r);
    r.valuesSet = true;
    WriteValue(index, r.start);
}

// A nested tween's own flags are not consulted: it counts as playing while its sequence does, even
// before or after its own stretch of the timeline. The caller must have checked the handle.
bool TweenEngine::TweenPlaying(uint32_t index) {
    const TweenRecord& r = tweens_[index];
    if (!r.Nested()) return r.playing && !r.complete;
    const SequenceRecord& s = sequences_[r.sequence];
    return s.state == SlotState::Live && s.playing && !s.complete;
}

// --- sequence steps ------------------------------------------------------------------------------

void TweenEngine::AdvanceSequence(const Entry& e, float scaledDelta, float unscaledDelta) {
    SequenceRecord& s = sequences_[e.index];
    if (!s.Live(e.generation)) return;
    if (s.TargetGone()) {
        KillSequence(e.index, false);
        return;
    }
    const double dt = Tick(s, scaledDelta, unscaledDelta);
    if (dt < 0 || (dt == 0 && s.started)) return;
    // Children are not started here. DriveChild starts each one when the timeline gets to it and
    // its delay is over, so its start value is read at that moment.
    if (!s.started) {
        s.started = true;
        if (!CallSequence(e.index, s.hooks.onStart, "OnStart")) return;
    }
    s.elapsed += dt;
    if (!GotoSequence(e.index, s.elapsed) || !s.complete) return;
    if (s.autoKill)
        KillSequence(e.index, false);
    else
        s.playing = false;
}

// Plays each loop passed since the last call to its end, so no timeline callback is skipped. For a
// 1 s Restart timeline shown at 0.9, a time of 2.25 drives 0.9 to 1, rewinds, plays a whole loop,
// rewinds, and then drives up to 0.25.
bool TweenEngine::GotoSequence(uint32_t index, double time) {
    SequenceRecord& s = sequences_[index];
    const LoopPoint p = Locate(time, s.duration, s.loops);
    s.elapsed = time;
    while (s.shownLoop < p.loop) {
        // Play the rest of the shown loop, then turn (Yoyo) or start over (Restart).
        const double loopEnd = Forward(s, s.shownLoop) ? s.duration : 0;
        if (!Drive(index, s.shownTime, loopEnd)) return false;
        s.shownTime = loopEnd;
        if (!SequenceStepCompletes(index, s.shownLoop + 1)) return false;
        ++s.shownLoop;
        if (s.loopType != LoopType::Yoyo) {
            if (!Rewind(index)) return false;
            // Before the start and not at 0, because Drive leaves out its `from` side: callbacks
            // placed at 0 would not fire in the next loop.
            s.shownTime = -1;
        }
    }
    const double position = p.fraction * s.duration;
    // In a backward loop the place is counted from the end: 1 s into it on a 4 s timeline shows
    // second 3.
    const double target = Forward(s, p.loop) ? position : s.duration - position;
    if (!Drive(index, s.shownTime, target)) return false;
    s.shownTime = target;
    if (s.hasUpdate && !CallSequence(index, s.hooks.onUpdate, "OnUpdate")) return false;
    if (!SequenceStepCompletes(index, p.completed)) return false;
    if (p.done && !s.complete) {
        s.complete = true;
        if (!CallSequence(index, s.hooks.onComplete, "OnComplete")) return false;
    }
    return true;
}

// Moves the children from one timeline position to another. The `from` side is left out and the
// `to` side included, so a callback at 1 s fires when a frame arrives at exactly 1 s and not again
// on the next one.
bool TweenEngine::Drive(uint32_t index, double from, double to) {
    SequenceRecord& s = sequences_[index];
    const uint32_t gen = s.generation;
    // The timeline is fixed once the sequence runs, so the children stay put during callbacks.
    const size_t count = s.children.size();
    if (to >= from) {
        for (size_t i = 0; i < count; ++i) {
            const SequenceChild& c = s.children[i];
            if (c.tween == kNoSlot) {
                if (from < c.start && c.start <= to &&
                    !CallSequence(index, c.callback, "a callback"))
                    return false;
            } else if (to >= c.start && from < c.end) {
                // Limited to the child's own end, so a frame that jumps past it still leaves the
                // final value: for a child from 1 to 2, moving to 2.5 gives 1 s of local time.
                if (!DriveChild(index, c, std::min(to, c.end) - c.start)) return false;
            }
            if (!s.Live(gen)) return false;
        }
    } else {
        // Runs the list in reverse, so when two tweens of one property are both passed, the one
        // added first writes last and its value is left showing.
        for (size_t i = count; i-- > 0;) {
            const SequenceChild& c = s.children[i];
            if (c.tween == kNoSlot) {
                if (to <= c.start && c.start < from &&
                    !CallSequence(index, c.callback, "a callback"))
                    return false;
            } else if (to <= c.end && from > c.start) {
                if (!DriveChild(index, c, std::max(to, c.start) - c.start)) return false;
            }
            if (!s.Live(gen)) return false;
        }
    }
    return true;
}

// The result says whether the sequence is still alive, not the child. A child that is killed,
// fails or loses its target does not stop the others.
bool TweenEngine::DriveChild(uint32_t index, const SequenceChild& c, double local) {
    const SequenceRecord& s = sequences_[index];
    const uint32_t gen = s.generation;
    TweenRecord* r = FindTween(c.tween, c.generation);
    if (!r) return true;  // killed on its own: the sequence goes on without it
    double t = local - r->delay;
    if (r->TargetGone()) {
        KillTween(c.tween, false);
    } else if (r->started || t >= 0) {
        if (!r->started && !StartTween(c.tween)) return s.Live(gen);
        // A started child played back into its delay is held at 0, which shows its start value.
        GotoTween(c.tween, std::max(t, 0.0));
    }
    return s.Live(gen);
}

// Takes started children back to their start value without firing callbacks. They stay started, so
// the next loop uses the values read in the first one.
bool TweenEngine::Rewind(uint32_t index) {
    SequenceRecord& s = sequences_[index];
    const uint32_t gen = s.generation;
    // Last to first, so the first tween's start value is the one left showing.
    for (size_t i = s.children.size(); i-- > 0;) {
        const SequenceChild& c = s.children[i];
        TweenRecord* r = c.tween == kNoSlot ? nullptr : FindTween(c.tween, c.generation);
        if (!r || !r->started) continue;
        r->elapsed = 0;
        r->loopsDone = 0;
        r->complete = false;
        Render(c.tween, 0, 0);
        if (!s.Live(gen)) return false;
    }
    return true;
}

// `count` is a total and not an increment, so GotoSequence may report the same loop end twice and
// it is still announced once.
bool TweenEngine::SequenceStepCompletes(uint32_t index, int count) {
    SequenceRecord& s = sequences_[index];
    while (s.loopsDone < count) {
        ++s.loopsDone;
        if (!CallSequence(index, s.hooks.onStepComplete, "OnStepComplete")) return false;
    }
    return true;
}

bool TweenEngine::CallSequence(uint32_t index, const std::function<void()>& fn, const char* what) {
    if (!fn) return true;
    SequenceRecord& s = sequences_[index];
    const uint32_t gen = s.generation;
    Busy busy(*this);
    // Callbacks placed on the timeline come through here as well, so one that throws kills the
    // sequence together with its children.
    if (!Invoke(fn, s.hooks, "Sequence", what)) {
        KillSequence(index, false);
        return false;
    }
    return s.Live(gen);
}

// A finite sequence is played out through GotoSequence, so the callbacks and loops still ahead are
// run and not skipped.
bool TweenEngine::CompleteSequence(uint32_t index) {
    SequenceRecord& s = sequences_[index];
    if (s.complete) return true;
    if (s.TargetGone()) {
        KillSequence(index, false);
        return false;
    }
    Busy busy(*this);
    s.delayLeft = 0;
    if (!s.started) {
        s.started = true;
        if (!CallSequence(index, s.hooks.onStart, "OnStart")) return false;
    }
    if (s.loops > 0 || s.duration <= 0)
        return GotoSequence(index, s.duration * std::max(s.loops, 1));
    // Endless: the end of the loop being played.
    const double loopEnd = Forward(s, s.shownLoop) ? s.duration : 0;
    if (!Drive(index, s.shownTime, loopEnd)) return false;
    s.shownTime = loopEnd;
    // In loop 2 of a 3 s timeline the clock goes to 9.
    s.elapsed = s.duration * (s.shownLoop + 1);
    if (!CallSequence(index, s.hooks.onUpdate, "OnUpdate")) return false;
    if (!SequenceStepCompletes(index, s.shownLoop + 1)) return false;
    s.complete = true;
    return CallSequence(index, s.hooks.onComplete, "OnComplete");
}

void TweenEngine::KillSequence(uint32_t index, bool complete) {
    SequenceRecord& s = sequences_[index];
    if (s.state != SlotState::Live) return;
    const uint32_t gen = s.generation;
    Busy busy(*this);
    if (complete && (!CompleteSequence(index) || !s.Live(gen))) return;
    s.state = SlotState::Dead;
    if (++s.generation == 0) s.generation = 1;
    --liveSequences_;
    compactDue_ = true;
    deadSequences_.push_back(index);
    // The sequence is already dead, so its handles cannot change the list during this loop. The
    // generation check passes over children killed on their own, and the children's OnKill
    // callbacks run before the sequence's.
    for (const SequenceChild& c : s.children)
        if (c.tween != kNoSlot && FindTween(c.tween, c.generation)) KillTween(c.tween, false);
    if (s.hooks.onKill) Invoke(s.hooks.onKill, s.hooks, "Sequence", "OnKill");
}

void TweenEngine::RestartSequence(uint32_t index) {
    SequenceRecord& s = sequences_[index];
    Busy busy(*this);
    // Rewind calls setters, which may kill the sequence; the fields below must then be left alone.
    if (s.started && !Rewind(index)) return;
    s.elapsed = 0;
    s.delayLeft = s.delay;
    s.loopsDone = 0;
    s.shownLoop = 0;
    s.shownTime = -1;
    s.complete = false;
    s.playing = true;
}

// Takes over a tween of this engine that has neither started nor joined a sequence; any other is
// refused with a warning. From then on AdvanceTween skips it, and only the sequence moves it.
void TweenEngine::AddToSequence(uint32_t index, const Tween& t, double at, const char* what) {
    SequenceRecord& s = sequences_[index];
    if (s.started) {
        LogWarning("Sequence{}: {} after the sequence started is ignored", Label(s.hooks), what);
        return;
    }
    TweenRecord* r = t.engine_ == this ? FindTween(t.index_, t.generation_) : nullptr;
    if (!r) {
        LogWarning("Sequence{}: {} of an inactive tween is ignored", Label(s.hooks), what);
        return;
    }
    if (r->Nested() || r->started) {
        LogWarning("Sequence{}: {} of a tween that is {} is ignored", Label(s.hooks), what,
                   r->Nested() ? "already in a sequence" : "running");
        return;
    }
    if (r->loops < 0) {
        LogWarning("Sequence{}: an endless tween inside a sequence plays one loop", Label(s.hooks));
        r->loops = 1;
    }
    r->sequence = index;
    compactDue_ = true;  // its entry leaves the engine's list
    SequenceChild c;
    c.start = at;
    // Placed at 1 s with a 0.5 s delay and three 2 s loops, the child ends at 7.5 s. This is
    // worked out once, so delay and loops may not change afterwards.
    c.end = at + r->delay + static_cast<double>(r->duration) * r->loops;
    c.tween = t.index_;
    c.generation = t.generation_;
    s.children.push_back(std::move(c));
    s.duration = std::max(s.duration, s.children.back().end);
    s.lastStart = at;
}

void TweenEngine::AddCallbackToSequence(uint32_t index, double at, std::function<void()> fn,
                                        bool append) {
    SequenceRecord& s = sequences_[index];
    if (s.started) {
        LogWarning("Sequence{}: a callback added after the sequence started is ignored",
                   Label(s.hooks));
        return;
    }
    SequenceChild c;
    // A callback has no length. Appended to a 2 s timeline it sits at 2, and one inserted at 3
    // stretches the timeline to 3.
    c.start = c.end = append ? s.duration : at;
    c.callback = std::move(fn);
    s.children.push_back(std::move(c));
    s.duration = std::max(s.duration, s.children.back().start);
    s.lastStart = s.children.back().start;
}

// --- kills ---------------------------------------------------------------------------------------

template <class Match>
int TweenEngine::KillMatching(Match match, bool complete) {
    Busy busy(*this);
    int killed = 0;
    // Whatever the callbacks create lies past this count and is spared, so the walk ends even if
    // each OnKill starts a new tween.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = entries_[i];
        if (e.sequence) {
            SequenceRecord& s = sequences_[e.index];
            if (!s.Live(e.generation) || !match(s, s.hooks)) continue;
            KillSequence(e.index, complete);
        } else {
            TweenRecord& r = tweens_[e.index];
            // A nested tween is not matched by its own target or id; it goes when its sequence
            // does.
            if (!r.Live(e.generation) || r.Nested() || !match(r, r.hooks)) continue;
            KillTween(e.index, complete);
        }
        ++killed;
    }
    return killed;
}

int TweenEngine::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillMatching(
        [target](const Common& c, const tween::Hooks& h) {
            // The watch has to be alive too, or a new object at the address of a deleted one would
            // match tweens made for the old one.
            return h.target == target && c.watch.Alive();
        },
        complete);
}

int TweenEngine::Kill(int id, bool complete) {
    return KillMatching(
        [id](const Common&, const tween::Hooks& h) { return h.hasIntId && h.intId == id; },
        complete);
}

int TweenEngine::Kill(std::string_view id, bool complete) {
    // Records without a text id hold an empty string, so an empty id would match all of them.
    if (id.empty()) return 0;
    return KillMatching([id](const Common&, const tween::Hooks& h) { return h.stringId == id; },
                        complete);
}

int TweenEngine::KillAll(bool complete) {
    return KillMatching([](const Common&, const tween::Hooks&) { return true; }, complete);
}

// Dead entries can stay in the list until the next Compact, so each is checked by generation.
// Paused tweens count as well, and so do completed ones that are kept alive.
bool TweenEngine::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const Entry& e : entries_) {
        if (e.sequence) {
            const SequenceRecord& s = sequences_[e.index];
            if (s.Live(e.generation) && s.hooks.target == target && s.watch.Alive()) return true;
        } else {
            const TweenRecord& r = tweens_[e.index];
            if (r.Live(e.generation) && !r.Nested() && r.hooks.target == target && r.watch.Alive())
                return true;
        }
    }
    return false;
}

}  // namespace engine
