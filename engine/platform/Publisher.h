// Publisher: the notices a publisher SDK receives about plays. On this platform each notice is
// written to the log and, when a trace is set, to the trace as ev "sdk".
#pragma once

namespace engine {

class Trace;

class Publisher {
public:
    /// `trace` may be null; when set it must outlive the publisher (or be replaced first).
    explicit Publisher(Trace* trace = nullptr) : trace_(trace) {}
    void SetTrace(Trace* trace) { trace_ = trace; }

    /// A play of `level` began. The SDK receives the level as decimal text.
    void GameStarted(int level);
    /// A play of `level` ended, won or lost, with `score`. The SDK receives the level as decimal
    /// text, as in GameStarted.
    void GameFinished(bool success, float score, int level);

private:
    Trace* trace_;
};

}  // namespace engine
