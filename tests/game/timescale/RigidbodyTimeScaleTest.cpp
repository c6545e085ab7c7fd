// A rigid body in its own slow motion: scales undo each other exactly, and 0 freezes the body.
#include "game/timescale/RigidbodyTimeScale.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::RigidBody;
using engine::Vector3;

class RigidbodyTimeScaleTest : public testsupport::PhysicsScene {
protected:
    RigidBody* body = nullptr;
    game::RigidbodyTimeScale* slow = nullptr;

    /// A 2 kg ball with its slow motion at `initial`, moving at (1, 2, 3) and turning at (0, 1, 0)
    /// once created (the frames, which read the pointer, are not run).
    void Make(float initial) {
        engine.LoadScene([&](engine::Scene&) {
            engine::SceneObject* o = Ball({0, 5, 0}, 2);
            body = o->GetComponent<RigidBody>();
            slow = o->AddComponent<game::RigidbodyTimeScale>();
            slow->SetInitialTimeScale(initial);
        });
        body->SetVelocity({1, 2, 3});
        body->SetAngularVelocity({0, 1, 0});
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(RigidbodyTimeScaleTest, CreationAppliesTheEditorScale) {
    Make(0.5f);
    EXPECT_FLOAT_EQ(body->Mass(), 4);
    EXPECT_FLOAT_EQ(slow->TimeScale(), 0.5f);
}

// Set to a scale and back to 1: the earlier mass and velocities again. At 0.5 the body is heavier
// and slower; at 0 (and at a negative scale's magnitude below the threshold) it is frozen.
TEST_F(RigidbodyTimeScaleTest, AScaleAndBackToOneGivesTheEarlierMassAndVelocities) {
    struct Case {
        float scale;
        float mass;
        Vector3 velocity;
        bool frozen;
    };
    const Case cases[] = {
        {0.5f, 4, {0.5f, 1, 1.5f}, false},
        {-0.5f, 4, {0.5f, 1, 1.5f}, false},  // |v|
        {0, 2, {1, 2, 3}, true},
        {1e-4f, 2, {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        Make(1);
        slow->SetTimeScale(c.scale);
        EXPECT_FLOAT_EQ(body->Mass(), c.mass) << c.scale;
        EXPECT_EQ(body->IsKinematic(), c.frozen) << c.scale;
        if (!c.frozen) ExpectNear(body->Velocity(), c.velocity);
        slow->SetTimeScale(1);
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_FLOAT_EQ(body->Mass(), 2) << c.scale;
        ExpectNear(body->Velocity(), {1, 2, 3});
        ExpectNear(body->AngularVelocity(), {0, 1, 0});
        scene.Destroy(&body->Owner());
        engine.GetScene().FlushDestroyed();
    }
}

TEST_F(RigidbodyTimeScaleTest, AFrozenBodyStaysPutAndNeverReadsNaN) {
    Make(1);
    body->SetUseGravity(false);
    slow->SetEnabled(false);  // no frames' pointer reading
    slow->SetTimeScale(0);
    for (int i = 0; i < 30; ++i)
        world.Step(kStep);
    const Vector3 p = body->Owner().Position();
    ExpectNear(p, {0, 5, 0});
    slow->SetTimeScale(1);
    for (int i = 0; i < 50; ++i)
        world.Step(kStep);
    EXPECT_NEAR(body->Owner().Position().x, 1.0f, 1e-3f);  // 1 s at 1 m/s
}

// The frames: 0.05 while the primary pointer is held, 1 once it is released, and each physics
// step adds fixedDeltaTime × scale × gravity ÷ mass to the velocity.
class RigidbodyTimeScaleFrameTest : public testsupport::GameFixture {};

TEST_F(RigidbodyTimeScaleFrameTest, HoldingThePointerSlowsTheBody) {
    engine::RigidBody* body = nullptr;
    game::RigidbodyTimeScale* slow = nullptr;
    Load([&](engine::Application& a) {
        auto* root = Scene().CreateObject("App")->AddComponent<game::BaseApplication>();
        root->SetPlatform(&a);
        root->SetEnabled(false);  // its start-up stays out
        engine::SceneObject* o = Scene().CreateObject("Ball");
        body = o->AddComponent<engine::RigidBody>();
        body->SetMass(2);
        body->SetUseGravity(false);  // only the component's own gravity term acts
        slow = o->AddComponent<game::RigidbodyTimeScale>();
    });
    StepFrames(1);
    EXPECT_FLOAT_EQ(slow->TimeScale(), 1);
    EXPECT_FLOAT_EQ(body->Mass(), 2);

    app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.5f});
    StepFrames(1);
    EXPECT_FLOAT_EQ(slow->TimeScale(), game::RigidbodyTimeScale::kHeldTimeScale);
    EXPECT_FLOAT_EQ(body->Mass(), 2 / 0.05f);
    const float before = body->Velocity().y;
    StepFrames(3);  // at least one physics step of 0.02 s
    EXPECT_LT(body->Velocity().y, before);

    app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(slow->TimeScale(), 1);
    EXPECT_NEAR(body->Mass(), 2, 1e-5f);
}

}  // namespace
