#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::ForceMode;
using engine::RigidBody;
using engine::Vector3;

class RigidBodyTest : public testsupport::PhysicsScene {};

TEST_F(RigidBodyTest, FallsUnderGravityThenRestsOnAStaticBox) {
    engine::SceneObject* free = Ball({20, 0, 0}, 1, "Free");
    engine::SceneObject* resting = Ball({0, 2, 0});
    Ground();
    StepSeconds(1);
    EXPECT_NEAR(free->Position().y, -4.9f, 0.2f);  // g t^2 / 2, stepped at 0.02 s
    EXPECT_NEAR(free->GetComponent<RigidBody>()->Velocity().y, -9.81f, 0.3f);

    StepSeconds(2);
    EXPECT_NEAR(resting->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(resting->GetComponent<RigidBody>()->Velocity()), 0.0f, 0.05f);
}

TEST_F(RigidBodyTest, WithoutGravityABodyKeepsItsVelocity) {
    engine::SceneObject* o = Ball({0, 5, 0});
    auto* body = o->GetComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    StepSeconds(1);
    EXPECT_NEAR(o->Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(o->Position().x, 1.0f, 0.05f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    engine::SceneObject* pusher = scene.CreateObject("Pusher");
    pusher->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* kinematic = pusher->AddComponent<RigidBody>();
    kinematic->SetKinematic(true);
    engine::SceneObject* ball = Ball({1.5f, 0, 0});
    ball->GetComponent<RigidBody>()->SetUseGravity(false);

    for (int i = 0; i < 30; ++i) {  // 3 units/s along +x
        pusher->SetPosition({i * 0.05f, 0, 0});
        StepFrames(1);
    }
    EXPECT_NEAR(pusher->Position().x, 29 * 0.05f, 1e-6f);  // never written back
    EXPECT_NEAR(pusher->Position().y, 0.0f, 1e-6f);
    const engine::Bounds b = pusher->GetComponent<engine::BoxCollider>()->WorldBounds();
    EXPECT_NEAR(b.Center().x, 29 * 0.05f, 1e-3f);
    EXPECT_GT(ball->Position().x, 1.5f + 0.3f);  // shoved ahead
    EXPECT_GT(ball->GetComponent<RigidBody>()->Velocity().x, 1.0f);
}

TEST_F(RigidBodyTest, TeleportingTheObjectMovesTheBody) {
    engine::SceneObject* o = Ball({0, 0, 0});
    o->GetComponent<RigidBody>()->SetUseGravity(false);
    StepFrames(2);
    o->SetPosition({3, 4, 5});
    StepFrames(2);
    EXPECT_NEAR(glm::length(o->Position() - Vector3(3, 4, 5)), 0.0f, 1e-4f);
}

// One step of 0.02 s on a 2 kg body without gravity: the velocity change of each mode.
TEST_F(RigidBodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float dv;
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kStep},  // F / m * dt
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        engine::SceneObject* o = Ball({0, 10, 0}, 2);
        auto* body = o->GetComponent<RigidBody>();
        body->SetUseGravity(false);
        body->AddForce({10, 0, 0}, c.mode);
        world.Step(kStep);
        EXPECT_NEAR(body->Velocity().x, c.dv, 1e-4f);
        world.Step(kStep);  // forces last one step; impulses happened once
        EXPECT_NEAR(body->Velocity().x, c.dv, 1e-4f);
        body->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
        EXPECT_NEAR(body->AngularVelocity().y, 1.0f, 1e-3f);
        scene.Destroy(o);
        StepFrames(1);
    }
}

// A torque as acceleration spins the body up by a * dt over the next step, whatever happens to
// its shape before that step: a body shrunk right after the call spins no faster.
TEST_F(RigidBodyTest, AnAccelerationTorqueIgnoresAResizeBeforeTheStep) {
    for (float scale : {1.0f, 0.001f}) {
        SCOPED_TRACE(scale);
        engine::SceneObject* o = Ball({0, 10, 0}, 2);
        auto* body = o->GetComponent<RigidBody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        StepFrames(1);
        body->AddTorque({0, 0, 100}, ForceMode::Acceleration);
        o->SetLocalScale({scale, scale, scale});
        StepSeconds(0.1);
        EXPECT_NEAR(body->AngularVelocity().z, 100 * kStep, 1e-3f);
        scene.Destroy(o);
        StepFrames(1);
    }
}

TEST_F(RigidBodyTest, ForceAtAnOffPointAlsoSpins) {
    engine::SceneObject* o = Ball({0, 10, 0}, 2);
    auto* body = o->GetComponent<RigidBody>();
    body->SetUseGravity(false);
    body->AddForceAtPosition({0, 0, 4}, o->Position() + Vector3(1, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().z, 2.0f, 1e-4f);
    EXPECT_LT(body->AngularVelocity().y, -0.1f);  // r x F = (1,0,0) x (0,0,4) = (0,-4,0)
}

TEST_F(RigidBodyTest, ArgumentErrorsThrow) {
    auto* body = Ball({0, 0, 0})->GetComponent<RigidBody>();
    EXPECT_THROW(body->SetMass(0), std::invalid_argument);
    EXPECT_THROW(body->SetDrag(-1), std::invalid_argument);
    EXPECT_THROW(body->AddForce({NAN, 0, 0}), std::invalid_argument);
}

TEST_F(RigidBodyTest, FixedJointHoldsABodyAgainstGravity) {
    engine::SceneObject* o = Ball({0, 3, 0});
    o->AddComponent<engine::FixedJoint>();
    engine::SceneObject* swing = Ball({2, 3, 0}, 1, "Swing");
    auto* hinge = swing->AddComponent<engine::HingeJoint>();
    hinge->SetAnchor({-2, 0, 0});  // pivot at x = 0
    hinge->SetAxis({0, 0, 1});
    StepSeconds(1);
    EXPECT_NEAR(o->Position().y, 3.0f, 0.02f);
    // The hinged ball swings down on a circle of radius 2 around (0, 3, 0).
    EXPECT_NEAR(glm::length(swing->Position() - Vector3(0, 3, 0)), 2.0f, 0.05f);
    EXPECT_LT(swing->Position().y, 2.5f);
}

}  // namespace

namespace {

// The world keeps the states of removed bodies and colliders for the next ones: a body switched
// off and on again, and a ball built where a destroyed one was, fall and rest as a fresh one does.
TEST_F(RigidBodyTest, BodiesSwitchedOffOrDestroyedLeaveNothingBehindForTheNextOnes) {
    Ground();
    engine::SceneObject* pooled = Ball({-3, 2, 0}, 1, "Pooled");
    engine::SceneObject* doomed = Ball({3, 2, 0}, 1, "Doomed");
    StepSeconds(1);
    pooled->SetActive(false);
    scene.Destroy(doomed);
    StepSeconds(0.1);

    pooled->SetPosition({-3, 4, 0});
    pooled->SetActive(true);
    engine::SceneObject* fresh = Ball({3, 4, 0}, 1, "Fresh");
    StepSeconds(0.5);
    EXPECT_NEAR(pooled->Position().y, fresh->Position().y, 1e-3f) << "falling alike";
    EXPECT_LT(fresh->Position().y, 4 - 0.9f);
    StepSeconds(3);
    for (engine::SceneObject* o : {pooled, fresh}) {
        EXPECT_NEAR(o->Position().y, 0.5f, 0.03f) << o->Name() << " rests on the ground";
        EXPECT_NEAR(glm::length(o->GetComponent<RigidBody>()->Velocity()), 0.0f, 0.05f);
    }
}

}  // namespace
