// Particle systems simulated headless by the engine's frame loop (no renderer).
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ParticleSettings;
using engine::ParticleShape;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::SimulationSpace;
using engine::Vector3;

// A still point emitter: nothing emitted, long-lived particles, a fixed seed.
ParticleSettings Quiet() {
    // A lifetime of 10 seconds outlasts the steps of the tests that keep it, so their particle
    // counts equal what was emitted, with no deaths mixed in.
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startSpeed = 0;
    s.startLifetime = 10;
    s.shape = ParticleShape::Point;
    s.autoRandomSeed = false;
    s.randomSeed = 7;
    return s;
}

// Adds one burst of `count` at cycle time 0 to the still emitter; with no rate and no speed, a
// count can change only through the burst, the lifetime or the settings a test adds.
ParticleSettings Burst(int count, float lifetime = 10) {
    ParticleSettings s = Quiet();
    s.bursts = {{0, count}};
    s.startLifetime = lifetime;
    return s;
}

// Make places systems in the fixture's scene, the step helpers advance them through the engine,
// and Registered shows what a renderer would be given.
class ParticleSystemTest : public testsupport::EngineFixture {
protected:
    /// A system on a new object, its settings in place before Awake.
    ParticleSystem* Make(const ParticleSettings& s, SceneObject* parent = nullptr) {
        // The batch holds Awake back until it goes out of scope, after the settings are assigned;
        // otherwise playOnAwake would be read from the defaults.
        engine::CreationBatch batch(scene);
        auto* ps = scene.CreateObject("ps", parent)->AddComponent<ParticleSystem>();
        ps->settings = s;
        return ps;
    }
    const std::vector<ParticleSystem*>& Registered() {
        return engine.Module<engine::RenderWorld>().Particles();
    }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndRegistersWhileEnabled) {
    ParticleSystem* ps = Make(Quiet());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(Registered(), std::vector<ParticleSystem*>{ps});
    ps->SetEnabled(false);
    EXPECT_TRUE(Registered().empty());

    // With playOnAwake off, the system is neither playing nor alive until Play is called.
    ParticleSettings idle = Quiet();
    idle.playOnAwake = false;
    ParticleSystem* later = Make(idle);
    EXPECT_FALSE(later->IsPlaying());
    EXPECT_FALSE(later->IsAlive());
    later->Play();
    EXPECT_TRUE(later->IsPlaying());
}

TEST_F(ParticleSystemTest, StopLetsLivingParticlesDieOutWithoutEmitting) {
    ParticleSettings s = Burst(30, 0.5f);
    // One frame at 20 per second is worth a third of a particle, so the first count is still
    // exactly the 30 of the burst.
    s.rateOverTime = 20;
    ParticleSystem* ps = Make(s);
    StepFrames(1);
    ASSERT_EQ(ps->ParticleCount(), 30);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // Emission at 20 per second would add about 5 particles in this quarter second, so an
    // unchanged 30 shows that it has ceased.
    StepSeconds(0.25);
    EXPECT_EQ(ps->ParticleCount(), 30);  // moving on, no new ones
    // The burst is now more than 0.5 s old (1/60 + 0.25 + 0.3 = about 0.57 s), past its lifetime.
    StepSeconds(0.3);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();  // from stopped: the cycle starts again, burst included
    StepFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 30);
    // One frame is about 0.017 s; a clock that went on from before the stop would be far beyond
    // 0.02.
    EXPECT_LT(ps->Time(), 0.02f);
}

