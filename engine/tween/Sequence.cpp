/*
 * Implements a handle made of an engine, a slot index and a generation, which looks its record up
 * anew on each call. Set-up methods write straight into that record; placing elements, killing,
 * completing and restarting are passed on to the engine. The timeline can be built only until the
 * sequence starts: `duration` is its current end and `lastStart` the start of the newest element,
 * and Append and Join take their positions from these two. On a stale handle the calls do nothing,
 * though a bad argument still throws.
 */
#include "engine/tween/Sequence.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

using tween::SequenceRecord;

namespace {

// The negated test also rejects NaN, which a plain `seconds < 0` would let through. Zero passes.
double CheckedTime(float seconds, const char* what) {
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Sequence::{}: {} is negative", what, seconds));
    return seconds;
}

}  // namespace

// The result must be fetched again after anything that runs callbacks, since those may kill the
// sequence.
tween::SequenceRecord* Sequence::Record() const {
    return engine_ ? engine_->FindSequence(index_, generation_) : nullptr;
}

// --- building ------------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    // `duration` is the latest end of any element, so after an Insert that reaches 5 s the next
    // Append starts at 5 s, whichever element was added last.
    if (SequenceRecord* s = Record()) engine_->AddToSequence(index_, tween, s->duration, "Append");
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    const double at = CheckedTime(atTime, "Insert");
    if (Record()) engine_->AddToSequence(index_, tween, at, "Insert");
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // Intervals and callbacks move lastStart as well: after AppendInterval(1) on a 2 s timeline, a
    // joined tween starts at 2 s, beside the interval and not behind it.
    if (SequenceRecord* s = Record()) engine_->AddToSequence(index_, tween, s->lastStart, "Join");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    const double interval = CheckedTime(seconds, "AppendInterval");
    SequenceRecord* s = Record();
    if (!s) return *this;
    if (s->started) {
        LogWarning("Sequence: AppendInterval after the sequence started is ignored");
        return *this;
    }
    s->lastStart = s->duration;
    s->duration += interval;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    const double interval = CheckedTime(seconds, "PrependInterval");
    SequenceRecord* s = Record();
    if (!s) return *this;
    if (s->started) {
        LogWarning("Sequence: PrependInterval after the sequence started is ignored");
        return *this;
    }
    // Shifting start and end together keeps each element's length. lastStart moves along below, so
    // a later Join still lines up with the same element.
    for (tween::SequenceChild& c : s->children) {
        c.start += interval;
        c.end += interval;
    }
    s->lastStart += interval;
    s->duration += interval;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    // With the append flag set the engine takes the current end of the timeline and ignores the
    // position 0 given here.
    if (Record()) engine_->AddCallbackToSequence(index_, 0, std::move(fn), true);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback fn) {
    const double at = CheckedTime(atTime, "InsertCallback");
    if (Record()) engine_->AddCallbackToSequence(index_, at, std::move(fn), false);
    return *this;
}

// --- state and control ---------------------------------------------------------------------------

bool Sequence::IsActive() const {
    return Record() != nullptr;
}

bool Sequence::IsPlaying() const {
    const SequenceRecord* s = Record();
    return s && s->playing && !s->complete;
}

bool Sequence::IsComplete() const {
    const SequenceRecord* s = Record();
    return s && s->complete;
}

// A complete sequence reports a full loop, because fmod would give 0 there: three 2 s loops end at
// 6 s, and 6 modulo 2 is 0. The test for a zero duration keeps fmod from dividing by it.
float Sequence::Elapsed(bool includeLoops) const {
    const SequenceRecord* s = Record();
    if (!s) return 0;
    if (includeLoops) return static_cast<float>(s->elapsed);
    if (s->complete) return static_cast<float>(s->duration);
    if (s->duration <= 0) return 0;
    return static_cast<float>(std::fmod(s->elapsed, s->duration));
}

