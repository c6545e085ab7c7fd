// The push-button platform as the level builds it: the player's body touching its button presses
// it and rains 30 pieces of food, one every 0.05 s of game time, from 5 m above the platform into
// the level's item list; nothing else presses it, and it fires once.
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/props/CollisionListener.h"
#include "game/props/Food.h"
#include "game/props/PushButtonBuilder.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class PlatformPushButtonTest : public testsupport::ItemsFixture {
protected:
    engine::SceneObject* platform = nullptr;
    engine::SceneObject* button = nullptr;
    engine::SceneObject* container = nullptr;
    game::Level* level = nullptr;

    void SetUp() override {
        ItemsFixture::SetUp();
        level = Scene().FindObjectOfType<game::Level>(true);
        s.managers.level->SetCurrent(level);
        engine::SceneObject* root = Scene().CreateObject("Background");
        game::LevelPushButton b;
        b.position = {30, 0, 0};  // away from the fixture's colliders
        game::PushButtonBuilder::BuildPushButtons(*root, {b});
        platform = root->Find("PushButtons/PushButton0");
        button = platform->Find("Button");
        container = platform->Find("ContainerFood");
        StepFrames(1);
    }

    void Touch(engine::Collider* by) {
        engine::Collision c;
        c.collider = by;
        button->GetComponent<game::CollisionListener>()->OnCollisionEnter(c);
    }
    int Pieces() const { return container->ChildCount(); }
};

TEST_F(PlatformPushButtonTest, ThirtyPiecesRainFiftyMillisecondsApart) {
    Touch(body);
    EXPECT_FLOAT_EQ(button->LocalPosition().y, 0.002f) << "pressed";
    ASSERT_EQ(Pieces(), 1) << "the first at once";
    engine::SceneObject* first = container->Child(0);
    EXPECT_LE(glm::distance(first->Position(), platform->Position() + engine::Vector3(0, 5, 0)),
              0.7f + 1e-4f);
    EXPECT_NEAR(first->LocalScale().x, 0.9f, 1e-6f);
    StepSeconds(0.025);
    for (int k = 1; k < 30; ++k) {
        StepSeconds(0.05);
        ASSERT_EQ(Pieces(), k + 1) << "at " << k * 0.05 + 0.025 << " s";
    }
    StepSeconds(1);
    EXPECT_EQ(Pieces(), 30);

    // Each piece is a solid, spinning, falling food item of the level.
    ASSERT_EQ(level->Items().size(), 30u);
    for (int i = 0; i < Pieces(); ++i) {
        engine::SceneObject* piece = container->Child(i);
        auto* food = piece->GetComponent<game::Food>();
        ASSERT_NE(food, nullptr);
        EXPECT_EQ(level->Items()[i].Get(), food);
        const float size = food->Effect()->settings.startSize;
        EXPECT_TRUE(size >= 0.1f && size <= 0.15f) << size;
        auto* box = piece->GetComponent<engine::BoxCollider>();
        EXPECT_FALSE(box->IsTrigger());
        EXPECT_EQ(box->Size(), (engine::Vector3{0.4f, 0.2f, 0.4f}));
        auto* rb = piece->GetComponent<engine::RigidBody>();
        EXPECT_FLOAT_EQ(rb->Mass(), 0.1f);
        EXPECT_LT(piece->Position().y, 5) << "falling";
    }
    EXPECT_GT(
        glm::length(container->Child(29)->GetComponent<engine::RigidBody>()->AngularVelocity()),
        0.5f)
        << "spinning";
}

TEST_F(PlatformPushButtonTest, OnlyThePlayersBodyPressesItAndOnlyOnce) {
    const float up = button->LocalPosition().y;
    Touch(other);  // on layer "Default"
    StepSeconds(0.2);
    EXPECT_EQ(Pieces(), 0);
    EXPECT_FLOAT_EQ(button->LocalPosition().y, up);

    Touch(body);
    StepSeconds(2);
    ASSERT_EQ(Pieces(), 30);
    Touch(body);
    button->GetComponent<game::CollisionListener>()->OnCollisionStay({body, nullptr});
    StepSeconds(2);
    EXPECT_EQ(Pieces(), 30) << "a pushed platform drops no more food";
}

// The pieces are built ahead, asleep, so the rain builds nothing while the body plays: each drop
// wakes one.
TEST_F(PlatformPushButtonTest, ThePiecesAreBuiltAheadAndEachDropWakesOne) {
    engine::SceneObject* pool = platform->Find("PoolFood");
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->ActiveInHierarchy());
    EXPECT_EQ(pool->ChildCount(), 30);
    Touch(body);
    EXPECT_EQ(pool->ChildCount(), 29);
    ASSERT_EQ(Pieces(), 1);
    EXPECT_TRUE(container->Child(0)->ActiveInHierarchy());
    StepSeconds(2);
    EXPECT_EQ(pool->ChildCount(), 0);
    EXPECT_EQ(Pieces(), 30);
}

}  // namespace
