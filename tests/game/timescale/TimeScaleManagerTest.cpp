#include "game/timescale/TimeScaleManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "tests/engine/physics/softbody/SoftBodyScene.h"

namespace {

using game::TimeScaleManager;

// One frame as the world saw it: real time at its end, the global scale and the fixed step.
struct Sample {
    double realTime;
    float scale, fixedStep;
};

// A scene with the manager alone; the trace's "timescale" events are collected.
class TimeScaleManagerTest : public testsupport::EngineFixture {
protected:
    TimeScaleManager* manager = nullptr;
    std::vector<nlohmann::json> traced;
    std::vector<Sample> samples;

    void SetUp() override {
        engine.GetTrace().SetSink([this](std::string_view line) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["ev"] == "timescale") traced.push_back(std::move(j));
        });
        manager = scene.CreateObject("TimeScaleManager")->AddComponent<TimeScaleManager>();
        StepFrames(1);
    }
    engine::Time& Clock() { return engine.GetTime(); }
    /// Steps `seconds` of real time, sampling every frame.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            samples.push_back(
                {Clock().UnscaledTime(), Clock().TimeScale(), Clock().FixedDeltaTime()});
        }
    }
    /// Settles a ramp to `scale` (traced events are cleared afterwards).
    void SettleAt(float scale) {
        manager->StartBulletTime(scale, 0.2f);
        Run(0.5);
        samples.clear();
        traced.clear();
    }
};

TEST_F(TimeScaleManagerTest, InitializeSetsNormalTime) {
    Clock().SetTimeScale(0.3f);
    Clock().SetFixedDeltaTime(0.01f);
    manager->Initialize();
    EXPECT_EQ(manager->CurrentTimeScale(), 1.0f);
    EXPECT_EQ(Clock().TimeScale(), 1.0f);
    EXPECT_EQ(Clock().FixedDeltaTime(), 0.02f);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["scale"], 1.0);
}

// Back from the background mid-ramp, the world runs at normal time, fixed step included.
TEST_F(TimeScaleManagerTest, ResumingFromTheBackgroundRestoresNormalTime) {
    manager->StartBulletTime(0.2f, 1.0f);
    Run(0.5);
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    Run(1.0);
    EXPECT_EQ(Clock().TimeScale(), 1.0f);
    EXPECT_EQ(Clock().FixedDeltaTime(), 0.02f);
    ASSERT_EQ(traced.size(), 3u);  // the ramp's start, where it was cut, and normal time
    EXPECT_EQ(traced[2]["scale"], 1.0);
}

