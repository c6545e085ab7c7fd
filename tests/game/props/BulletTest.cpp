// Bullet: a projectile's first contact returns it to the pool 1 s later; only a Hero bullet scores,
// on names holding "Block" (10, light pulse) and "Board" (100, heavy pulse, bullet time), and
// pushes what it hit once. The belt's RemoveAll on an empty belt changes nothing.
#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/app/ObjectPool.h"
#include "game/props/Bullet.h"
#include "game/props/BulletCellFactory.h"
#include "game/props/WeaponTemplates.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

class BulletTest : public testsupport::FlowFixture {
protected:
    std::vector<std::string> pulses;  // traced haptic kinds
    int timeScaleChanges = 0;

    void SetUp() override {
        FlowFixture::SetUp();
        Engine().GetTrace().SetSink([this](std::string_view line) {
            const nlohmann::json j = nlohmann::json::parse(line);
            if (j["ev"] == "haptic") pulses.push_back(j["kind"]);
            if (j["ev"] == "timescale") ++timeScaleChanges;
        });
    }

    /// A box named `name` 5 m ahead of the origin at 1 m height; dynamic (no gravity) with `mass`.
    engine::SceneObject* Target(const std::string& name, float mass = 0) {
        engine::SceneObject* o = Scene().CreateObject(name);
        o->SetPosition({0, 1, 5});
        o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.3f});
        if (mass > 0) {
            auto* body = o->AddComponent<engine::RigidBody>();
            body->SetMass(mass);
            body->SetUseGravity(false);
        }
        return o;
    }

    /// A pooled bullet of `key` sent from 3 m before the target towards it: it meets the target
    /// after (5 - 2 - 0.15 - 0.15) / 20 = 0.135 s.
    engine::SceneObject* Shoot(const char* key) {
        engine::SceneObject* shot = s.managers.objectPool->GetObjectForType(key, true);
        shot->SetPosition({0, 1, 2});
        shot->GetComponent<game::Bullet>()->Go({0, 0, 1});
        return shot;
    }

    bool Pooled(const engine::SceneObject* shot) {
        return !shot->ActiveSelf() && shot->Parent() == s.managers.objectPool->containerObject;
    }
};

TEST_F(BulletTest, TheNameDecidesThePoints) {
    const struct {
        const char* name;
        float points;
    } cases[] = {{"Block3", 10}, {"Board", 100}, {"BlockBoard", 110}, {"Rock", 0}, {"board", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(game::Bullet::PointsFor(c.name), c.points) << c.name;
}

TEST_F(BulletTest, AnEnemyBulletOnABoardScoresNothingAndIsPooledOneSecondLater) {
    Target("Board");
    engine::SceneObject* shot = Shoot(game::WeaponTemplates::ENEMY_BULLET);
    StepSeconds(1.0);  // hit at 0.135 s: still out
    EXPECT_TRUE(shot->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(Pooled(shot));
    EXPECT_EQ(s.game->TotalScore(), 0);
    EXPECT_TRUE(pulses.empty());
    EXPECT_EQ(timeScaleChanges, 0);
}

TEST_F(BulletTest, AHeroBulletOnABlockBoardScores110PushesOnceAndSlowsTheWorld) {
    engine::SceneObject* target = Target("BlockBoard", 10);
    engine::SceneObject* shot = Shoot(game::WeaponTemplates::HERO_BULLET);
    StepSeconds(0.3);
    EXPECT_EQ(s.game->TotalScore(), 110);
    EXPECT_EQ(pulses, (std::vector<std::string>{"Light", "Heavy"}));
    EXPECT_GT(timeScaleChanges, 0);
    EXPECT_EQ(s.screens.score->HitAnchor(), target);
    // 80 N·s on 10 kg is 8 m/s, plus at most the bullet's own 4 N·s: one push, not two.
    const float vz = target->GetComponent<engine::RigidBody>()->Velocity().z;
    EXPECT_GT(vz, 7.9f);
    EXPECT_LT(vz, 8.5f);
    StepSeconds(1.5);
    EXPECT_TRUE(Pooled(shot));
    EXPECT_EQ(s.game->TotalScore(), 110);
}

TEST_F(BulletTest, ABulletThatMeetsNothingComesBackAfterItsLifetime) {
    engine::SceneObject* shot = Shoot(game::WeaponTemplates::HERO_BULLET);
    StepSeconds(game::Bullet::LIFETIME - 0.1);
    EXPECT_TRUE(shot->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(Pooled(shot));
}

TEST_F(BulletTest, RemoveAllOnAnEmptyBeltDoesNothing) {
    game::BulletCellFactory& belt = *s.managers.bulletCellFactory;
    s.game->SetRemainBulletCount(4);
    const int pooled = s.managers.objectPool->containerObject->ChildCount();
    belt.RemoveAll();
    StepFrames(1);
    EXPECT_EQ(belt.Count(), 0);
    EXPECT_EQ(s.game->RemainBulletCount(), 4);
    EXPECT_EQ(s.managers.objectPool->containerObject->ChildCount(), pooled);
}

}  // namespace
