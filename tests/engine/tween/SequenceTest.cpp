// Sequences: placement (append, join, insert, intervals, callbacks), loops, time sources, kills.
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using tweentest::kTolerance;

// Adds a frame counter and an event log to the tween fixture. Tests that check frame numbers must
// advance with Frames() and not with Step(), which leaves the counter alone.
class SequenceTest : public tweentest::TweenFixture {
protected:
    int frame = 0;
    std::vector<std::string> events;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so a callback that runs in the very first update is noted
            // as frame 1, not 0.
            ++frame;
            Step();
        }
    }
    /// A callback that notes "name@frame".
    std::function<void()> Note(std::string name) {
        // The name is copied into the callback, while the frame is read through `this` when it
        // fires. That makes the note show the time of the call and not of the setup.
        return [this, name] { events.push_back(name + "@" + std::to_string(frame)); };
    }
};

TEST_F(SequenceTest, AppendedTweensPlayBackToBackDrivenOnlyByTheSequence) {
    float a = 0, b = 0;
    int bSets = 0;
    Tween ta = Linear(a, 0, 1, 0.5f);
    // Counting the setter calls proves that b isn't written at all before its turn; its value
    // alone would also be 0 if the tween had written its start.
    Tween tb =
        tweens.Float(0, 1, 0.5f, [&](float v) { b = v, ++bSets; }).SetEase(engine::Ease::Linear);
    int done = 0;
    Sequence s = tweens.CreateSequence().Append(ta).Append(tb).OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    // 15 frames are 0.25 s, half of the first 0.5 s tween.
    Frames(15);
    EXPECT_NEAR(a, 0.5f, kTolerance);
    EXPECT_EQ(bSets, 0) << "not reached yet";
    // At 45 frames, or 0.75 s, the first tween is over and the second is 0.25 s into its 0.5 s.
    Frames(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, kTolerance);
    s.Pause();
    Frames(30);
    EXPECT_NEAR(b, 0.5f, kTolerance) << "a paused sequence holds its tweens";
    s.Play();
    // The 30 paused frames don't count, so these 15 bring the sequence to exactly 1 s.
    Frames(15);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(ta.IsActive()) << "tweens die with their sequence";
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertPlaceTweensSideBySide) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = tweens.CreateSequence()
                     .Append(Linear(a, 0, 1, 1))
                     .Join(Linear(b, 0, 1, 0.5f))          // with a, at 0
                     .Insert(0.5f, Linear(c, 0, 1, 0.5f))  // at 0.5
                     .Join(Linear(d, 0, 1, 0.25f));        // with c, at 0.5
    // Join starts a tween together with the one placed before it, so it need not lengthen the
    // sequence. The latest end counts: a and c both end at 1, b at 0.5 and d at 0.75.
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    // At 0.25 s, b is half way through its 0.5 s, while c and d start at 0.5 s and are still
    // untouched.
    Frames(15);
    EXPECT_NEAR(a, 0.25f, kTolerance);
    EXPECT_NEAR(b, 0.5f, kTolerance);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(d, 0.0f);
    // At 0.75 s, c has run 0.25 s of 0.5 s and d has just used up its 0.25 s.
    Frames(30);
    EXPECT_NEAR(a, 0.75f, kTolerance);
    EXPECT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.5f, kTolerance);
    EXPECT_EQ(d, 1.0f);
}