TEST_F(TimeScaleManagerTest, StopBulletTimeLeavesAScaleNearOneAndRampsBackFromFurther) {
    struct Case {
        float from;
        bool ramps;
    } const cases[] = {{0.995f, false}, {0.98f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SettleAt(c.from);
        ASSERT_FLOAT_EQ(Clock().TimeScale(), c.from);
        manager->StopBulletTime(0.5f);
        Run(0.6);
        const float expected = c.ramps ? 1.0f : c.from;
        EXPECT_EQ(manager->CurrentTimeScale(), expected);
        EXPECT_EQ(Clock().TimeScale(), expected);
        EXPECT_EQ(Clock().FixedDeltaTime(), TimeScaleManager::FixedTimeStepFor(expected));
        EXPECT_EQ(traced.size(), c.ramps ? 2u : 0u);
    }
    EXPECT_EQ(Clock().FixedDeltaTime(), 0.02f);
}

// A stop right after a start, while the scale is still near 1, still brings the world back.
TEST_F(TimeScaleManagerTest, StopBulletTimeJustAfterAStartRampsBack) {
    manager->StartBulletTime(0.2f, 5.0f);
    Run(1.0 / 60);
    ASSERT_GT(Clock().TimeScale(), 0.99f);
    manager->StopBulletTime(0.5f);
    Run(1.0);
    EXPECT_EQ(Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(manager->IsRamping());
}

// The ramps run on real time: 0.5 s down to 0.2 and 1 s back, though game time runs at a fifth.
TEST_F(TimeScaleManagerTest, AutoBulletTimeTakesItsRealSecondsHoweverSlowTheWorld) {
    const double start = Clock().UnscaledTime();
    const int64_t frame = Clock().FrameCount();
    manager->TriggerAutoBulletTime(0.2f, 0.5f, 1.0f);
    Run(2.0);
    EXPECT_EQ(Clock().FrameCount(), frame + 120);  // a frame is still 1/60 s of real time
    auto at = [&](double real) {
        for (const Sample& s : samples)
            if (s.realTime - start >= real - 1e-6) return s;
        return samples.back();
    };
    EXPECT_NEAR(at(0.25).scale, 0.2f + 0.8f * 0.125f, 0.01f);  // OutCubic half way: 1/8 left
    EXPECT_NEAR(at(0.5).scale, 0.2f, 1e-4f);
    EXPECT_LT(at(1.4).scale, 1.0f);
    EXPECT_EQ(at(1.5 + 1.0 / 60).scale, 1.0f);
    EXPECT_EQ(at(1.5 + 1.0 / 60).fixedStep, 0.02f);
    EXPECT_EQ(Clock().TimeScale(), 1.0f);
    // The trace: the start and the end of each ramp only.
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_LT(traced[0]["scale"].get<double>(), 1.0);
    EXPECT_EQ(traced[0]["to"], 0.2);
    EXPECT_EQ(traced[1]["scale"], 0.2);
    EXPECT_GE(traced[2]["scale"].get<double>(), 0.2);
    EXPECT_EQ(traced[2]["to"], 1.0);
    EXPECT_EQ(traced[3]["scale"], 1.0);
    EXPECT_NEAR(traced[3]["rt"].get<double>() - start, 1.5, 1.5 / 60);
}

// The fixed step follows the scale on every step of a ramp and after it, with a floor.
TEST_F(TimeScaleManagerTest, TheFixedStepFollowsTheScale) {
    manager->TriggerAutoBulletTime(0.05f, 0.5f, 1.0f);
    Run(0.7);
    for (const Sample& s : samples)
        EXPECT_EQ(s.fixedStep, std::max(0.002f, 0.02f * s.scale)) << s.realTime;
    EXPECT_EQ(TimeScaleManager::FixedTimeStepFor(0.2f), 0.02f * 0.2f);
    EXPECT_EQ(TimeScaleManager::FixedTimeStepFor(0.05f), 0.002f);
    EXPECT_EQ(TimeScaleManager::FixedTimeStepFor(0), 0.002f);
    EXPECT_EQ(TimeScaleManager::FixedTimeStepFor(1), 0.02f);
    EXPECT_EQ(TimeScaleManager::FixedTimeStepFor(2), 0.02f);
}

// A new ramp cuts the running one: the trace closes the cut ramp where it stood.
TEST_F(TimeScaleManagerTest, ANewRampEndsTheRunningOneInTheTrace) {
    manager->StartBulletTime(0.2f, 1.0f);
    Run(0.5);
    manager->StopBulletTime(0.5f);
    Run(0.6);
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_NEAR(traced[1]["scale"].get<double>(), traced[2]["scale"].get<double>(), 0.01);
    EXPECT_GT(traced[1]["scale"].get<double>(), 0.2);
    EXPECT_EQ(traced[3]["scale"], 1.0);
}

// Unscaled tweens keep their real seconds through bullet time; scaled ones slow down.
TEST_F(TimeScaleManagerTest, UnscaledTweensAreUnaffected) {
    float unscaled = 0, scaled = 0;
    engine.Tweens()
        .To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetUpdate(true)
        .SetEase(engine::Ease::Linear);
    engine.Tweens()
        .To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(engine::Ease::Linear);
    manager->StartBulletTime(0.2f, 0);
    Run(1.0);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_LT(scaled, 0.3f);
}

// --- the soft body in slow motion ---

// What a body rolling on a level road did in 2 s of real time at one global scale.
struct RollRun {
    float volume = 0, lowest = 0;
    int longestStill = 0;  // most frames in a row in which the body did not move
};

// A body settles on the road for 1 s, is pushed along it at 2 m/s and rolls for 2 s of real
// time at `scale`.
RollRun RollOnRoad(float scale) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::RoadPiece piece;
    piece.length = 20;
    auto* road = scene.CreateObject("Road");
    road->SetPosition({0, 0, -2});
    road->AddComponent<engine::MeshCollider>()->SetMesh(engine::MeshFactory::Road(piece));
    road->AddComponent<engine::SoftBodyCollider>();
    auto* root = scene.CreateObject("Solver");
    root->AddComponent<engine::SoftBodySolver>();
    auto* object = scene.CreateObject("Body", root);
    object->SetActive(false);
    auto* body = object->AddComponent<engine::ClothActor>();
    body->sourceMesh = engine::MeshFactory::Icosphere(testsupport::kBodyRadius, 3);
    object->SetPosition({0, testsupport::kBodyRadius + 0.05f, 0});
    object->SetActive(true);
    auto* manager = scene.CreateObject("TimeScaleManager")->AddComponent<TimeScaleManager>();
    for (int i = 0; i < 60; ++i)
        engine.Step(testsupport::kFrame);
    body->AddForce({0, 0, 2}, engine::ForceMode::VelocityChange);
    manager->StartBulletTime(scale, 0);
    RollRun run;
    float previous = body->CenterOfMass().z;
    run.lowest = testsupport::BodyShape::Of(*body).lowest;
    int still = 0;
    for (int i = 0; i < 120; ++i) {
        engine.Step(testsupport::kFrame);
        const testsupport::BodyShape s = testsupport::BodyShape::Of(*body);
        const float z = body->CenterOfMass().z;
        still = z == previous ? still + 1 : 0;
        run.longestStill = std::max(run.longestStill, still);
        run.lowest = std::min(run.lowest, s.lowest);
        previous = z;
    }
    run.volume = body->Volume();
    return run;
}

// At scale 0.2 the body moves on (nearly) every frame, as at scale 1, rather than once in six
// frames between 0.02 s steps; it stays on the road and keeps the volume it has at scale 1.
TEST(TimeScaleManagerSoftBodyTest, ABodyRollingInBulletTimeMovesSmoothlyAndKeepsItsShape) {
    const RollRun normal = RollOnRoad(1.0f);
    const RollRun slow = RollOnRoad(0.2f);
    EXPECT_LE(normal.longestStill, 1);
    EXPECT_LE(slow.longestStill, 1);
    EXPECT_GT(slow.lowest, -0.02f);  // never below the road's surface
    EXPECT_NEAR(slow.volume, normal.volume, 0.05f * normal.volume);
}

}  // namespace
