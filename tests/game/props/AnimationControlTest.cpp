// The spinners' parts: PhysicsAnimation turns a kinematic body about its own Z each physics step
// while running; ControlAnimationByCameraVisible runs it while the renderer is seen (the renderer
// reports visibility as here); ControlSoundByCollider starts and stops a sound from its trigger.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/ControlAnimationByCameraVisible.h"
#include "game/props/ControlSoundByCollider.h"
#include "game/props/ISoundControl.h"
#include "game/props/PhysicsAnimation.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr float kStep = 0.02f;  // the default fixed step

// The angle in degrees between two rotations.
float DegreesBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2 * std::acos(d));
}

class AnimationControlTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* rotor = nullptr;
    game::PhysicsAnimation* animation = nullptr;
    engine::Quaternion start;

    void SetUp() override {
        rotor = scene.CreateObject("Rotor");
        rotor->SetLocalEulerAngles({30, 40, 0});
        rotor->AddComponent<engine::BoxCollider>()->SetSize({3, 0.2f, 0.4f});
        auto* body = rotor->AddComponent<engine::RigidBody>();
        body->SetKinematic(true);
        animation = rotor->AddComponent<game::PhysicsAnimation>();
        animation->SetRigidbody(body);
        animation->SetSpeed(90);
        start = rotor->Rotation();
    }
    /// `n` frames of exactly one physics step each.
    void PhysicsSteps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kStep);
    }
    /// Degrees turned about the rotor's own Z since the set-up.
    float Turned() {
        const engine::Quaternion local = glm::inverse(start) * rotor->Rotation();
        const float angle = glm::degrees(glm::angle(local));
        return glm::axis(local).z < 0 ? -angle : angle;
    }
};

TEST_F(AnimationControlTest, RunningItTurnsSpeedTimesTheStepAboutItsOwnZEachPhysicsStep) {
    PhysicsSteps(5);
    EXPECT_NEAR(Turned(), 0, 1e-4f) << "it waits for StartAnimation";
    animation->StartAnimation();
    PhysicsSteps(10);
    EXPECT_NEAR(Turned(), 10 * 90 * kStep, 1e-3f);
    EXPECT_LT(DegreesBetween(rotor->Rotation(),
                             start * engine::QuaternionFromEuler({0, 0, 10 * 90 * kStep})),
              1e-2f);
    animation->StopAnimation();
    PhysicsSteps(10);
    EXPECT_NEAR(Turned(), 10 * 90 * kStep, 1e-3f);
}

TEST_F(AnimationControlTest, TheAnimationRunsWhileTheRendererIsSeenByACamera) {
    auto* renderer = rotor->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::MeshFactory::Box({3, 0.2f, 0.4f}));
    rotor->AddComponent<game::ControlAnimationByCameraVisible>()->target = rotor;
    PhysicsSteps(1);

    renderer->SetVisible(true);  // as the renderer reports after a frame some camera saw it
    PhysicsSteps(5);
    EXPECT_NEAR(Turned(), 5 * 90 * kStep, 1e-3f);
    renderer->SetVisible(false);  // no camera sees it any more
    PhysicsSteps(5);
    EXPECT_NEAR(Turned(), 5 * 90 * kStep, 1e-3f);
    renderer->SetVisible(true);
    PhysicsSteps(5);
    EXPECT_NEAR(Turned(), 10 * 90 * kStep, 1e-3f);
}

class SoundLog : public engine::Component, public game::ISoundControl {
public:
    std::vector<std::string> calls;
    void StartSound() override { calls.push_back("start"); }
    void StopSound() override { calls.push_back("stop"); }
};

TEST_F(AnimationControlTest, ATriggerContactStartsTheSoundEveryStepAndItsEndStopsIt) {
    engine::SceneObject* speaker = scene.CreateObject("Speaker");
    auto* log = speaker->AddComponent<SoundLog>();
    engine::SceneObject* zone = scene.CreateObject("SoundZone");
    zone->SetPosition({0, 20, 0});
    zone->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    zone->AddComponent<game::ControlSoundByCollider>()->target = speaker;
    engine::SceneObject* ball = scene.CreateObject("Ball");
    ball->SetPosition({0, 21.5f, 0});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* body = ball->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, -2, 0});  // through the 1 m zone in about 0.8 s
    StepSeconds(2);

    ASSERT_GE(log->calls.size(), 3u);
    EXPECT_EQ(log->calls.back(), "stop");
    for (size_t i = 0; i + 1 < log->calls.size(); ++i)
        EXPECT_EQ(log->calls[i], "start") << i;
}

}  // namespace
