// The timeline of a single tween: eases, delay, loops, relative and from values, time sources,
// callbacks and their order, control from the handle.
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using tweentest::kStep;
using tweentest::kTolerance;

class TweenTest : public tweentest::TweenFixture {};

// At half time OutQuad gives 1 - 0.5² = 0.75, which is 7.5 of 10. The end is compared exactly
// because the last frame must land on the end value.
TEST_F(TweenTest, AFloatTweenEasesOutQuadByDefaultAndEndsExactly) {
    float v = -1;
    Tween t = tweens.Float(0, 10, 1, [&](float x) { v = x; });
    Step(30);
    EXPECT_NEAR(v, 7.5f, kTolerance);  // OutQuad at half time
    EXPECT_TRUE(t.IsPlaying());
    Step(30);
    EXPECT_EQ(v, 10.0f);
    EXPECT_FALSE(t.IsActive()) << "auto-kill after the last loop";
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    float source = 0, out = -1;
    int starts = 0, sets = 0;
    tweens.To([&] { return source; }, [&](float x) { out = x, ++sets; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++starts; });
    Step(20);
    source = 4;  // changed during the delay: this is where the tween starts from
    // 29 frames in total, about 0.483 s, so the delay still has one frame to go and nothing may
    // have been set.
    Step(9);
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(starts, 0);
    Step(1);  // 0.5 s: the delay is over
    EXPECT_EQ(starts, 1);
    // No tween time has passed yet in the frame that ends the delay, so the setter gets the start
    // value that was just read.
    EXPECT_NEAR(out, 4, kTolerance);
    Step(30);
    // Half way from 4 to 10 is 7; a start value of 0, read at creation, would have given 5.
    EXPECT_NEAR(out, 7, kTolerance);
    Step(30);
    EXPECT_EQ(out, 10.0f);
    EXPECT_EQ(starts, 1);
}

struct LoopCase {
    LoopType type;
    // Values after 15, 30, 31, 45, 60, 89 and 90 frames of a 0.5 s linear 0 -> 1 tween, 3 loops.
    float values[7];
};

// TweenFixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TweenLoopTest : public tweentest::TweenFixture,
                      public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValuesAtLoopBoundaries) {
    const LoopCase& c = GetParam();
    float v = 0;
    int steps = 0, completes = 0;
    Tween t =
        Linear(v, 0, 1, 0.5f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
    // Goes in step with stepsAt and with LoopCase::values: the seven entries at one index belong
    // to the same moment.
    const int frames[] = {15, 30, 31, 45, 60, 89, 90};
    // A loop lasts 30 frames, so OnStepComplete is due at frames 30, 60 and 90. Frames 31 and 89
    // lie one frame to either side of a boundary.
    const int stepsAt[] = {0, 1, 1, 1, 2, 2, 3};
    int done = 0;
    for (int i = 0; i < 7; ++i) {
        // The frames are totals since the start, so each round runs just the difference: 15, 15,
        // 1, 14, 15, 29 and 1.
        Step(frames[i] - done);
        done = frames[i];
        EXPECT_NEAR(v, c.values[i], kTolerance) << "after " << frames[i] << " frames";
        EXPECT_EQ(steps, stepsAt[i]) << "after " << frames[i] << " frames";
    }
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// (1/60) / 0.5 = 1/30, about 0.033 of the way from 0 to 1.
constexpr float kFrameOfLoop = kStep / 0.5f;  // one frame into a 0.5 s loop
// On a boundary the value is the end of the finished loop, not the start of the next: Restart
// shows 1 at frame 30 and drops to 0.033 at frame 31. Incremental adds the finished loops, so
// frame 45 gives 1 + 0.5.
const LoopCase kLoopCases[] = {
    {LoopType::Restart, {0.5f, 1, kFrameOfLoop, 0.5f, 1, 1 - kFrameOfLoop, 1}},
    {LoopType::Yoyo, {0.5f, 1, 1 - kFrameOfLoop, 0.5f, 0, 1 - kFrameOfLoop, 1}},
    {LoopType::Incremental, {0.5f, 1, 1 + kFrameOfLoop, 1.5f, 2, 3 - kFrameOfLoop, 3}},
};

std::string LoopName(const ::testing::TestParamInfo<LoopCase>& info) {
    // Indexed by the enum's number, so the order must match LoopType; a new loop type without a
    // name here would read past the end.
    static const char* const kNames[] = {"Restart", "Yoyo", "Incremental"};
    return kNames[static_cast<int>(info.param.type)];
}

INSTANTIATE_TEST_SUITE_P(EveryLoopType, TweenLoopTest, ::testing::ValuesIn(kLoopCases), LoopName);

TEST_F(TweenTest, EndlessLoopsRunUntilKilledWithoutCompleting) {
    float v = 0;
    int steps = 0, completes = 0, kills = 0;
    Tween t = Linear(v, 0, 1, 0.5f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    Step(600);
    EXPECT_TRUE(t.IsPlaying());
    // 600 frames are 10 s, which makes 20 loops of 0.5 s.
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    // Killing without completing skips OnComplete, so an endless tween may end without it ever
    // having fired.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, RelativeAndFromValues) {
    float a = 3, b = 10, c = 10;
    engine::Vector3 p{1, 2, 3};
    // Both helpers take the variable by reference and return a lambda bound to it, so the lambda
    // stays valid after the helper returns, as long as the variable lives.
    auto get = [](float& x) { return [&x] { return x; }; };
    auto set = [](float& x) { return [&x](float v) { x = v; }; };
    tweens.To(get(a), set(a), 2, 1).SetRelative();         // 3 -> 5
    tweens.To(get(b), set(b), 0, 1).From();                // 0 -> 10
    // Relative goes before From here: the given 5 becomes an offset from the current 10, so the
    // tween starts at 15 and comes back to 10.
    tweens.To(get(c), set(c), 5, 1).SetRelative().From();  // 15 -> 10
    tweens.To([&] { return p; }, [&](engine::Vector3 v) { p = v; }, engine::Vector3{1, 1, 1}, 1)
        .SetRelative();  // +1 on every axis
    // No frame has run yet; without the jump, the old value would show until the first update.
    EXPECT_EQ(b, 0.0f) << "From jumps to the given value at once";
    EXPECT_EQ(c, 15.0f);
    Step(60);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 10);
    EXPECT_FLOAT_EQ(c, 10);
    EXPECT_EQ(p, (engine::Vector3{2, 3, 4}));
}

TEST_F(TweenTest, EveryValueKindInterpolates) {
    engine::Vector2 v2{0, 0};
    engine::Vector4 v4{0, 0, 0, 0};
    engine::Color col = engine::Color::Black();
    // The identity rotation: glm's constructor takes w first.
    engine::Quaternion q{1, 0, 0, 0};
    // Takes the handle by value; a copy still refers to the same tween, so the ease is set on the
    // original.
    auto linear = [](Tween t) { t.SetEase(Ease::Linear); };
    linear(tweens.To([&] { return v2; }, [&](engine::Vector2 v) { v2 = v; }, {2, 4}, 1));
    linear(tweens.To([&] { return v4; }, [&](engine::Vector4 v) { v4 = v; }, {2, 4, 6, 8}, 1));
    linear(tweens.To([&] { return col; }, [&](engine::Color c) { col = c; },
                     engine::Color(1, 0.5f, 0, 0), 1));
    linear(tweens.To([&] { return q; }, [&](engine::Quaternion r) { q = r; },
                     engine::QuaternionFromEuler({0, 90, 0}), 1));
    Step(30);
    EXPECT_NEAR(v2.y, 2, kTolerance);
    EXPECT_NEAR(v4.w, 4, kTolerance);
    EXPECT_NEAR(col.r, 0.5f, kTolerance);
    EXPECT_NEAR(col.g, 0.25f, kTolerance);
    // Black starts with an alpha of 1 and the target has 0, so alpha is tweened like the other
    // channels.
    EXPECT_NEAR(col.a, 0.5f, kTolerance);
    // Slerp: half of a 90 degree turn is 45 degrees about the same axis.
    EXPECT_NEAR(std::abs(glm::dot(q, engine::QuaternionFromEuler({0, 45, 0}))), 1, 1e-5f);
}

TEST_F(TweenTest, IncrementalRotationsTurnOnEachLoop) {
    engine::Quaternion q{1, 0, 0, 0};
    tweens
        .To([&] { return q; }, [&](engine::Quaternion r) { q = r; },
            engine::QuaternionFromEuler({0, 30, 0}), 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // 75 frames are 1.25 s, or 2.5 loops of 30 degrees each: 75 degrees. The absolute dot product
    // is 1 for equal rotations, whichever sign the quaternion has.
    Step(75);  // half way through the third loop
    EXPECT_NEAR(std::abs(glm::dot(q, engine::QuaternionFromEuler({0, 75, 0}))), 1, 1e-5f);
    Step(15);
    EXPECT_NEAR(std::abs(glm::dot(q, engine::QuaternionFromEuler({0, 90, 0}))), 1, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    float v = 0;
    int completes = 0;
    Tween t = tweens.Float(0, 5, 0, [&](float x) { v = x; }).OnComplete([&] { ++completes; });
    // With no duration there is nothing to divide the elapsed time by, so this also covers the
    // case of zero over zero.
    tweens.Update(0, 0);  // even a frame of no time
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksFireInOrder) {
    std::vector<std::string> events;
    auto note = [&](const char* e) { return [&events, e] { events.push_back(e); }; };
    float v = 0;
    // Two loops of two frames each: "step" follows the update of frames 2 and 4, and "complete"
    // and "kill" come once, after the last step.
    Linear(v, 0, 1, 2 * kStep)
        .SetLoops(2)
        .OnStart(note("start"))
        .OnUpdate(note("update"))
        .OnStepComplete(note("step"))
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
    // Two frames more than the tween needs, so that a callback after the kill would show up.
    Step(6);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "step", "update",
                                                "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
    // Starting at -1 tells a tween that has written its start value 0 from one that hasn't run at
    // all.
    float scaled = -1, unscaled = -1;
    Tween s = Linear(scaled, 0, 1, 1);
    Tween u = Linear(unscaled, 0, 1, 1).SetUpdate(true);
    for (int i = 0; i < 60; ++i)
        tweens.Update(0, kStep);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(scaled, 0.0f) << "started, but no game time passed";
    EXPECT_TRUE(s.IsActive());
    Step(30);
    EXPECT_NEAR(scaled, 0.5f, kTolerance);
}

TEST_F(TweenTest, PerTweenTimeScaleMultipliesTheDelta) {
    float fast = 0, slow = 0;
    Tween f = Linear(fast, 0, 1, 1).SetTimeScale(2);
    Tween s = Linear(slow, 0, 1, 1).SetTimeScale(0.5f);
    EXPECT_EQ(s.TimeScale(), 0.5f);
    // After 0.5 s the doubled tween has covered its full second; the halved one needs 60 frames to
    // get to 0.5.
    Step(30);
    EXPECT_EQ(fast, 1.0f);
    EXPECT_FALSE(f.IsActive());
    Step(30);
    EXPECT_NEAR(slow, 0.5f, kTolerance);
}

TEST_F(TweenTest, PauseRestartCompleteAndKeepingACompletedTween) {
    float v = 0;
    int completes = 0;
    Tween t = Linear(v, 0, 10, 1).SetAutoKill(false).OnComplete([&] { ++completes; });
    Step(60);
    // Without auto-kill the tween stays in the engine after its end, so the handle can still
    // restart it.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_EQ(v, 0.0f) << "back to the start at once";
    Step(30);
    EXPECT_NEAR(v, 5, kTolerance);
    t.Pause();
    Step(30);
    EXPECT_NEAR(v, 5, kTolerance);
    t.Play();
    Step(15);
    EXPECT_NEAR(v, 7.5f, kTolerance);
    t.Complete();
    // Complete() writes the end value at once, without a Step, and counts as a second completion
    // after the restart.
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(t.IsActive());

    // Complete during the delay reads the start value first, then lands on the end.
    float w = 2;
    // The start value 2 hasn't been read yet because of the 5 s delay. Completing has to read it
    // first to get 2 + 1 = 3.
    Tween d = tweens.To([&] { return w; }, [&](float x) { w = x; }, 1, 1).SetRelative().SetDelay(5);
    d.Complete();
    EXPECT_EQ(w, 3.0f);
    EXPECT_FALSE(d.IsActive());
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    float a = 0, b = 0;
    // With no duration it completes and is killed on the first Step, which frees its slot while
    // `old` still refers to it.
    Tween old = Linear(a, 0, 1, 0);
    Step();
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Linear(b, 0, 1, 1);  // likely the same slot
    old.Kill();
    old.Pause();
    // Setters on a dead handle are ignored but still return it, so the chain works. Had one of
    // these calls reached `fresh`, its pause or delay would keep b from being 0.5 below.
    old.SetDelay(3).SetLoops(5).OnComplete([] { FAIL() << "stale handle reached a live tween"; });
    EXPECT_NE(old, fresh);
    EXPECT_EQ(old.Elapsed(), 0.0f);
    Step(30);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_NEAR(b, 0.5f, kTolerance);
    // A handle that was never given a tween behaves like a stale one.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, ArgumentErrors) {
    float v = 0;
    auto set = [&](float x) { v = x; };
    // Bad arguments throw where the tween is made or changed, in the caller's code, and not later
    // during an update.
    EXPECT_THROW(tweens.Float(0, 1, -1, set), std::invalid_argument);
    EXPECT_THROW(tweens.Float(0, 1, 1, nullptr), std::invalid_argument);
    EXPECT_THROW(tweens.To(nullptr, set, 1, 1), std::invalid_argument);
    Tween t = tweens.Float(0, 1, 1, set);
    EXPECT_THROW(t.SetDelay(-0.1f), std::invalid_argument);
    // -1 means endless loops, so -2 is the first count that is refused.
    EXPECT_THROW(t.SetLoops(-2), std::invalid_argument);
    EXPECT_THROW(t.SetTimeScale(-1), std::invalid_argument);
    EXPECT_THROW(tweens.SetCapacity(-1, 10), std::invalid_argument);
}

}  // namespace
