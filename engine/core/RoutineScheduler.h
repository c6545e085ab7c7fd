// RoutineScheduler: runs the started routines of every component. Each entry holds one started
// routine (its root coroutine), the innermost coroutine now running in it, and what it waits for.
// The frame loop calls ResumeTimed after Update and ResumeEndOfFrame after render. Entries live in
// stable storage and are reused, so steady-state scheduling does not allocate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
public:
    /// `time` must outlive the scheduler.
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` at once to its first wait, owned by `owner`.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const { return running_; }

    /// Resumes routines whose game-time, real-time, next-frame or routine wait is over.
    void ResumeTimed();
    /// Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    // Called by the awaitables of Routine.h.
    enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Routine };
    void SetWait(uint32_t slot, WaitKind kind, double seconds, RoutineHandle other = {});
    void SetCurrent(uint32_t slot, Routine::Handle current);
    void Fail(uint32_t slot, const std::string& message);
    bool Failed(uint32_t slot) const;

private:
    struct Entry;
    void Resume(Entry& e);
    void Finish(Entry& e);
    bool Due(const Entry& e) const;

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<uint32_t> free_;
    int running_ = 0;
    uint64_t endOfFramePasses_ = 0;
};

}  // namespace engine