TEST_F(ParticleSystemTest, StopWithClearAndClearEmptyAtOnce) {
    ParticleSystem* ps = Make(Burst(30));
    StepFrames(1);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());  // Clear leaves emission alone

    // The burst at time 0 is already spent, so new particles must come from the rate: about one
    // per frame at 60 per second.
    ps->settings.rateOverTime = 60;
    StepFrames(3);
    EXPECT_GT(ps->ParticleCount(), 0);
    // The second argument clears as well; with emission stopped and no particles left, IsAlive
    // turns false in the same call rather than a lifetime later.
    ps->Stop(true, true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, WithChildrenReachesActiveDescendantsOnly) {
    // The systems form a tree: the root has an active child, which has a child of its own, and a
    // second child that is deactivated. Nothing plays on awake, so each state seen below comes
    // from an explicit call.
    ParticleSettings s = Burst(5);
    s.playOnAwake = false;
    ParticleSystem* root = Make(s);
    ParticleSystem* child = Make(s, &root->Owner());
    ParticleSystem* grandchild = Make(s, &child->Owner());
    ParticleSystem* inactive = Make(s, &root->Owner());
    inactive->Owner().SetActive(false);

    root->Play(false);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    // The root is already playing here, yet the call must still pass on to its descendants.
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    EXPECT_FALSE(inactive->IsPlaying());

    StepFrames(1);
    EXPECT_EQ(grandchild->ParticleCount(), 5);
    child->Clear(false);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 5);
    root->Clear();
    EXPECT_EQ(root->ParticleCount() + grandchild->ParticleCount(), 0);

    // Stopping the child alone leaves the grandchild playing, so the root's Stop below has to
    // reach it through a child that is already stopped.
    child->Stop(false);
    EXPECT_TRUE(grandchild->IsPlaying());
    root->Stop();
    EXPECT_FALSE(root->IsPlaying() || child->IsPlaying() || grandchild->IsPlaying());
}

TEST_F(ParticleSystemTest, ABurstAtTheStartIsThereAfterOneFrameAndMaxParticlesCaps) {
    ParticleSystem* ps = Make(Burst(30));
    StepFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 30);

    // The cap must hold against both sources: the burst of 30 is cut to 20, and a further 100 by
    // rate over the second add nothing, since no particle dies to make room.
    ParticleSettings capped = Burst(30);
    capped.maxParticles = 20;
    capped.rateOverTime = 100;
    ParticleSystem* small = Make(capped);
    StepSeconds(1);
    EXPECT_EQ(small->ParticleCount(), 20);
    EXPECT_EQ(small->Particles().size(), 20u);
}

TEST_F(ParticleSystemTest, BurstsRepeatEachCycleOnlyWhenLooping) {
    ParticleSettings s = Quiet();
    // With a cycle of 1 s and the burst at 0.5, the looping system fires at 0.5 s and 1.5 s.
    // Particles live 1.5 s, so the first five die at 2.0 s; the checks at 0.6, 1.6 and 2.1 s fall
    // clear of these moments.
    s.duration = 1;
    s.startLifetime = 1.5f;
    s.bursts = {{0.5f, 5}};
    ParticleSystem* looping = Make(s);
    s.looping = false;
    ParticleSystem* once = Make(s);

    StepSeconds(0.4);
    EXPECT_EQ(looping->ParticleCount(), 0);
    StepSeconds(0.2);  // 0.6 s
    EXPECT_EQ(looping->ParticleCount(), 5);
    EXPECT_EQ(once->ParticleCount(), 5);
    StepSeconds(1.0);  // 1.6 s: the second cycle's burst is out, the first still lives
    EXPECT_EQ(looping->ParticleCount(), 10);
    EXPECT_EQ(once->ParticleCount(), 5);
    EXPECT_TRUE(once->IsPlaying());  // emission is over, its particles still live
    StepSeconds(0.5);                // 2.1 s: the first burst has died
    EXPECT_EQ(once->ParticleCount(), 0);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_FALSE(once->IsAlive());
}

