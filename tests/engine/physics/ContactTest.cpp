/*
 * Drops balls onto boxes and meshes and moves bodies through trigger boxes, to check which contact
 * callbacks reach which component and how often. A ContactLog added to an object counts its
 * callbacks by name; the test then steps the scene and compares the counts, the last other
 * collider and the last enter event. Its onEnter hook lets a test act from inside a callback,
 * while other callbacks of the same contact may still be due. A log goes away with its object, so
 * counters that must survive a destroyed object live in the test itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFactory.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::Collider;
using engine::Collision;
using engine::RigidBody;
using engine::SceneObject;

// Counts the contact callbacks it receives, by name, and remembers the last other collider.
class ContactLog : public engine::Component {
public:
    // Keyed by the literals passed to Note. Count returns 0 for an unknown key, so a misspelt name
    // would let an expectation of 0 pass unnoticed.
    std::map<std::string, int> calls;
    // Overwritten by stay and exit as well as enter, so it names the partner of the latest event,
    // not of the first.
    Collider* lastOther = nullptr;
    Collision lastEnter;
    std::function<void(const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", c.collider);
        lastEnter = c;
        // The event is counted and copied before the hook runs, so both are in place even when the
        // hook destroys or disables the other object. Calling an empty std::function would throw,
        // hence the check.
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", &o); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", &o); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", &o); }
    int Count(const std::string& what) const {
        // operator[] would insert a zero entry and is not available in a const method.
        auto it = calls.find(what);
        return it == calls.end() ? 0 : it->second;
    }

private:
    void Note(const std::string& what, Collider* other) {
        ++calls[what];
        lastOther = other;
    }
};

class ContactTest : public testsupport::PhysicsScene {};

TEST_F(ContactTest, CollisionEnterStayExitReachEveryComponentOfBothObjectsOnce) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball({0, 1.5f, 0});
    // Two logs per object show that delivery does not stop at the first component. Indices 0 and 1
    // are on the ground, 2 and 3 on the ball.
    ContactLog* logs[] = {ground->AddComponent<ContactLog>(), ground->AddComponent<ContactLog>(),
                          ball->AddComponent<ContactLog>(), ball->AddComponent<ContactLog>()};
    StepSeconds(2);  // falls, lands, rests
    for (ContactLog* log : logs) {
        EXPECT_EQ(log->Count("CollisionEnter"), 1);
        // The ball falls 1 m in about 0.45 s, which leaves some 1.5 s of contact, or about 77
        // steps of 0.02 s.
        EXPECT_GT(log->Count("CollisionStay"), 20);
        EXPECT_EQ(log->Count("CollisionExit"), 0);
    }
    auto* groundCollider = ground->GetComponent<Collider>();
    auto* ballCollider = ball->GetComponent<Collider>();
    EXPECT_EQ(logs[0]->lastOther, ballCollider);
    EXPECT_EQ(logs[2]->lastOther, groundCollider);
    // Each side sees the other's body, and normals pointing from the other towards itself.
    EXPECT_EQ(logs[0]->lastEnter.rigidbody, ball->GetComponent<RigidBody>());
    EXPECT_EQ(logs[2]->lastEnter.rigidbody, nullptr);
    // An ASSERT, because contacts[0] is read next.
    ASSERT_GT(logs[2]->lastEnter.contactCount, 0);
    EXPECT_GT(logs[2]->lastEnter.contacts[0].normal.y, 0.9f);
    EXPECT_LT(logs[0]->lastEnter.contacts[0].normal.y, -0.9f);
    EXPECT_GT(logs[2]->lastEnter.relativeVelocity.y, 1.0f);  // the ground comes up at the ball

    // The sphere's lowest point is now at y = 4.5, well clear of the ground, so the contact must
    // end through a teleport as it would through a bounce.
    ball->SetPosition({0, 5, 0});
    StepFrames(2);
    for (ContactLog* log : logs)
        EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(ContactTest, TriggersReportEnterAndExitAndDoNotStopBodies) {
    SceneObject* zone = scene.CreateObject("Zone");
    zone->SetPosition({0, -3, 0});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 1, 4});
    box->SetTrigger(true);
    ContactLog* zoneLog = zone->AddComponent<ContactLog>();
    SceneObject* ball = Ball({0, 0, 0});
    ContactLog* ballLog = ball->AddComponent<ContactLog>();
    // The zone spans y = -3.5 to -2.5, so the ball touches it while its centre is between -2 and
    // -4, from about 0.64 to 0.90 s.
    StepSeconds(1.5);  // falls through y = -3 at about 0.8 s
    EXPECT_LT(ball->Position().y, -6.0f);
    for (ContactLog* log : {zoneLog, ballLog}) {
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_GE(log->Count("TriggerStay"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
    }
    EXPECT_EQ(zoneLog->lastOther, ball->GetComponent<Collider>());
}

// The soft body's proxy is a kinematic body: static triggers must see it come and go.
TEST_F(ContactTest, AKinematicBodyMovedThroughAStaticTriggerEntersAndExits) {
    SceneObject* zone = scene.CreateObject("Hole");
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    ContactLog* zoneLog = zone->AddComponent<ContactLog>();
    SceneObject* proxy = scene.CreateObject("Proxy");
    proxy->SetPosition({-3, 0, 0});
    proxy->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    proxy->AddComponent<RigidBody>()->SetKinematic(true);
    // Moves 0.1 units per frame from x = -3 to 3. The unit box and the 0.3 sphere overlap while
    // |x| < 0.8, about 16 frames, which leaves room for more than 5 stays.
    for (int i = 0; i <= 60; ++i) {
        proxy->SetPosition({-3 + i * 0.1f, 0, 0});
        StepFrames(1);
    }
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_GT(zoneLog->Count("TriggerStay"), 5);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
}

TEST_F(ContactTest, MeshCollidersStopAFallingBall) {
    engine::RoadPiece piece;
    piece.length = 10;
    piece.width = 4;
    const std::shared_ptr<engine::Mesh> meshes[] = {engine::MeshFactory::Plane(10, 10, 4),
                                                    engine::MeshFactory::Road(piece)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const float x = i * 30.0f;
        SceneObject* road = scene.CreateObject("Road");
        road->SetPosition({x, 0, 0});
        road->AddComponent<engine::MeshCollider>()->SetMesh(meshes[i]);
        // The road piece is hit at z = 5, half its length of 10, the plane at its origin.
        SceneObject* ball = Ball({x, 2, i == 1 ? 5.0f : 0.0f});
        StepSeconds(2);
        EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
    }
}

TEST_F(ContactTest, AMeshColliderOnADynamicBodyIsSkippedWithAnError) {
    engine::LogCapture capture;
    SceneObject* o = Ball({0, 0, 0});
    o->AddComponent<engine::MeshCollider>()->SetMesh(engine::MeshFactory::Plane(1, 1));
    StepFrames(3);
    // Exactly one over three frames: the error must not repeat with each step.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "mesh collider cannot be part"), 1);
}

// Callbacks that destroy or disable the other side while events are still queued.
TEST_F(ContactTest, ACallbackMayDestroyOrDisableTheOtherObject) {
    // Variant 0 destroys the ground, variant 1 disables its collider. A disabled ground stays in
    // the scene under the same name, so running variant 1 first would break the Find check of
    // variant 0.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        const float x = variant * 30.0f;
        SceneObject* ground = Ground();
        ground->SetPosition({x, -0.5f, 0});
        int groundEnters = 0;  // outlives the ground
        ground->AddComponent<ContactLog>()->onEnter = [&](const Collision&) { ++groundEnters; };
        SceneObject* ball = Ball({x, 1, 0});
        ContactLog* first = ball->AddComponent<ContactLog>();
        ContactLog* second = ball->AddComponent<ContactLog>();
        // The hook sits on the log added first, so that the second log shows what becomes of a
        // callback still due on the same ball. From the ball's side c.collider is the ground's.
        first->onEnter = [&, variant](const Collision& c) {
            if (variant == 0)
                scene.Destroy(&c.collider->Owner());
            else
                c.collider->SetEnabled(false);
        };
        StepSeconds(1.5);
        EXPECT_EQ(first->Count("CollisionEnter"), 1);
        if (variant == 1) {
            // The disabled collider is out of the world at once: callbacks not yet made are
            // dropped (the ground's own may have run first: the side order is unspecified).
            EXPECT_EQ(second->Count("CollisionEnter"), 0);
            EXPECT_LE(groundEnters, 1);
        } else {
            EXPECT_EQ(second->Count("CollisionEnter"), 1);  // destruction waits for the frame end
            EXPECT_EQ(groundEnters, 1);
            EXPECT_EQ(scene.Find("Ground"), nullptr);
        }
        EXPECT_LT(ball->Position().y, -1.0f);  // nothing holds it any more
    }
}

}  // namespace