TEST_F(SequenceTest, ANestedTweensDelayAndLoopsArePartOfItsPlace) {
    float a = -1, b = -1;  // -1: never set
    Sequence s = tweens.CreateSequence()
                     .Append(Linear(a, 0, 1, 0.25f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo))
                     .Append(Linear(b, 0, 1, 0.25f));
    // The first tween takes 0.25 s of delay plus two loops of 0.25 s, which is 0.75 s; the second
    // adds 0.25 s.
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    // 14 frames are about 0.233 s, one frame short of the 0.25 s delay.
    Frames(14);
    EXPECT_EQ(a, -1.0f) << "still in its delay";
    Frames(1);
    EXPECT_NEAR(a, 0, kTolerance) << "the delay ends";
    // Frame 30 is the end of the first loop, where a peaks; by frame 45 the yoyo has brought it
    // back to 0 and b takes over.
    Frames(15);
    EXPECT_EQ(a, 1.0f);
    Frames(15);
    EXPECT_EQ(a, 0.0f);
    EXPECT_NEAR(b, 0, kTolerance) << "reached after the yoyo";
    Frames(15);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, IntervalsAndCallbacksFireInOrderAtTheirTimes) {
    tweens.CreateSequence()
        .OnStart(Note("start"))
        .AppendCallback(Note("a"))  // at 0
        .AppendInterval(0.5f)
        .AppendCallback(Note("b"))  // at 0.5
        .InsertCallback(0.25f, Note("c"))
        .AppendInterval(0.5f)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // PrependInterval pushes what is already placed back by 0.5 s, which moves this callback from
    // 0 to frame 30. It is noted after "b" of the same frame, as its sequence was created later.
    tweens.CreateSequence().AppendCallback(Note("late")).PrependInterval(0.5f);
    // Ten frames more than the 1 s timeline, so that a callback firing again after the end would
    // show up in the list.
    Frames(70);
    // InsertCallback doesn't move the point where the next append goes: the second interval still
    // runs from 0.5 to 1, which puts the end at frame 60.
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "a@1", "c@15", "b@30", "late@30",
                                                "step@60", "complete@60", "kill@60"}));
}

TEST_F(SequenceTest, NestedStartValuesAreReadWhenTheSequenceReachesThem) {
    // Relative steps +1, -2, +1 on one value (a swing), looping twice.
    float v = 0;
    // The three tweens share one getter and setter. If the start were read at creation, each would
    // start from 0; read on arrival, the swing runs 0 to 1, 1 to -1, and -1 to 0.
    auto by = [&](float delta, float duration) {
        return tweens.To([&] { return v; }, [&](float x) { v = x; }, delta, duration)
            .SetRelative()
            .SetEase(engine::Ease::Linear);
    };
    Sequence s = tweens.CreateSequence()
                     .Append(by(1, 0.5f))
                     .Append(by(-2, 1))
                     .Append(by(1, 0.5f))
                     .SetLoops(2)
                     .OnStepComplete(Note("step"));
    Frames(30);
    EXPECT_NEAR(v, 1, kTolerance);
    // Frame 90 is 1.5 s, the end of the middle tween: 1 - 2 = -1.
    Frames(60);
    EXPECT_NEAR(v, -1, kTolerance);
    Frames(30);
    EXPECT_NEAR(v, 0, kTolerance);
    // Frame 150 is 0.5 s into the second loop. The swing ends where it began, so a replay gives 1
    // again.
    Frames(30);
    EXPECT_NEAR(v, 1, kTolerance) << "the second loop replays the same values";
    Frames(90);
    EXPECT_NEAR(v, 0, kTolerance);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"step@120", "step@240"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float v = 0;
    int callbacks = 0;
    Sequence s = tweens.CreateSequence()
                     .Append(Linear(v, 0, 1, 0.5f))
                     .AppendCallback([&] { ++callbacks; })
                     .SetLoops(2, LoopType::Yoyo);
    // Each loop takes 0.5 s, so frames 15 and 45 are the middles of the way up and the way back.
    Frames(15);
    EXPECT_NEAR(v, 0.5f, kTolerance);
    Frames(15);
    EXPECT_EQ(v, 1.0f);
    Frames(15);
    EXPECT_NEAR(v, 0.5f, kTolerance);
    Frames(15);
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(s.IsActive());
    // The callback sits at 0.5 s, the end of the forward loop and the start of the backward one,
    // so it could easily fire for both.
    EXPECT_EQ(callbacks, 1) << "the turning point is crossed once";
}

