/*
 * Runs started routines from a table of reusable slots. Start runs a routine at once up to its
 * first wait; ResumeTimed and ResumeEndOfFrame later continue those whose wait is over, all
 * through Resume. While a coroutine runs, its awaiters call back into SetWait, SetCurrent and Fail
 * to update its entry, which Resume checks once control returns. Finish ends a routine and frees
 * its slot.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

struct RoutineScheduler::Entry {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool active = false;
    bool running = false;  // inside resume(): cannot be destroyed now, only marked
    bool stopRequested = false;
    bool failed = false;
    const Component* owner = nullptr;
    LifeWatch ownerLife;
    Routine::Handle root;
    Routine::Handle current;
    WaitKind wait = WaitKind::None;
    double until = 0;             // seconds, game or real time
    int64_t waitFrame = 0;        // frame in which the wait began
    uint64_t endOfFramePass = 0;  // end-of-frame pass count when the wait began
    RoutineHandle other;
};

namespace {
// Waits are given as floats (0.4f is 0.4000000060): a microsecond of slack keeps them from
// slipping a frame against times summed in double.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->active && e->root) e->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        // Entries are held by pointer, so a reference to one stays valid when a running routine
        // starts others and the table grows.
        entries_.push_back(std::make_unique<Entry>());
        entries_.back()->slot = slot;
    }
    Entry& e = *entries_[slot];
    // A reused slot gets a new generation: after {3, 1} ends, the next routine there is {3, 2} and
    // the old handle matches nothing. 0 is skipped because it marks an empty handle.
    if (++e.generation == 0) e.generation = 1;
    e.active = true;
    e.running = e.stopRequested = e.failed = false;
    e.owner = &owner;
    e.ownerLife = LifeWatch(&owner);
    e.root = e.current = h;
    e.wait = WaitKind::None;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    ++running_;
    // Built before Resume: the routine may end inside it, and destructors run then may start
    // another routine in this slot and change its generation.
    const RoutineHandle handle{slot, e.generation};
    Resume(e);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Entry& e = *entries_[handle.slot];
    // Resume finishes a marked routine as soon as it suspends; IsRunning already reports it as
    // ended.
    if (e.running)
        e.stopRequested = true;
    else
        Finish(e);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& p : entries_) {
        Entry& e = *p;
        if (!e.active || e.owner != &owner) continue;
        if (e.running)
            e.stopRequested = true;
        else
            Finish(e);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.slot >= entries_.size()) return false;
    const Entry& e = *entries_[handle.slot];
    return e.active && e.generation == handle.generation && !e.stopRequested;
}

void RoutineScheduler::SetWait(uint32_t slot, WaitKind kind, double seconds, RoutineHandle other) {
    Entry& e = *entries_.at(slot);
    e.wait = kind;
    e.waitFrame = time_.FrameCount();
    e.endOfFramePass = endOfFramePasses_;
    e.other = other;
    if (kind == WaitKind::GameTime) e.until = time_.FrameGameTime() + seconds;
    if (kind == WaitKind::RealTime) e.until = time_.UnscaledTime() + seconds;
}

void RoutineScheduler::SetCurrent(uint32_t slot, Routine::Handle current) {
    entries_.at(slot)->current = current;
}

void RoutineScheduler::Fail(uint32_t slot, const std::string& message) {
    Entry& e = *entries_.at(slot);
    e.failed = true;
    // A routine may destroy its own owner before it throws, so the owner is dereferenced only
    // while alive.
    if (e.ownerLife.Alive())
        LogError("Exception in a routine of {} on '{}': {}", e.owner->TypeName(),
                 e.owner->Owner().Name(), message);
    else
        LogError("Exception in a routine: {}", message);
}

bool RoutineScheduler::Failed(uint32_t slot) const {
    return entries_.at(slot)->failed;
}

bool RoutineScheduler::Due(const Entry& e) const {
    switch (e.wait) {
        case WaitKind::GameTime:
            // A later frame is required even when the time is already reached, so a wait of 0
            // seconds still lasts one frame.
            return time_.FrameCount() > e.waitFrame &&
                   time_.FrameGameTime() + kTimeTolerance >= e.until;
        case WaitKind::RealTime:
            return time_.FrameCount() > e.waitFrame &&
                   time_.UnscaledTime() + kTimeTolerance >= e.until;
        case WaitKind::NextFrame:
            return time_.FrameCount() > e.waitFrame;
        case WaitKind::Routine:
            return !IsRunning(e.other);
        default:
            return false;
    }
}

void RoutineScheduler::ResumeTimed() {
    // Entries started during this pass are appended and wait for the next frame.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.active && !e.running && Due(e)) Resume(e);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    const uint64_t pass = ++endOfFramePasses_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        // A wait begun during this pass stores the raised count and is left for the next pass:
        // when the count goes from 7 to 8, a stored 7 resumes and a stored 8 does not.
        if (e.active && !e.running && e.wait == WaitKind::EndOfFrame && e.endOfFramePass < pass)
            Resume(e);
    }
}

void RoutineScheduler::Resume(Entry& e) {
    if (!e.ownerLife.Alive()) {
        Finish(e);
        return;
    }
    e.wait = WaitKind::None;
    e.running = true;
    e.current.resume();
    e.running = false;
    if (e.failed || e.stopRequested || e.root.done()) Finish(e);
}

// The entry is emptied and its slot freed before the root is destroyed, because a destructor may
// start a routine that takes this very slot. After the call the entry may belong to that routine,
// so callers must not touch it again.
void RoutineScheduler::Finish(Entry& e) {
    Routine::Handle root = e.root;
    e.active = false;
    e.root = e.current = {};
    e.owner = nullptr;
    e.ownerLife.Reset();
    free_.push_back(e.slot);
    --running_;
    // Destroying the root frees nested routines too; their destructors may start new routines.
    if (root) root.destroy();
}

}  // namespace engine