float Sequence::Duration(bool includeLoops) const {
    const SequenceRecord* s = Record();
    if (!s) return 0;
    if (!includeLoops) return static_cast<float>(s->duration);
    if (s->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(s->duration * s->loops);
}

float Sequence::TimeScale() const {
    const SequenceRecord* s = Record();
    return s ? s->timeScale : 0;
}

void Sequence::Kill(bool complete) {
    if (Record()) engine_->KillSequence(index_, complete);
}

// Ends the way AdvanceSequence does after the last loop. The callbacks run by CompleteSequence may
// have killed or restarted the sequence, so the record is looked up again and its complete flag
// tested before anything is killed or paused.
void Sequence::Complete() {
    if (!Record() || !engine_->CompleteSequence(index_)) return;
    SequenceRecord* s = Record();
    if (!s || !s->complete) return;
    if (s->autoKill)
        engine_->KillSequence(index_, false);
    else
        s->playing = false;
}

void Sequence::Pause() {
    if (SequenceRecord* s = Record()) s->playing = false;
}

void Sequence::Play() {
    if (SequenceRecord* s = Record()) s->playing = true;
}

void Sequence::Restart() {
    if (Record()) engine_->RestartSequence(index_);
}

// --- set-up --------------------------------------------------------------------------------------

Sequence& Sequence::SetLoops(int count, LoopType type) {
    if (count < -1)
        throw std::invalid_argument(
            fmt::format("Sequence::SetLoops: {} loops (use -1 for endless)", count));
    SequenceRecord* s = Record();
    if (!s) return *this;
    if (type == LoopType::Incremental) {
        LogWarning("Sequence: Incremental loops play as Restart loops");
        type = LoopType::Restart;
    }
    // A count of 0 is stored as 1, so the record holds either -1 for endless or a positive number
    // of loops.
    s->loops = count == 0 ? 1 : count;
    s->loopType = type;
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    const double delay = CheckedTime(seconds, "SetDelay");
    if (SequenceRecord* s = Record()) {
        s->delay = static_cast<float>(delay);
        // Before the start the countdown itself is replaced. Later the new delay only matters to
        // the next Restart, which copies it into delayLeft.
        if (!s->started && s->elapsed == 0) s->delayLeft = delay;
    }
    return *this;
}

Sequence& Sequence::SetUpdate(bool unscaled) {
    if (SequenceRecord* s = Record()) s->unscaled = unscaled;
    return *this;
}

Sequence& Sequence::SetTimeScale(float scale) {
    const double checked = CheckedTime(scale, "SetTimeScale");
    if (SequenceRecord* s = Record()) s->timeScale = static_cast<float>(checked);
    return *this;
}

Sequence& Sequence::SetId(int id) {
    if (SequenceRecord* s = Record()) {
        // An id is either a number or a text. Each overload drops the other kind, so Kill by id
        // cannot match an id that has been replaced.
        s->hooks.intId = id;
        s->hooks.hasIntId = true;
        s->hooks.stringId.clear();
    }
    return *this;
}

Sequence& Sequence::SetId(std::string_view id) {
    if (SequenceRecord* s = Record()) {
        s->hooks.hasIntId = false;
        s->hooks.stringId.assign(id);
    }
    return *this;
}

Sequence& Sequence::SetTarget(const Object* target) {
    if (SequenceRecord* s = Record()) {
        s->hooks.target = target;
        // The watch follows the target's lifetime; once the target is gone, AdvanceSequence kills
        // the sequence.
        s->watch = LifeWatch(target);
    }
    return *this;
}

Sequence& Sequence::SetAutoKill(bool autoKill) {
    if (SequenceRecord* s = Record()) s->autoKill = autoKill;
    return *this;
}

Sequence& Sequence::OnStart(Callback fn) {
    if (SequenceRecord* s = Record()) s->hooks.onStart = std::move(fn);
    return *this;
}

Sequence& Sequence::OnUpdate(Callback fn) {
    if (SequenceRecord* s = Record()) {
        s->hooks.onUpdate = std::move(fn);
        // The flag must mirror the callback, as GotoSequence tests only the flag. Passing an empty
        // function therefore switches the updates off again.
        s->hasUpdate = static_cast<bool>(s->hooks.onUpdate);
    }
    return *this;
}

Sequence& Sequence::OnStepComplete(Callback fn) {
    if (SequenceRecord* s = Record()) {
        s->hooks.onStepComplete = std::move(fn);
        s->hasStepComplete = static_cast<bool>(s->hooks.onStepComplete);
    }
    return *this;
}

Sequence& Sequence::OnComplete(Callback fn) {
    if (SequenceRecord* s = Record()) s->hooks.onComplete = std::move(fn);
    return *this;
}

Sequence& Sequence::OnKill(Callback fn) {
    if (SequenceRecord* s = Record()) s->hooks.onKill = std::move(fn);
    return *this;
}

}  // namespace engine
