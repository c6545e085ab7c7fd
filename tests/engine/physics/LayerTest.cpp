/*
 * Checks how layers filter physics: the fixed names and indices, the matrix of layer pairs that
 * may touch, and the mask of a raycast. The matrix tests change the world's own settings and then
 * watch falling bodies, since a pair that is switched off must suppress both collisions and
 * triggers. The raycast test builds a still scene and queries it without stepping, so colliders
 * must be visible to a ray as soon as they are set up.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using engine::PhysicsWorld;
using engine::SceneObject;

class LayerTest : public testsupport::PhysicsScene {};

TEST_F(LayerTest, NamedLayers) {
    const std::pair<const char*, int> names[] = {
        {"Default", 0},    {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},   {"UI", 5},
        {"PlayerBody", 8}, {"Road", 9},          {"Prop", 10},          {"Trigger", 11}};
    for (auto [name, index] : names) {
        EXPECT_EQ(PhysicsWorld::LayerIndex(name), index) << name;
        EXPECT_STREQ(PhysicsWorld::LayerName(index), name);
    }
    // Unknown names give -1 instead of throwing, and LayerName accepts 32 although the matrix
    // methods reject it.
    EXPECT_EQ(PhysicsWorld::LayerIndex("Nope"), -1);
    EXPECT_EQ(PhysicsWorld::LayerIndex(""), -1);
    EXPECT_STREQ(PhysicsWorld::LayerName(3), "");
    EXPECT_STREQ(PhysicsWorld::LayerName(32), "");
}

TEST_F(LayerTest, MatrixIsSymmetricAllOnByDefaultAndChecksItsArguments) {
    EXPECT_TRUE(world.LayersCollide(0, 31));
    // Set as (8, 9) and read back as (9, 8) to prove the symmetry; the diagonal entry (8, 8) must
    // stay untouched.
    world.SetLayersCollide(8, 9, false);
    EXPECT_FALSE(world.LayersCollide(9, 8));
    EXPECT_TRUE(world.LayersCollide(8, 8));
    // -1 and 32 lie just outside the valid range of 0 to 31, and the reading method checks it as
    // well as the writing one.
    EXPECT_THROW(world.SetLayersCollide(-1, 0, true), std::invalid_argument);
    EXPECT_THROW(world.LayersCollide(0, 32), std::invalid_argument);
}

// A body on a layer that does not meet the ground's and the trigger's falls through both,
// silently; switching the pair back on at run time stops the next body.
TEST_F(LayerTest, LayersThatDoNotCollideNeitherCollideNorTrigger) {
    const int player = PhysicsWorld::LayerIndex("PlayerBody");
    const int road = PhysicsWorld::LayerIndex("Road");
    world.SetLayersCollide(player, road, false);
    SceneObject* ground = Ground();
    ground->SetLayer(road);
    SceneObject* zone = scene.CreateObject("Zone");
    zone->SetLayer(road);
    zone->SetPosition({0, 1, 0});
    auto* trigger = zone->AddComponent<engine::BoxCollider>();
    trigger->SetTrigger(true);

    // One counter serves both kinds of contact, so a single 0 rules out the ground and the zone
    // together.
    struct Counter : engine::Component {
        int contacts = 0;
        void OnCollisionEnter(const engine::Collision&) override { ++contacts; }
        void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    };
    SceneObject* ball = Ball({0, 3, 0});
    ball->SetLayer(player);
    auto* counter = ball->AddComponent<Counter>();
    // Unhindered, the ball drops about 11 m in 1.5 s, far below the limit of -2.
    StepSeconds(1.5);
    EXPECT_LT(ball->Position().y, -2.0f);
    EXPECT_EQ(counter->contacts, 0);

    world.SetLayersCollide(player, road, true);
    // At x = 3 the ball misses the zone, which ends at x = 0.5, but still lands on the ground,
    // which reaches x = 5.
    SceneObject* second = Ball({3, 3, 0}, 1, "Second");
    second->SetLayer(player);
    StepSeconds(1.5);
    EXPECT_NEAR(second->Position().y, 0.5f, 0.05f);
}

TEST_F(LayerTest, RaycastHitsTheNearestSolidColliderOnTheMaskedLayers) {
    SceneObject* ground = Ground();
    ground->SetLayer(9);
    SceneObject* crate = scene.CreateObject("Crate");
    crate->SetPosition({0, 1, 0});
    crate->SetLayer(10);
    auto* crateBox = crate->AddComponent<engine::BoxCollider>();
    SceneObject* mist = scene.CreateObject("Mist");
    mist->SetPosition({0, 3, 0});
    mist->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    // A body with two child colliders: the ray names the child it hit.
    SceneObject* cart = scene.CreateObject("Cart");
    cart->SetPosition({5, 1, 0});
    cart->AddComponent<engine::RigidBody>()->SetKinematic(true);
    SceneObject* left = cart->CreateChild("Left");
    left->SetLocalPosition({-0.5f, 0, 0});
    left->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    SceneObject* right = cart->CreateChild("Right");
    right->SetLocalPosition({0.5f, 0, 0});
    auto* rightBox = right->AddComponent<engine::SphereCollider>();
    rightBox->SetRadius(0.25f);

    engine::RaycastHit hit;
    // The crate is a unit box centred at y = 1, so its top is at 1.5 and the distance from y = 10
    // is 8.5. The trigger's top at 3.5 would have been nearer.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider, crateBox);  // the trigger above it is ignored
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // The mask is a bit set of layer indices: 1u << 9 admits the ground and passes through the
    // crate on layer 10. The direction need not have unit length.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -2, 0}, 100, hit, 1u << 9));
    EXPECT_EQ(hit.collider, ground->GetComponent<engine::Collider>());
    // A reach of 5 ends at y = 5, above everything in the scene.
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 5, hit));  // out of reach

    // x = 5.5 is the centre of the right child, a sphere despite the variable's name. The left box
    // ends at x = 4.75 and the ground at x = 5.
    ASSERT_TRUE(world.Raycast({5.5f, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider, rightBox);
    EXPECT_THROW(world.Raycast({0, 0, 0}, {0, 0, 0}, 1, hit), std::invalid_argument);
}

}  // namespace
