// Colliders changed while the world runs: resized, switched off and on again. The world keeps a
// collider's Bullet shape and object through these changes; nothing it reports may show that.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::Collider;
using engine::SceneObject;

class ContactCount : public engine::Component {
public:
    int enters = 0, exits = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++enters; }
    void OnCollisionExit(const engine::Collision&) override { ++exits; }
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class ColliderChangeTest : public testsupport::PhysicsScene {
protected:
    /// The height of the first solid surface straight below (x, 10, 0), or -1 for none.
    float TopAt(float x) {
        engine::RaycastHit hit;
        return world.Raycast({x, 10, 0}, {0, -1, 0}, 20, hit) ? 10 - hit.distance : -1;
    }
};

enum class Placement { Static, KinematicBody, ChildOfBody, WeightlessDynamicBody };

// Each shape, first 1 tall, then 2 tall, centred on y = 0: its top moves from 0.5 to 1, wherever
// it sits, and after a step as well as at once.
TEST_F(ColliderChangeTest, AResizedColliderIsHitAtItsNewSize) {
    const struct {
        engine::ColliderShape shape;
        Placement placement;
    } cases[] = {
        {engine::ColliderShape::Box, Placement::Static},
        {engine::ColliderShape::Sphere, Placement::Static},
        {engine::ColliderShape::Capsule, Placement::Static},
        {engine::ColliderShape::Sphere, Placement::KinematicBody},
        {engine::ColliderShape::Box, Placement::ChildOfBody},
        {engine::ColliderShape::Capsule, Placement::WeightlessDynamicBody},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << " placement "
                                        << static_cast<int>(c.placement));
        x += 5;
        SceneObject* o = scene.CreateObject("Resized");
        o->SetPosition({x, 0, 0});
        SceneObject* holder = o;
        if (c.placement == Placement::ChildOfBody) {
            // A compound: this child and a small one beside it.
            holder = o->CreateChild("Child");
            o->CreateChild("Other")->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
            o->Child(1)->SetLocalPosition({1.5f, 0, 0});
        }
        if (c.placement != Placement::Static) {
            auto* body = o->AddComponent<engine::RigidBody>();
            body->SetKinematic(c.placement != Placement::WeightlessDynamicBody);
            body->SetUseGravity(false);
        }
        auto resize = [&](float height) {
            switch (c.shape) {
                case engine::ColliderShape::Box:
                    holder->GetComponent<engine::BoxCollider>()->SetSize(engine::Vector3(height));
                    break;
                case engine::ColliderShape::Sphere:
                    holder->GetComponent<engine::SphereCollider>()->SetRadius(height / 2);
                    break;
                default:
                    holder->GetComponent<engine::CapsuleCollider>()->SetSize(0.5f, height);
                    break;
            }
        };
        if (c.shape == engine::ColliderShape::Box) holder->AddComponent<engine::BoxCollider>();
        if (c.shape == engine::ColliderShape::Sphere)
            holder->AddComponent<engine::SphereCollider>();
        if (c.shape == engine::ColliderShape::Capsule)
            holder->AddComponent<engine::CapsuleCollider>();
        resize(1);
        StepFrames(2);
        EXPECT_NEAR(TopAt(x), 0.5f, 1e-3f);
        resize(2);
        EXPECT_NEAR(TopAt(x), 1.0f, 1e-3f);
        StepFrames(2);
        EXPECT_NEAR(TopAt(x), 1.0f, 1e-3f);
        EXPECT_NEAR(o->Position().y, 0.0f, 1e-4f);  // nothing moved it
        resize(1);
        StepFrames(2);
        EXPECT_NEAR(TopAt(x), 0.5f, 1e-3f);
    }
}

// A ball resting (long enough to sleep) on the ground grows: it rises to rest on its new size.
TEST_F(ColliderChangeTest, ARestingBallThatGrowsRestsOnItsNewSize) {
    Ground();
    SceneObject* ball = Ball({0, 1, 0});
    StepSeconds(4);
    ASSERT_NEAR(ball->Position().y, 0.5f, 0.02f);
    ball->GetComponent<engine::SphereCollider>()->SetRadius(1);
    StepSeconds(2);
    EXPECT_NEAR(ball->Position().y, 1.0f, 0.03f);
}

// A ball rests on the ground; one side's collider is switched off for a moment, then on again:
// the contact ends without an Exit, begins again with an Enter, and the ball rests again. The
// same holds for a ball resting inside a trigger zone.
TEST_F(ColliderChangeTest, AColliderSwitchedOffAndOnAgainTakesPartAgain) {
    const struct {
        const char* name;
        bool toggleBall;  // else the ground or the zone
        bool trigger;
        float rayX;           // where a ray from above looks, from the ball's x
        float topOff, topOn;  // the surface it finds while the collider is off, and on
    } cases[] = {
        {"ground", false, false, 2, -1, 0},
        {"ball", true, false, 0, 0, 1},
        {"trigger zone", false, true, 0, 1, 1},  // rays pass triggers
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20;
        SceneObject* ground = Ground();
        ground->SetPosition({x, -0.5f, 0});
        Collider* zone = nullptr;
        if (c.trigger) {
            SceneObject* z = scene.CreateObject("Zone");
            z->SetPosition({x, 0.5f, 0});
            zone = z->AddComponent<engine::BoxCollider>();
            zone->SetTrigger(true);
        }
        SceneObject* ball = Ball({x, 1, 0});
        auto* count = ball->AddComponent<ContactCount>();
        StepSeconds(1.5);
        const int enters = c.trigger ? 2 : 1;  // the ground and the zone
        ASSERT_EQ(count->enters, enters);
        ASSERT_NEAR(ball->Position().y, 0.5f, 0.02f);

        Collider* toggled = c.toggleBall ? ball->GetComponent<Collider>()
                                         : (zone ? zone : ground->GetComponent<Collider>());
        toggled->SetEnabled(false);
        StepFrames(2);
        EXPECT_EQ(count->exits, 0);  // a switched-off collider's pairs end without an Exit
        EXPECT_NEAR(TopAt(x + c.rayX), c.topOff, 0.02f);
        if (!c.trigger) {
            EXPECT_LT(ball->Position().y, 0.5f);  // nothing holds it
        }
        toggled->SetEnabled(true);
        StepSeconds(1);
        EXPECT_EQ(count->enters, enters + 1);
        EXPECT_EQ(count->exits, 0);
        EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f);
        EXPECT_NEAR(TopAt(x + c.rayX), c.topOn, 0.02f);
    }
}

}  // namespace
