// Time: the frame clock. One instance per Engine; components read it through Component::Time().
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    /// Game (scaled) seconds of this frame; fixedDeltaTime while a fixed step runs.
    float DeltaTime() const { return inFixedStep_ ? FixedDeltaTime() : deltaTime_; }
    /// Real seconds of this frame.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game seconds since start.
    double GameTime() const { return inFixedStep_ ? fixedTime_ : time_; }
    /// Game seconds since start at this frame, also inside a fixed step.
    double FrameGameTime() const { return time_; }
    /// Real seconds since start.
    double UnscaledTime() const { return unscaledTime_; }
    /// Game seconds per real second; 0 stops game time.
    float TimeScale() const { return timeScale_; }
    /// Negative scales are an argument error.
    void SetTimeScale(float scale);
    /// Game seconds per fixed step (default 0.02).
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    /// Frames begun since start; the first frame is 1.
    int64_t FrameCount() const { return frameCount_; }
    /// Frames per second the windowed loop aims for; -1 means the platform default (60).
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Longest game step one frame may take (guards against a stalled frame).
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    bool InFixedStep() const { return inFixedStep_; }

    // Driven by Engine::Step.
    void BeginFrame(double realDelta);
    /// Takes one fixed step from the accumulator when due; returns false when none is due.
    bool BeginFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

private:
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float timeScale_ = 1, fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

}  // namespace engine
