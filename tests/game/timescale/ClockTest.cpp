// Clocks: effective scales along parent chains, the start-up computations and their faults.
#include "game/timescale/Clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/timescale/ClockKey.h"
#include "tests/game/timescale/TimeScaleFixture.h"

namespace {

using game::ClockBlend;
using game::GlobalClock;

class ClockTest : public testsupport::TimeScaleFixture {};

constexpr ClockBlend kMul = ClockBlend::Multiplicative;
constexpr ClockBlend kAdd = ClockBlend::Additive;

// Root (local 2) -> A -> B: the last computed scale of each after the start-up computations.
TEST_F(ClockTest, ChainsCombineEachLocalScaleWithTheParentsScale) {
    struct Case {
        ClockBlend blendA;
        float localA;
        ClockBlend blendB;
        float localB;
        float a, b;
    };
    const Case cases[] = {
        {kMul, 0.5f, kMul, 3, 1.0f, 3.0f},  // 2 × 0.5, then × 3
        {kAdd, 0.5f, kAdd, 1, 2.5f, 3.5f},  // 2 + 0.5, then + 1
        {kMul, 0.5f, kAdd, -0.25f, 1.0f, 0.75f},
        {kAdd, -1.5f, kMul, 4, 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        GlobalClock *root = nullptr, *a = nullptr, *b = nullptr;
        Load([&] {
            root = AddGlobal(game::ClockKey::Root, 2);
            a = AddGlobal("A", c.localA, "Root", c.blendA);
            b = AddGlobal("B", c.localB, "A", c.blendB);
        });
        Step(20);  // past the six computations of 0.02 s
        EXPECT_FLOAT_EQ(root->timeScale, 2);
        EXPECT_FLOAT_EQ(a->timeScale, c.a);
        EXPECT_FLOAT_EQ(b->timeScale, c.b);
        EXPECT_EQ(b->Parent(), a);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        Unload();
    }
}

TEST_F(ClockTest, PausingReadsZeroAndPassesItDownTheChain) {
    GlobalClock *root = nullptr, *mul = nullptr, *add = nullptr;
    Load([&] {
        root = AddGlobal("Root", 2);
        mul = AddGlobal("Mul", 3, "Root", kMul);
        add = AddGlobal("Add", 3, "Root", kAdd);
    });
    Step(20);
    root->SetPaused(true);  // runs UpdateTimeScale
    EXPECT_FLOAT_EQ(root->timeScale, 0);
    EXPECT_FLOAT_EQ(mul->timeScale, 0);
    EXPECT_FLOAT_EQ(add->timeScale, 3);
    root->SetPaused(false);
    EXPECT_FLOAT_EQ(mul->timeScale, 6);
}

// Frames of 0.01 s from the first (t = 0.01, when Start runs): the clock computes at 0.03, 0.05,
// ..., 0.13 and then no more; each frame's local scale is the frame's number, so the computed
// scale tells which frame computed it.
TEST_F(ClockTest, StartUpComputesSixTimesTwoHundredthsOfASecondApart) {
    GlobalClock* root = nullptr;
    Load([&] { root = AddGlobal("Root"); });
    std::vector<int> computedAt;
    float last = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        root->SetLocalTimeScale(static_cast<float>(frame));
        Step();
        if (root->timeScale != last) computedAt.push_back(frame);
        last = root->timeScale;
    }
    EXPECT_EQ(computedAt, (std::vector<int>{3, 5, 7, 9, 11, 13}));
    EXPECT_FLOAT_EQ(root->timeScale, 13);
}

TEST_F(ClockTest, StartUpRunsOnGameTime) {
    GlobalClock* root = nullptr;
    Load([&] { root = AddGlobal("Root", 0.5f); });
    engine.GetTime().SetTimeScale(0.5f);  // 0.005 s of game time per frame
    Step(4);                              // t = 0.02: the first computation is due at 0.025
    EXPECT_FLOAT_EQ(root->timeScale, 0);
    Step(1);
    EXPECT_FLOAT_EQ(root->timeScale, 0.5f);
}

// A child's start computes its parent at once; the group copies its clock's scale 0.01 s after
// its own start, and only then.
TEST_F(ClockTest, GroupCopiesItsClocksScaleAHundredthOfASecondAfterStart) {
    GlobalClock* root = nullptr;
    game::TimeScaleGroup* group = nullptr;
    Load([&] {
        root = AddGlobal("Root", 0.5f);
        AddGlobal("Child", 1, "Root");
        group = AddGroup("Root");
    });
    Step();  // t = 0.01: starts
    EXPECT_FLOAT_EQ(root->timeScale, 0.5f);
    EXPECT_FLOAT_EQ(group->TimeScale(), 1);
    Step();  // t = 0.02
    EXPECT_FLOAT_EQ(group->TimeScale(), 0.5f);
    root->ChangeTimeScale(0.25f, false, 0);
    Step(20);
    EXPECT_FLOAT_EQ(group->TimeScale(), 0.5f);
}

TEST_F(ClockTest, ChangeTimeScaleSetsAtOnceOrTweensWithOutQuad) {
    GlobalClock *root = nullptr, *child = nullptr;
    Load([&] {
        root = AddGlobal("Root", 1);
        child = AddGlobal("Child", 2, "Root");
    });
    Step(20);
    root->ChangeTimeScale(0.5f, false, 0);
    EXPECT_FLOAT_EQ(root->LocalTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(child->timeScale, 1);

    root->ChangeTimeScale(1.5f, true, 1);
    Step(50);  // half-way: OutQuad is at 0.75 of the way
    EXPECT_NEAR(root->LocalTimeScale(), 0.5f + 0.75f, 0.02f);
    EXPECT_NEAR(child->timeScale, 2 * root->LocalTimeScale(), 1e-5f);  // updated on each step
    root->ChangeTimeScale(0.1f, false, 0);                             // kills the running tween
    Step(60);
    EXPECT_FLOAT_EQ(root->LocalTimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(child->timeScale, 0.2f);
}

TEST_F(ClockTest, StartFaultsAreLoggedWithTheirMessage) {
    struct Case {
        const char* key;
        const char* parent;
        const char* message;
    };
    const Case cases[] = {
        {"A", "Nope", "Missing parent clock: 'Nope'."},
        {"A", "A", "Global clock parent cannot be itself."},
    };
    for (const Case& c : cases) {
        log.Clear();
        GlobalClock* clock = nullptr;
        Load([&] { clock = AddGlobal(c.key, 0.5f, c.parent); });
        Step(20);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message), 1) << c.message;
        EXPECT_FLOAT_EQ(clock->timeScale, 0);  // no start-up computations either
        Unload();
    }
}

TEST_F(ClockTest, LocalClockWithoutAGroupFailsAtCreation) {
    Load([&] { controlObject->CreateChild("Watch")->AddComponent<game::LocalClock>(); });
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Missing TimeScaleGroup for local watch."), 1);
}

}  // namespace