TEST_F(SequenceTest, DelayTimeScaleAndUnscaledUpdates) {
    float delayed = 0, slow = 0, unscaled = 0, scaled = 0;
    tweens.CreateSequence().Append(Linear(delayed, 0, 1, 0.5f)).SetDelay(0.5f);
    tweens.CreateSequence().Append(Linear(slow, 0, 1, 1)).SetTimeScale(0.5f);
    Sequence u = tweens.CreateSequence().Append(Linear(unscaled, 0, 1, 0.5f)).SetUpdate(true);
    tweens.CreateSequence().Append(Linear(scaled, 0, 1, 0.5f));
    // Half a second of real time with no game time: the unscaled sequence runs to its end, while
    // the other three stand still, including the delay.
    for (int i = 0; i < 30; ++i)
        tweens.Update(0, tweentest::kStep);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(delayed, 0.0f);
    // Now 0.5 s of game time passes. That uses up the delay, finishes `scaled`, and moves `slow`
    // by 0.5 s * 0.5 = 0.25 s.
    Frames(30);
    EXPECT_LT(delayed, 0.01f) << "the delay just ended";
    EXPECT_NEAR(slow, 0.25f, kTolerance);
    EXPECT_EQ(scaled, 1.0f);
    Frames(30);
    EXPECT_EQ(delayed, 1.0f);
}

TEST_F(SequenceTest, KillWithAndWithoutComplete) {
    // The callbacks hold a reference to their Run, so it must stay at the same address for as long
    // as its tween and sequence live.
    struct Run {
        float v = 0;
        int tweenCompletes = 0, tweenKills = 0, callbacks = 0, completes = 0, kills = 0;
        Tween tween;
        Sequence seq;
    };
    auto build = [&](Run& r) {
        r.tween = Linear(r.v, 0, 1, 1).OnComplete([&r] { ++r.tweenCompletes; }).OnKill([&r] {
            ++r.tweenKills;
        });
        r.seq = tweens.CreateSequence()
                    .Append(r.tween)
                    .AppendCallback([&r] { ++r.callbacks; })
                    .OnComplete([&r] { ++r.completes; })
                    .OnKill([&r] { ++r.kills; });
    };
    Run plain, completed;
    build(plain);
    build(completed);
    Frames(30);
    plain.seq.Kill();
    // Completing first plays the rest of the timeline at once: the tween jumps to 1 and completes,
    // the callback at 1 s fires, and the sequence completes before it is killed.
    completed.seq.Kill(true);
    EXPECT_NEAR(plain.v, 0.5f, kTolerance);
    // None of these counters can be negative, so a sum of 0 means that each is 0.
    EXPECT_EQ(plain.tweenCompletes + plain.callbacks + plain.completes, 0);
    EXPECT_EQ(plain.tweenKills, 1);
    EXPECT_EQ(plain.kills, 1);
    EXPECT_FALSE(plain.tween.IsActive());
    EXPECT_EQ(completed.v, 1.0f);
    EXPECT_EQ(completed.tweenCompletes, 1);
    EXPECT_EQ(completed.callbacks, 1);
    EXPECT_EQ(completed.completes, 1);
    EXPECT_EQ(completed.kills, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesIsSkippedAndTheSequenceGoesOn) {
    // Allocated by hand because the test deletes it in the middle of the tween. The getter and
    // setter keep the raw pointer and count their calls, so a use after the delete changes
    // propCalls.
    auto* prop = new tweentest::Prop;
    int propCalls = 0;
    float after = 0;
    Sequence s =
        tweens.CreateSequence()
            .Append(tweens
                        .To([prop, &propCalls] { return ++propCalls, prop->x; },
                            [prop, &propCalls](float v) { ++propCalls, prop->x = v; }, 1, 1)
                        .SetTarget(prop))
            .Append(Linear(after, 0, 1, 0.5f));
    Frames(15);
    const int before = propCalls;
    delete prop;
    // Together 90 frames, or 1.5 s: 1 s for the place of the dead tween and 0.5 s for the one
    // after it.
    Frames(75);
    EXPECT_EQ(propCalls, before);
    EXPECT_EQ(after, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, MisuseIsIgnoredWithAWarning) {
    engine::LogCapture log;
    float v = 0, w = 0;
    Tween t = Linear(v, 0, 1, 1);
    Sequence s = tweens.CreateSequence().Append(t);
    tweens.CreateSequence().Append(t);  // already placed
    t.Pause();                          // a nested tween follows its sequence
    Frames(1);
    // Created after the first frame, so the 60 frames below are its full second even though the
    // append is refused.
    s.Append(Linear(w, 0, 1, 1));  // the sequence runs already
    // One warning each for the second Append of t, the Pause and the late Append. That v still
    // reaches 1 below shows that the Pause had no effect.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    Frames(60);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(w, 1.0f) << "the rejected tween plays on its own";
}

}  // namespace