TEST_F(ParticleSystemTest, RateFollowsPlaybackSpeedAndTheChosenClock) {
    struct Case {
        const char* name;
        float speed;
        bool unscaled;
        float timeScale;
        int expected;  // particles after one real second at 10 per second
        float cycleTime;
    };
    const Case cases[] = {
        {"normal", 1, false, 1, 10, 1},
        {"double speed", 2, false, 1, 20, 2},
        {"stopped clock", 1, false, 0, 0, 0},
        {"unscaled while stopped", 1, true, 0, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an engine of its own, so a time scale or a clock left by one case cannot
        // affect the next.
        engine::Engine local;
        engine::Scene& sc = local.GetScene();
        ParticleSettings s = Quiet();
        s.rateOverTime = 10;
        s.useUnscaledTime = c.unscaled;
        // Declared outside the block because the batch has to end, letting the system awake with
        // its settings, before the first step.
        ParticleSystem* ps = nullptr;
        {
            engine::CreationBatch batch(sc);
            ps = sc.CreateObject("ps")->AddComponent<ParticleSystem>();
            ps->settings = s;
            ps->playbackSpeed = c.speed;
        }
        local.GetTime().SetTimeScale(c.timeScale);
        for (int i = 0; i < 60; ++i)
            local.Step(testsupport::kFrame);
        // The count may be off by one, as accumulated fractions of a particle can fall just short
        // of a whole one at the last frame.
        EXPECT_NEAR(ps->ParticleCount(), c.expected, 1);
        EXPECT_NEAR(ps->Time(), c.cycleTime, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* burst = Make(Burst(10, 0.5f));
    ParticleSettings s = Quiet();
    s.rateOverTime = 20;
    s.startLifetime = 0.5f;
    ParticleSystem* stream = Make(s);
    // The burst is checked on either side of its 0.5 s lifetime: alive at 0.45 s, gone at 0.55 s.
    StepSeconds(0.45);
    EXPECT_EQ(burst->ParticleCount(), 10);
    StepSeconds(0.1);
    EXPECT_EQ(burst->ParticleCount(), 0);

    StepSeconds(0.45);  // a steady state: 20/s × 0.5 s, the oldest dying as new ones come
    // Forty frames are about 0.67 s, longer than a lifetime, so the whole population is replaced
    // while the count is watched.
    for (int frame = 0; frame < 40; ++frame) {
        StepFrames(1);
        ASSERT_NEAR(stream->ParticleCount(), 10, 1) << "frame " << frame;
        float oldest = 0;
        for (const engine::Particle& p : stream->Particles())
            oldest = std::max(oldest, p.age);
        // Particles come 0.05 s apart, so the oldest is normally between 0.45 and 0.5 s old; the
        // lower bound shows they are not removed early, the upper that none outlives its time.
        ASSERT_GT(oldest, 0.4f);
        ASSERT_LT(oldest, 0.5f);
    }
}

TEST_F(ParticleSystemTest, GravityPullsWorldDownAndColourAndSizeFollowLifetime) {
    ParticleSettings s = Burst(3, 2);
    s.gravityModifier = 1;
    s.startSize = 2;
    s.endSizeMultiplier = 0;
    s.startColor = {1, 0.5f, 1, 1};
    s.endColor = {1, 1, 0, 0};
    ParticleSystem* ps = Make(s);
    ps->Owner().SetEulerAngles({0, 0, 90});  // local space, rolled: down is not local -Y
    StepSeconds(1);
    ASSERT_EQ(ps->ParticleCount(), 3);
    for (const engine::Particle& p : ps->Particles()) {
        // The expected values use the particle's own age, not the second stepped, because the
        // burst is emitted at the end of the first step and is younger than the system.
        const float t = p.age;
        const Vector3 v = ps->Owner().TransformDirection(p.velocity);
        EXPECT_NEAR(v.x, 0, 1e-4f);
        EXPECT_NEAR(v.y, -9.81f * t, 1e-3f);
        // Semi-implicit Euler runs ahead of the exact curve by about g·t·dt/2.
        EXPECT_NEAR(ps->Owner().TransformPoint(p.position).y, -0.5f * 9.81f * t * t, 0.15f);
        EXPECT_NEAR(p.size, 2 * (1 - t / 2), 1e-4f);
        // The end colour multiplies the start colour instead of replacing it: green stays at 0.5 ×
        // 1, where a blend from 0.5 to 1 would read about 0.75 at half the lifetime.
        EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
        EXPECT_NEAR(p.color.b, 1 - t / 2, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterLocalOnesDoNot) {
    ParticleSettings s = Burst(1);
    s.startSpeed = 1;
    s.simulationSpace = SimulationSpace::World;
    ParticleSystem* world = Make(s);
    s.simulationSpace = SimulationSpace::Local;
    ParticleSystem* local = Make(s);
    // Both emitters are placed before the first step, so the burst leaves from x = 5 along world
    // +X in either space.
    for (ParticleSystem* ps : {world, local}) {
        ps->Owner().SetPosition({5, 0, 0});
        ps->Owner().SetEulerAngles({0, 90, 0});  // local +Z is world +X
    }
    StepFrames(1);
    world->Owner().SetPosition({100, 0, 0});
    local->Owner().SetPosition({100, 0, 0});
    StepSeconds(1);
    const engine::Particle& w = world->Particles()[0];
    const engine::Particle& l = local->Particles()[0];
    // The world particle keeps its start at x = 5 after the emitter has jumped to 100; the local
    // one stores its offset along +Z and is carried along to 100 + age.
    EXPECT_NEAR(w.position.x, 5 + w.age, 1e-3f);
    EXPECT_NEAR(w.velocity.x, 1, 1e-5f);
    EXPECT_NEAR(l.position.z, l.age, 1e-3f);
    EXPECT_NEAR(local->Owner().TransformPoint(l.position).x, 100 + l.age, 1e-3f);
}

TEST_F(ParticleSystemTest, RateOverDistanceEmitsWhileTheEmitterMovesOnly) {
    ParticleSettings s = Quiet();
    s.rateOverDistance = 5;  // per unit
    ParticleSystem* ps = Make(s);
    StepFrames(10);
    EXPECT_EQ(ps->ParticleCount(), 0) << "standing still";
    for (int i = 0; i < 20; ++i) {  // 2 units in steps of 0.1
        // Each step of 0.1 at 5 per unit is worth half a particle, so fractions must be carried
        // over between frames to reach 10 after 2 units.
        ps->Owner().SetPosition({0, 0, 0.1f * float(i + 1)});
        StepFrames(1);
    }
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
    ps->Stop();
    // A jump of 48 units would be worth 240 particles if the distance covered while stopped were
    // counted.
    ps->Owner().SetPosition({0, 0, 50});
    StepFrames(1);
    ps->Play();  // counts from here: the jump while stopped emits nothing
    StepFrames(2);
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, ShapesEmitInsideTheirVolumeAroundLocalZ) {
    ParticleSettings s = Burst(300);
    // Set to the burst's size so that the cap cannot cut the sample.
    s.maxParticles = 300;
    s.startSpeed = 1;
    s.shapeRadius = 2;
    s.shapeAngle = 30;
    s.shapeBoxSize = {1, 2, 4};
    // The velocity has unit length, so its z is the cosine of its angle to the axis: at most 30
    // degrees means at least about 0.866, with a little slack for rounding.
    const float coneCos = std::cos(30 * 3.14159265f / 180) - 1e-4f;
    for (ParticleShape shape :
         {ParticleShape::Point, ParticleShape::Sphere, ParticleShape::Cone, ParticleShape::Box}) {
        SCOPED_TRACE(static_cast<int>(shape));
        s.shape = shape;
        ParticleSystem* ps = Make(s);
        StepFrames(1);  // emits the burst at the end of the step: nothing has moved yet
        ASSERT_EQ(ps->ParticleCount(), 300);
        Vector3 spread{0, 0, 0};
        for (const engine::Particle& p : ps->Particles()) {
            const Vector3 d = p.velocity;
            EXPECT_NEAR(glm::length(d), 1, 1e-4f);
            // Keeps the largest absolute coordinate per axis, for the check that the volume is
            // filled and not merely respected.
            spread = glm::max(spread, glm::abs(p.position));
            switch (shape) {
                case ParticleShape::Point:
                    EXPECT_EQ(p.position, Vector3(0, 0, 0));
                    EXPECT_NEAR(d.z, 1, 1e-5f);
                    break;
                case ParticleShape::Sphere:
                    EXPECT_LE(glm::length(p.position), 2 + 1e-4f);
                    // Particles leave the sphere radially: the direction from the centre to the
                    // particle equals its velocity.
                    EXPECT_NEAR(glm::dot(glm::normalize(p.position), d), 1, 1e-3f);
                    break;
                case ParticleShape::Cone:
                    // The cone emits from a disc of radius 2 in the plane z = 0; the angle affects
                    // directions, not starting points.
                    EXPECT_NEAR(p.position.z, 0, 1e-6f);
                    EXPECT_LE(glm::length(p.position), 2 + 1e-4f);
                    EXPECT_GE(d.z, coneCos);
                    break;
                case ParticleShape::Box:
                    // The box size is a full extent centred on the emitter, so {1, 2, 4} gives
                    // limits of 0.5, 1 and 2.
                    EXPECT_LE(std::abs(p.position.x), 0.5f);
                    EXPECT_LE(std::abs(p.position.y), 1.0f);
                    EXPECT_LE(std::abs(p.position.z), 2.0f);
                    EXPECT_NEAR(d.z, 1, 1e-5f);
                    break;
            }
        }
        if (shape == ParticleShape::Box) {  // spread over the whole box, not a corner of it
            EXPECT_GT(spread.x, 0.4f);
            EXPECT_GT(spread.z, 1.6f);
        }
        if (shape == ParticleShape::Sphere || shape == ParticleShape::Cone) {
            EXPECT_GT(std::max(spread.x, spread.y), 1.6f);
        }
    }
}

TEST_F(ParticleSystemTest, SimulateMatchesFixedFramesAndLeavesTheSystemPaused) {
    ParticleSettings s = Burst(5, 0.7f);
    s.rateOverTime = 12;
    s.startSpeed = 2;
    s.gravityModifier = 0.5f;
    s.shape = ParticleShape::Cone;
    // A cycle of 0.6 s makes one second cross the loop point, so the comparison covers a repeated
    // burst and, with lifetimes of 0.7 s, deaths as well.
    s.duration = 0.6f;
    ParticleSystem* simulated = Make(s);
    ParticleSystem* halves = Make(s);
    ParticleSystem* stepped = Make(s);
    simulated->Simulate(1.0f);
    halves->Simulate(0.5f);
    // The third argument turns off the restart, so this half continues from 0.5 s and must end
    // where the single call does.
    halves->Simulate(0.5f, true, false);
    EXPECT_FALSE(simulated->IsPlaying());
    EXPECT_TRUE(simulated->IsPaused());
    // Fifty steps of 0.02 s make the same second. The step length matters: under gravity the
    // integration error depends on it, and frames of 1/60 s would miss the position tolerance.
    for (int i = 0; i < 50; ++i)
        engine.Step(0.02);  // paused systems do not move; `stepped` plays

    // Without living particles the loops below would compare nothing and pass.
    ASSERT_GT(stepped->ParticleCount(), 0);
    for (ParticleSystem* ps : {simulated, halves}) {
        ASSERT_EQ(ps->ParticleCount(), stepped->ParticleCount());
        EXPECT_NEAR(ps->Time(), stepped->Time(), 1e-4f);
        for (int i = 0; i < ps->ParticleCount(); ++i) {
            EXPECT_NEAR(ps->Particles()[i].age, stepped->Particles()[i].age, 1e-4f);
            EXPECT_LT(glm::distance(ps->Particles()[i].position, stepped->Particles()[i].position),
                      1e-4f);
        }
    }

    simulated->Play();  // resumes where it was paused
    StepFrames(1);
    EXPECT_TRUE(simulated->IsPlaying());
    // One second into cycles of 0.6 s is 0.4 s into the second cycle; resuming adds one frame to
    // that.
    EXPECT_NEAR(simulated->Time(), 0.4f + 1 / 60.0f, 1e-4f);

    // Taken as one step, the second emits everything at its end, so even the burst at 0 is still
    // counted, although its 0.7 s lifetime is shorter than the step.
    halves->Simulate(1.0f, true, true, false);  // one step: 12 by rate, bursts at 0 and 0.6
    EXPECT_NEAR(halves->ParticleCount(), 12 + 5 + 5, 1);
    EXPECT_THROW(halves->Simulate(-1), std::invalid_argument);
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsAndAutoSeedsDiffer) {
    ParticleSettings s = Burst(20);
    s.startSpeed = 1;
    // A sphere draws random starting points; a point emitter would put every particle in the same
    // place whatever the seed.
    s.shape = ParticleShape::Sphere;
    ParticleSystem* a = Make(s);
    ParticleSystem* b = Make(s);
    s.autoRandomSeed = true;
    ParticleSystem* c = Make(s);
    ParticleSystem* d = Make(s);
    for (ParticleSystem* ps : {a, b, c, d})
        ps->Simulate(0.02f);
    // Positions are compared exactly: the same seed must give the same sequence, not merely a
    // similar one.
    EXPECT_EQ(a->Particles()[7].position, b->Particles()[7].position);
    EXPECT_NE(c->Particles()[7].position, d->Particles()[7].position);
    const Vector3 first = a->Particles()[7].position;
    a->Simulate(0.02f);  // restarting a fixed seed replays it
    EXPECT_EQ(a->Particles()[7].position, first);
}

}  // namespace
