// The scene's effects in a play, as the player would see them: the trail behind the rolling body
// and its clearing at the helicopter (with the finish's stars), the speed trail once it is fast,
// dust where it touches down, the burst of a death in a drop zone and the finish's stars. The body
// rolls on a wide floor; contacts with props are faked as in the player control tests.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/ui/ParticleManager.h"
#include "tests/game/level/PlayerFixture.h"

namespace {

using engine::ParticleSystem;
using engine::PointerScriptEvent;
using engine::SceneObject;

class SceneEffectsTest : public testsupport::PlayerFixture {
protected:
    float floorTop = 0.05f;  // world y of the floor's surface: just under the new body

    /// The floor, then the play.
    void Start() {
        SceneObject* floor = Scene().CreateObject("Floor");
        floor->SetPosition({0, floorTop - 0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
        floor->AddComponent<engine::SoftBodyCollider>();
        EnterPlay();
    }
    ParticleSystem& Effect(const char* name) {
        return *Scene().FindDeep(name)->GetComponent<ParticleSystem>();
    }
    engine::TrailRenderer& Ribbon() {
        return *Scene().FindDeep("EffectTrail")->GetComponent<engine::TrailRenderer>();
    }
    engine::Vector3 Centre() { return Body().WorldBounds().Center(); }
    /// The dust handed out by the pool that is still in the air.
    std::vector<const ParticleSystem*> Dust() {
        std::vector<const ParticleSystem*> dust;
        SceneObject* container = s.managers.particle->Container();
        for (int i = 0; i < container->ChildCount(); ++i) {
            SceneObject* o = container->Child(i);
            auto* ps = o->GetComponent<ParticleSystem>();
            if (o->Name() == "EffectDust" && o->ActiveSelf() && ps->ParticleCount() > 0)
                dust.push_back(ps);
        }
        return dust;
    }
    /// Flicks the drag to the top: the body inflates fully and pushes hardest.
    void InflateFully() {
        Inject(PointerScriptEvent::Kind::Down, 0.5f, 0.3f);
        StepFrames(3);
        Inject(PointerScriptEvent::Kind::Move, 0.5f, 0.5f);
        StepFrames(1);
    }
};

TEST_F(SceneEffectsTest, TheTrailFollowsTheRollingBodyAndTheHelicopterClearsIt) {
    Start();
    const float startZ = Centre().z;
    StepSeconds(1.5);
    ASSERT_GT(Centre().z - startZ, 1.0f) << "the body rolls forward";
    ParticleSystem& trail = Effect("EffectTrail");
    ASSERT_GT(trail.ParticleCount(), 2);
    for (const engine::Particle& p : trail.Particles()) {
        EXPECT_LT(p.position.z, Centre().z + 0.3f) << "behind the body";
        EXPECT_LT(p.position.y, floorTop + 0.5f) << "near the road";
    }
    const engine::TrailRenderer& ribbon = Ribbon();
    ASSERT_GE(ribbon.PointCount(), 3);
    EXPECT_LT(ribbon.PointAt(0).position.z, ribbon.PointAt(ribbon.PointCount() - 1).position.z)
        << "the ribbon runs from behind up to the body";

    Enter(Prop("Helicopter", nullptr, true));
    StepFrames(2);
    EXPECT_GT(Effect("EffectSpark").ParticleCount(), 10) << "the finish's stars";
    StepSeconds(1.5);
    EXPECT_GT(trail.ParticleCount() + ribbon.PointCount(), 0) << "kept during the ride";
    StepSeconds(0.5);  // 1.8 s after the helicopter
    EXPECT_EQ(trail.ParticleCount(), 0);
    EXPECT_EQ(ribbon.PointCount(), 0);
    StepSeconds(0.5);
    EXPECT_EQ(trail.ParticleCount() + ribbon.PointCount(), 0) << "and no new trail";
}

TEST_F(SceneEffectsTest, RemoveTrailOnceThePlayStoppedTheTrailClearsNothing) {
    Start();
    StepSeconds(1.5);
    Modes().Change(game::GameMode::EndFail, 0);
    StepFrames(1);
    ParticleSystem& trail = Effect("EffectTrail");
    ASSERT_FALSE(trail.IsPlaying());
    const int puffs = trail.ParticleCount(), points = Ribbon().PointCount();
    ASSERT_GT(puffs, 0);
    ASSERT_GT(points, 0);
    s.managers.particle->RemoveTrail();
    EXPECT_EQ(trail.ParticleCount(), puffs);
    EXPECT_EQ(Ribbon().PointCount(), points);
}

TEST_F(SceneEffectsTest, TheSpeedTrailShowsOnlyWhileTheBodyIsFast) {
    Start();
    StepSeconds(0.5);
    ParticleSystem& speed = Effect("EffectSpeedTrail");
    EXPECT_EQ(speed.ParticleCount(), 0) << "slow at the start";
    InflateFully();
    for (int i = 0; i < 180 && !speed.IsPlaying(); ++i)
        StepFrames(1);
    ASSERT_TRUE(speed.IsPlaying()) << "fast within 3 s";
    EXPECT_GT(glm::length(Body().AverageVelocity()), game::ParticleManager::SPEED_TRAIL_SPEED);
    StepFrames(6);
    EXPECT_GT(speed.ParticleCount(), 3);
    for (const engine::Particle& p : speed.Particles())
        EXPECT_LT(p.velocity.z, 0) << "streaks fly back";
}

TEST_F(SceneEffectsTest, TouchingDownAfterTimeInTheAirKicksUpDustWhereItLands) {
    floorTop = -0.8f;  // the body starts 0.9 m above the floor
    Start();
    for (int i = 0; i < 30 && Body().WorldBounds().min.y > floorTop + 0.1f; ++i) {
        EXPECT_TRUE(Dust().empty()) << "none in the air";
        StepFrames(1);
    }
    StepFrames(2);
    const std::vector<const ParticleSystem*> dust = Dust();
    ASSERT_EQ(dust.size(), 1u) << "one puff on touching down";
    const engine::Vector3 at = dust[0]->Owner().Position();
    EXPECT_NEAR(at.y, floorTop, 0.15f);
    EXPECT_NEAR(at.z, Centre().z, 0.6f);

    StepSeconds(1.5);  // rolling on the ground: no more
    EXPECT_TRUE(Dust().empty());
}

TEST_F(SceneEffectsTest, DyingInADropZoneBurstsTheBodyInItsColour) {
    Start();
    StepSeconds(0.5);
    ParticleSystem& death = Effect("EffectDeath");
    EXPECT_EQ(death.ParticleCount(), 0);
    Enter(Prop("ColliderDrop", nullptr, true));
    StepFrames(2);
    ASSERT_GT(death.ParticleCount(), 20);
    for (const engine::Particle& p : death.Particles()) {
        EXPECT_LT(glm::distance(p.position, Centre()), 1.5f);
        EXPECT_GT(p.color.r, 0.8f) << "the test body is red";
        EXPECT_LT(p.color.g, 0.2f);
    }
}

TEST_F(SceneEffectsTest, TheHoleThrowsTheFinishStarsAtTheBody) {
    Start();
    StepSeconds(0.5);
    ParticleSystem& finish = Effect("EffectSpark");
    ASSERT_NE(finish.settings.texture, nullptr) << "stars";
    EXPECT_EQ(finish.ParticleCount(), 0);
    SceneObject* hole = Scene().CreateObject("Hole");
    Touch(Prop("HoleTrigger", hole));
    StepFrames(2);
    EXPECT_GT(finish.ParticleCount(), 10);
    EXPECT_LT(glm::distance(finish.Owner().Position(), Centre()), 0.5f);
}

}  // namespace
