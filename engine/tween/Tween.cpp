/*
 * Implements the tween handle: each call resolves slot index and generation to a record and does
 * nothing when that fails. Queries go through View, while changes go through Record, which also
 * makes the engine drop the copy of the tween's values it keeps for quick frames. Plain settings
 * are stored in the record for the engine to use on its next step, and anything that runs
 * callbacks or moves the tween is passed to the engine. Calls that would upset a sequence's timing
 * are refused for a tween inside one.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

using tween::TweenRecord;

// EditTween ends the tween's plain run, so a change made through this pointer is seen on the next
// frame. Writing through a pointer from View would miss that.
tween::TweenRecord* Tween::Record() const {
    return engine_ ? engine_->EditTween(index_, generation_) : nullptr;
}

const tween::TweenRecord* Tween::View() const {
    return engine_ ? engine_->FindTween(index_, generation_) : nullptr;
}

bool Tween::Nested(const TweenRecord& r, const char* what) const {
    if (!r.Nested()) return false;
    LogWarning("Tween: {} of a tween inside a sequence is ignored (control the sequence)", what);
    return true;
}

// --- state ---------------------------------------------------------------------------------------

bool Tween::IsActive() const {
    return View() != nullptr;
}

bool Tween::IsPlaying() const {
    return View() && engine_->TweenPlaying(index_);
}

bool Tween::IsComplete() const {
    const TweenRecord* r = View();
    return r && r->complete;
}

// A complete tween reports its full duration, because fmod would give 0 at the end of the last
// loop. With 2 s loops, 5 s played reads as 1 s into the current one.
float Tween::Elapsed(bool includeLoops) const {
    const TweenRecord* r = View();
    if (!r) return 0;
    if (includeLoops) return static_cast<float>(r->elapsed);
    if (r->complete) return r->duration;
    if (r->duration <= 0) return 0;
    return static_cast<float>(std::fmod(r->elapsed, static_cast<double>(r->duration)));
}

float Tween::Duration(bool includeLoops) const {
    const TweenRecord* r = View();
    if (!r) return 0;
    if (!includeLoops) return r->duration;
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    return r->duration * static_cast<float>(r->loops);
}

float Tween::TimeScale() const {
    const TweenRecord* r = View();
    return r ? r->timeScale : 0;
}

// --- control -------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    // Allowed inside a sequence too: the sequence then plays on without this tween.
    if (Record()) engine_->KillTween(index_, complete);
}

void Tween::Complete() {
    TweenRecord* r = Record();
    if (!r || Nested(*r, "Complete")) return;
    // The second Record() is needed because OnComplete may have killed the tween, and
    // FinishRootTween works on the slot without checking whose it is.
    if (engine_->CompleteTween(index_) && Record()) engine_->FinishRootTween(index_);
}

void Tween::Pause() {
    TweenRecord* r = Record();
    if (r && !Nested(*r, "Pause")) r->playing = false;
}

void Tween::Play() {
    TweenRecord* r = Record();
    if (r && !Nested(*r, "Play")) r->playing = true;
}

void Tween::Restart() {
    TweenRecord* r = Record();
    if (r && !Nested(*r, "Restart")) engine_->RestartTween(index_);
}

// --- set-up --------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (TweenRecord* r = Record()) {
        r->ease = ease;
        r->overshoot = overshoot;
        r->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Tween::SetDelay: {} is negative", seconds));
    TweenRecord* r = Record();
    // Refused once nested, because AddToSequence has already worked out the child's end from its
    // delay, duration and loops.
    if (!r || Nested(*r, "SetDelay after joining the sequence")) return *this;
    r->delay = seconds;
    // After the start only `delay` changes, which the next Restart uses.
    if (!r->started && r->elapsed == 0) r->delayLeft = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (count < -1)
        throw std::invalid_argument(
            fmt::format("Tween::SetLoops: {} loops (use -1 for endless)", count));
    TweenRecord* r = Record();
    if (!r || Nested(*r, "SetLoops after joining the sequence")) return *this;
    r->loops = count == 0 ? 1 : count;
    r->loopType = type;
    // Forgets the loop GotoTween remembers, so the next step works out its place from the new loop
    // count.
    r->cachedLoop = -1;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Has an effect only until the start and end values are fixed, which the first step or From
    // does; call it before From.
    if (TweenRecord* r = Record()) r->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenRecord* r = Record()) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (!(scale >= 0))
        throw std::invalid_argument(fmt::format("Tween::SetTimeScale: {} is negative", scale));
    if (TweenRecord* r = Record()) r->timeScale = scale;
    return *this;
}

Tween& Tween::SetId(int id) {
    if (TweenRecord* r = Record()) {
        r->hooks.intId = id;
        r->hooks.hasIntId = true;
        r->hooks.stringId.clear();
    }
    return *this;
}

Tween& Tween::SetId(std::string_view id) {
    if (TweenRecord* r = Record()) {
        r->hooks.hasIntId = false;
        r->hooks.stringId.assign(id);
    }
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenRecord* r = Record()) {
        r->hooks.target = target;
        // Once the watch reports the target deleted, the engine kills the tween before it calls
        // the setter again.
        r->watch = LifeWatch(target);
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* r = Record()) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::From() {
    if (Record()) engine_->FromTween(index_);
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    if (TweenRecord* r = Record()) r->hooks.onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
    if (TweenRecord* r = Record()) {
        r->hooks.onUpdate = std::move(fn);
        // GotoTween and AdmitPlainRun look at this flag and not at the function, so the two must
        // change together.
        r->hasUpdate = static_cast<bool>(r->hooks.onUpdate);
    }
    return *this;
}

Tween& Tween::OnStepComplete(Callback fn) {
    if (TweenRecord* r = Record()) {
        r->hooks.onStepComplete = std::move(fn);
        r->hasStepComplete = static_cast<bool>(r->hooks.onStepComplete);
    }
    return *this;
}

Tween& Tween::OnComplete(Callback fn) {
    if (TweenRecord* r = Record()) r->hooks.onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(Callback fn) {
    if (TweenRecord* r = Record()) r->hooks.onKill = std::move(fn);
    return *this;
}

}  // namespace engine
