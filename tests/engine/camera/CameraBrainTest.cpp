// The rig in a running scene: the brain applies the live virtual camera each LateUpdate, damped
// unless the camera's previous state was dropped, whatever the order of the components.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tween/TweenEngine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

float AngleDegrees(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::fmin(1.0f, std::fabs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// Moves its object by `velocity` units per second in Update.
class Mover : public engine::Component {
public:
    Vector3 velocity{0, 0, 0};
    void Update() override {
        Owner().SetPosition(Owner().Position() + velocity * GetTime().DeltaTime());
    }
};

class CameraBrainTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* target = nullptr;
    engine::VirtualCamera* vcam = nullptr;
    engine::Transposer* transposer = nullptr;
    engine::CameraBrain* brain = nullptr;

    engine::VirtualCamera* AddVirtualCamera(const char* name, const Vector3& offset, int priority) {
        engine::SceneObject* o = scene.CreateObject(name);
        auto* v = o->AddComponent<engine::VirtualCamera>();
        v->SetFollow(target);
        v->SetPriority(priority);
        o->AddComponent<engine::Transposer>()->SetFollowOffset(offset);
        return v;
    }

    /// Target at the origin, one virtual camera 5 back and 2 up (damping 1 s), and the brain,
    /// created before or after the rig.
    void Build(bool brainFirst = false) {
        engine.LoadScene([&](engine::Scene&) {
            if (brainFirst) brain = scene.CreateObject("Main")->AddComponent<engine::CameraBrain>();
            target = scene.CreateObject("Target");
            vcam = AddVirtualCamera("VCam", {0, 2, -5}, 10);
            transposer = vcam->GetComponent<engine::Transposer>();
            if (!brainFirst)
                brain = scene.CreateObject("Main")->AddComponent<engine::CameraBrain>();
        });
    }
    Vector3 CameraPosition() const { return brain->Owner().Position(); }
};

TEST_F(CameraBrainTest, LandsAtOnceThenDampsUntilThePreviousStateIsDropped) {
    Build();
    StepFrames(1);
    EXPECT_EQ(brain->LiveCamera(), vcam);
    EXPECT_EQ(CameraPosition(), Vector3(0, 2, -5));  // the first update has no previous state

    target->SetPosition({10, 0, 0});
    StepFrames(1);
    const float oneFrame = 10 * (1 - std::pow(0.01f, 1.0f / 60));
    EXPECT_NEAR(CameraPosition().x, oneFrame, 1e-4f);
    EXPECT_EQ(vcam->Owner().Position(), CameraPosition());  // the virtual camera shows its pose

    vcam->InvalidatePreviousState();
    StepFrames(1);
    EXPECT_EQ(CameraPosition(), Vector3(10, 2, -5));
    EXPECT_TRUE(vcam->PreviousStateIsValid());
}

TEST_F(CameraBrainTest, RotationComesFromTheVirtualCamerasTransform) {
    Build();
    vcam->Owner().SetLocalEulerAngles({26, -27.5f, 0});
    StepFrames(1);
    EXPECT_LT(AngleDegrees(brain->Owner().Rotation(), engine::QuaternionFromEuler({26, -27.5f, 0})),
              1e-3f);
}

// A target moved in Update and an offset tweened this frame are both seen in this frame's pose,
// whether the brain was created before or after the virtual camera (param: brain first).
class CameraBrainOrderTest : public CameraBrainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraBrainOrderTest, PoseIsCurrentWhateverTheComponentOrder) {
    Build(GetParam());
    transposer->SetDamping({0, 0, 0});
    target->AddComponent<Mover>()->velocity = {6, 0, 0};
    engine.Tweens()
        .To([t = transposer] { return t->FollowOffset(); },
            [t = transposer](Vector3 v) { t->SetFollowOffset(v); }, Vector3(0, 4, -8), 0.5f)
        .SetTarget(transposer)
        .SetEase(engine::Ease::Linear);
    StepSeconds(0.25);
    EXPECT_GT(target->Position().x, 1.0f);
    EXPECT_LT(glm::distance(CameraPosition(), target->Position() + transposer->FollowOffset()),
              1e-4f);
    StepSeconds(0.25);
    EXPECT_LT(glm::distance(transposer->FollowOffset(), Vector3(0, 4, -8)), 1e-4f);
    EXPECT_LT(glm::distance(CameraPosition(), target->Position() + Vector3(0, 4, -8)), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BrainFirstOrLast, CameraBrainOrderTest, ::testing::Bool());

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndASwitchCutsWithoutDamping) {
    Build();
    StepFrames(1);  // VCam has been live: it holds a previous state
    engine::VirtualCamera* high = AddVirtualCamera("High", {0, 10, 0}, 20);
    StepFrames(1);
    EXPECT_EQ(brain->LiveCamera(), high);
    EXPECT_EQ(CameraPosition(), Vector3(0, 10, 0));

    target->SetPosition({30, 0, 0});
    StepFrames(30);  // only the live camera is updated: VCam's transposer stays behind
    high->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(brain->LiveCamera(), vcam);
    EXPECT_EQ(CameraPosition(), Vector3(30, 2, -5));  // a cut lands at once

    // Among equal priorities the one enabled last wins.
    high->SetPriority(10);
    high->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(brain->LiveCamera(), high);
    vcam->SetEnabled(false);
    vcam->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(brain->LiveCamera(), vcam);
}

TEST_F(CameraBrainTest, WithoutTargetOrTransposerTheCameraStaysWhereItsObjectIs) {
    Build();
    scene.Destroy(target);
    StepFrames(1);
    vcam->Owner().SetPosition({1, 2, 3});
    StepFrames(1);
    EXPECT_EQ(CameraPosition(), Vector3(1, 2, 3));

    transposer->SetEnabled(false);
    vcam->Owner().SetPosition({4, 5, 6});
    StepFrames(1);
    EXPECT_EQ(CameraPosition(), Vector3(4, 5, 6));

    // With no virtual camera left the brain keeps the last pose.
    scene.Destroy(&vcam->Owner());
    StepFrames(2);
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    EXPECT_EQ(CameraPosition(), Vector3(4, 5, 6));
}

}  // namespace
