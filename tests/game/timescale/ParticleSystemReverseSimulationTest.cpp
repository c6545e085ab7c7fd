#include "game/timescale/ParticleSystemReverseSimulation.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ParticleSystem;
using game::ParticleSystemReverseSimulation;

// A burst of particles at the cycle's start, flying along +Z at `speed` units a second.
ParticleSystem* AddBurst(engine::SceneObject& o, float speed) {
    auto* p = o.AddComponent<ParticleSystem>();
    p->settings.playOnAwake = false;
    p->settings.looping = false;
    p->settings.shape = engine::ParticleShape::Point;
    p->settings.startSpeed = speed;
    p->settings.startLifetime = 10;
    p->settings.rateOverTime = 0;
    p->settings.bursts = {{0, 3}};
    return p;
}

class ParticleSystemReverseSimulationTest : public testsupport::EngineFixture {
protected:
    ParticleSystem* parent = nullptr;
    ParticleSystem* child = nullptr;
    ParticleSystemReverseSimulation* reverse = nullptr;

    /// An effect and a faster child effect under one reverse player, disabled until Start().
    void Build(bool unscaled, float speedScale) {
        auto* root = scene.CreateObject("Effect");
        root->SetActive(false);
        parent = AddBurst(*root, 1);
        child = AddBurst(*scene.CreateObject("Sparks", root), 2);
        parent->settings.useUnscaledTime = child->settings.useUnscaledTime = unscaled;
        reverse = root->AddComponent<ParticleSystemReverseSimulation>();
        reverse->simulationSpeedScale = speedScale;
    }
    void Start() { reverse->Owner().SetActive(true); }
    static float Front(const ParticleSystem& p) {
        return p.ParticleCount() > 0 ? p.Particles()[0].position.z : -1;
    }
};

TEST_F(ParticleSystemReverseSimulationTest, EnablingShowsTheEffectsAtTheStartTime) {
    Build(false, 1);
    Start();
    ASSERT_EQ(reverse->ParticleSystems().size(), 2u);
    EXPECT_EQ(reverse->ParticleSystems()[0].Get(), parent);
    EXPECT_EQ(parent->ParticleCount(), 3);
    EXPECT_NEAR(Front(*parent), 2.0f, 0.03f);
    EXPECT_NEAR(Front(*child), 4.0f, 0.06f);
}

// The particles run back along their paths by the frame time (game or real seconds, as each
// system runs) times the speed scale, and are gone once the time passes the cycle's start.
TEST_F(ParticleSystemReverseSimulationTest, TheEffectsRunBackwards) {
    struct Case {
        bool unscaled;
        float timeScale, speedScale;
        float back;  // seconds run back after 1 s of real time
    } const cases[] = {
        {false, 1, 1, 1}, {false, 0.5f, 1, 0.5f}, {true, 0.5f, 1, 1}, {false, 1, 1.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unscaled << " " << c.timeScale << " " << c.speedScale);
        engine.GetTime().SetTimeScale(c.timeScale);
        Build(c.unscaled, c.speedScale);
        Start();
        StepSeconds(1.0);
        EXPECT_NEAR(Front(*parent), 2 - c.back, 0.05f);
        EXPECT_NEAR(Front(*child), 2 * (2 - c.back), 0.1f);
        EXPECT_EQ(parent->ParticleCount(), 3);
        StepSeconds(2.0 / c.back);
        EXPECT_EQ(parent->ParticleCount(), 0);
        EXPECT_EQ(child->ParticleCount(), 0);
    }
}

// Each replay makes the same particles: the spread of a cone is the same frame after frame.
TEST_F(ParticleSystemReverseSimulationTest, EveryReplayMakesTheSameParticles) {
    Build(false, 1);
    parent->settings.shape = engine::ParticleShape::Cone;
    Start();
    StepFrames(1);
    const engine::Vector3 a = parent->Particles()[1].position;
    StepFrames(1);
    const engine::Vector3 b = parent->Particles()[1].position;
    EXPECT_LT(glm::length(b), glm::length(a));
    EXPECT_NEAR(glm::dot(glm::normalize(a), glm::normalize(b)), 1.0f, 1e-4f);
    EXPECT_TRUE(parent->settings.autoRandomSeed);  // the system's own setting is kept
}

}  // namespace
