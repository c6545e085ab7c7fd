// AnimationClip sampling and the Animator's states, triggers and root motion.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Vector3;

// The tests sample keyed clips at chosen times and compare the results with positions worked out
// by hand, then drive an Animator on a one-object scene frame by frame. The fixture builds its
// moving states from two-key straight-line clips, so each expected position is speed times elapsed
// time. Triggers and Play calls take the animator from state to state, and the tests read back the
// state name or the object's local position. The root motion tests step the same clips as the
// anchored ones, so the difference lies in how a loop or a switch changes the pose.
constexpr float kTol = 1e-3f;

// The object moves at `to / length` per second, so "Ride" below runs at 6 units a second. `length`
// must be above 0, because a second key at time 0 is rejected.
std::shared_ptr<AnimationClip> Line(float length, Vector3 to, bool loop) {
    auto clip = std::make_shared<AnimationClip>("line", loop);
    clip->AddKey(0, {0, 0, 0});
    clip->AddKey(length, to);
    return clip;
}

TEST(AnimationClipTest, SamplesLinearlyAndHoldsOrWrapsAtTheEnds) {
    AnimationClip once("once");
    once.AddKey(0, {0, 0, 0});
    once.AddKey(1, {0, 2, 0});
    once.AddKey(3, {0, 2, 8});
    // Copied after the keys are in, so both clips share the same path and differ in the loop flag
    // alone.
    AnimationClip loop = once;
    loop.SetLoop(true);
    // Time 2 is halfway between the keys at 1 and 3, so z is 4. The loop is 3 long: 3.5 wraps to
    // 0.5 (y 1) and 5 wraps to 2 (z 4).
    struct Case {
        const AnimationClip* clip;
        float time;
        Vector3 expected;
    } cases[] = {
        {&once, -1, {0, 0, 0}}, {&once, 0.5f, {0, 1, 0}}, {&once, 1, {0, 2, 0}},
        {&once, 2, {0, 2, 4}},  {&once, 10, {0, 2, 8}},   {&loop, 3.5f, {0, 1, 0}},
        {&loop, 5, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        const Vector3 p = c.clip->Sample(c.time).position;
        EXPECT_NEAR(p.y, c.expected.y, kTol) << "t=" << c.time << " loop=" << c.clip->Loop();
        EXPECT_NEAR(p.z, c.expected.z, kTol) << "t=" << c.time << " loop=" << c.clip->Loop();
    }
    EXPECT_FLOAT_EQ(once.Length(), 3);
}

TEST(AnimationClipTest, RejectsKeysThatDoNotMoveForward) {
    AnimationClip clip;
    clip.AddKey(0.5f, {});
    EXPECT_THROW(clip.AddKey(0.5f, {}), std::invalid_argument);
    EXPECT_THROW(clip.AddKey(0.2f, {}), std::invalid_argument);
    // A fresh clip has no earlier key, so the negative time alone must cause the throw.
    EXPECT_THROW(AnimationClip().AddKey(-1, {}), std::invalid_argument);
}

TEST(AnimationClipTest, RotationsInterpolateBySlerp) {
    AnimationClip clip;
    clip.AddKey(0, {}, engine::QuaternionFromEuler({0, 0, 0}));
    clip.AddKey(1, {}, engine::QuaternionFromEuler({0, 90, 0}));
    const Vector3 euler = engine::EulerFromQuaternion(clip.Sample(0.5f).rotation);
    EXPECT_NEAR(euler.y, 45, 0.1f);
}

class AnimatorTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* object = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        engine.LoadScene([this](engine::Scene& s) {
            object = s.CreateObject("Body");
            // The clips keep x at 0, so an x that stays 1 shows that they are applied relative to
            // the object's pose.
            object->SetLocalPosition({1, 0, 0});
            animator = object->AddComponent<Animator>();
            animator->AddState("Idle", nullptr);
            animator->AddState("Bob", Line(1, {0, 1, 0}, true));
            animator->AddState("Ride", Line(1, {0, 0, 6}, false));
            // The third argument limits the transition to one source state; the "Ride" transition
            // names none.
            animator->AddTransition("Bob", "Bob", "Idle");
            animator->AddTransition("Ride", "Ride");
        });
        StepFrames(1);
    }
};

TEST_F(AnimatorTest, TriggersSwitchStatesFromTheirSourceOnly) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // Setting a trigger just marks it. The switch comes with the next frame, which is why the flag
    // is read before and after the step.
    animator->SetTrigger("Ride");
    EXPECT_TRUE(animator->IsTriggerSet("Ride"));
    StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Ride");
    EXPECT_FALSE(animator->IsTriggerSet("Ride")) << "consumed by the transition";

    // "Bob" leaves only from "Idle": set in "Ride", it waits.
    animator->SetTrigger("Bob");
    StepFrames(3);
    EXPECT_EQ(animator->CurrentState(), "Ride");
    EXPECT_TRUE(animator->IsTriggerSet("Bob"));
    // Play switches without a trigger. The waiting "Bob" trigger then finds its source state and
    // fires on the next frame.
    animator->Play("Idle");
    StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Bob");

    engine::LogCapture log;
    animator->SetTrigger("Jump");
    animator->Play("Nowhere");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_EQ(animator->CurrentState(), "Bob");
}

TEST_F(AnimatorTest, IdleWithoutClipLeavesTheTransformAlone) {
    object->SetLocalPosition({4, 5, 6});
    StepFrames(10);
    EXPECT_EQ(object->LocalPosition(), (Vector3{4, 5, 6}));
}

TEST_F(AnimatorTest, WithoutRootMotionALoopReturnsToItsAnchor) {
    animator->Play("Bob");
    StepSeconds(0.5);
    EXPECT_NEAR(object->LocalPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(object->LocalPosition().x, 1, kTol) << "applied to the pose at entry";
    // 1.25 s in total wraps to 0.25 of the one-second loop.
    StepSeconds(0.75);  // into the second cycle
    EXPECT_NEAR(object->LocalPosition().y, 0.25f, 0.02f);
}

TEST_F(AnimatorTest, RootMotionCarriesTheObjectAcrossLoops) {
    animator->SetApplyRootMotion(true);
    animator->Play("Bob");
    StepSeconds(2.5);  // 2.5 cycles of +1: the motion accumulates
    EXPECT_NEAR(object->LocalPosition().y, 2.5f, 0.03f);
    EXPECT_NEAR(object->LocalPosition().x, 1, kTol);
}

TEST_F(AnimatorTest, RootMotionFollowsTheObjectsOwnAxesAndSwitchingKeepsThePose) {
    object->SetLocalEulerAngles({0, 90, 0});  // +Z of the clip becomes +X
    animator->SetApplyRootMotion(true);
    animator->SetTrigger("Ride");
    StepSeconds(0.5);
    EXPECT_NEAR(object->LocalPosition().x, 1 + 3, 0.1f);
    EXPECT_NEAR(object->LocalPosition().z, 0, 0.05f);

    const Vector3 before = object->LocalPosition();
    animator->SetApplyRootMotion(false);
    StepFrames(1);
    // At 6 units a second, one frame of 1/60 s moves 0.1. A jump back to the entry pose would be
    // about 3.
    EXPECT_NEAR(glm::length(object->LocalPosition() - before), 0.1f, 0.02f)
        << "one more frame of motion, no jump back to the entry pose";
}

}  // namespace
