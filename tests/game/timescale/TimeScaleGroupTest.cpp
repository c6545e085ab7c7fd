// A group's registrations, its kill callbacks, and the scale it gives what it holds.
#include "game/timescale/TimeScaleGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "tests/game/timescale/TimeScaleFixture.h"

namespace {

using engine::RigidBody;
using engine::Vector3;

// Checks what a TimeScaleGroup does with the tweens, sequences, particle systems, animators and
// rigid bodies registered with it. The fixture puts one group on the global clock "Root"; a test
// registers objects, changes the clock's scale and reads the result at once, since the change
// reaches the group's contents within the call. Tweens, sequences, particle systems and animators
// receive a speed, whereas a rigid body has its mass and velocities rewritten, so repeated
// applications add up. Other tests cover removal by kill or by hand, and the exceptions and
// warnings of registration.
class TimeScaleGroupTest : public testsupport::TimeScaleFixture {
protected:
    game::GlobalClock* root = nullptr;
    game::TimeScaleGroup* group = nullptr;
    // Somewhere for the tweens to write. They capture the fixture to reach it, and no test reads
    // it back.
    float value = 0;

    void SetUp() override {
        Load([&] {
            root = AddGlobal("Root");
            group = AddGroup("Root");
        });
        // 20 frames of 0.01 s are 0.2 s. A scale applied late by the start-up would alter a body's
        // mass and velocity a second time and upset the exact values expected below.
        Step(20);  // past the start-up computations
    }
    // At 10 s the tween is far from finished in the few frames a test steps, so it leaves the
    // group only when killed or unregistered.
    engine::Tween NewTween() {
        return engine.Tweens().Float(0, 1, 10, [this](float v) { value = v; });
    }
    /// A 2 kg ball without collisions' interference, moving and turning.
    RigidBody* Body(const std::string& name, float x) {
        engine::SceneObject* o = scene.CreateObject(name);
        o->SetPosition({x, 10, 0});
        o->AddComponent<engine::SphereCollider>();
        auto* body = o->AddComponent<RigidBody>();
        body->SetMass(2);
        body->SetVelocity({1, 2, 3});
        body->SetAngularVelocity({0, 1, 0});
        return body;
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TimeScaleGroupTest, ApplyTimeScaleGivesEachKindTheClocksScale) {
    engine::Tween tween = NewTween();
    engine::Sequence sequence = engine.Tweens().CreateSequence().Append(NewTween());
    engine::SceneObject* effect = scene.CreateObject("Effect");
    auto* system = effect->AddComponent<engine::ParticleSystem>();
    auto* child = effect->CreateChild("Child")->AddComponent<engine::ParticleSystem>();
    engine::SceneObject* off = effect->CreateChild("Off");
    auto* inactive = off->AddComponent<engine::ParticleSystem>();
    // Switched off before the effect is registered: registering a particle system takes in its
    // active children, and this one must keep its speed of 1.
    off->SetActive(false);
    auto* animator = scene.CreateObject("Animated")->AddComponent<engine::Animator>();
    group->Register(tween);
    // The 2 is the sequence's own speed, which the clock's scale multiplies: 2 × 0.25 = 0.5 below.
    group->Register(sequence, 2);
    group->Register(system);
    group->Register(animator);

    root->ChangeTimeScale(0.25f, false, 0);
    EXPECT_FLOAT_EQ(tween.TimeScale(), 0.25f);
    EXPECT_FLOAT_EQ(sequence.TimeScale(), 0.5f);  // originTimeScale × s
    EXPECT_FLOAT_EQ(system->playbackSpeed, 0.25f);
    EXPECT_FLOAT_EQ(child->playbackSpeed, 0.25f);
    EXPECT_FLOAT_EQ(inactive->playbackSpeed, 1);
    EXPECT_FLOAT_EQ(animator->speed, 0.25f);
}

// The rigid-body arithmetic on the body's current values each time, with the world's gravity
// (0, -9.81, 0) and the fixed step 0.02 s: mass ÷ s, velocities × s, then
// velocity += 0.02 × s × gravity ÷ mass.
TEST_F(TimeScaleGroupTest, RigidBodiesTakeTheScaleOnTheirCurrentValues) {
    RigidBody* body = Body("Body", 0);
    // Registering leaves the body's values alone. The velocity expected below contains a single
    // gravity term, from the scale change.
    group->Register(body);
    root->ChangeTimeScale(0.5f, false, 0);
    EXPECT_FLOAT_EQ(body->Mass(), 4);
    // The mass is divided first, so the gravity term uses 4 and not 2: y = 2 × 0.5 - 0.02 × 0.5 ×
    // 9.81 / 4 = 0.975475.
    ExpectNear(body->Velocity(), {0.5f, 1 - 0.02f * 0.5f * 9.81f / 4, 1.5f});
    ExpectNear(body->AngularVelocity(), {0, 0.5f, 0});

    root->UpdateTimeScale();  // the same scale again: applied on top
    EXPECT_FLOAT_EQ(body->Mass(), 8);
    // Starts from the values left by the first application: y = 0.975475 × 0.5 - 0.02 × 0.5 × 9.81
    // / 8 = 0.475475.
    ExpectNear(body->Velocity(),
               {0.25f, (1 - 0.02f * 0.5f * 9.81f / 4) * 0.5f - 0.02f * 0.5f * 9.81f / 8, 0.75f});
    ExpectNear(body->AngularVelocity(), {0, 0.25f, 0});
}

// A scale of 0 would divide the mass by zero: the body is held still instead, and given its state
// back when time flows again, as if the 0 had never been applied.
TEST_F(TimeScaleGroupTest, ZeroScaleFreezesBodiesAndTheScaleComingBackRestoresThem) {
    RigidBody* body = Body("Body", 0);
    // The twin is the reference for a body that was never frozen. It stays unregistered while the
    // clock goes to 0 and starts 5 units along x, which keeps the two apart.
    RigidBody* twin = Body("Twin", 5);  // never sees the 0
    group->Register(body);
    const Vector3 at = body->Owner().Position();

    root->ChangeTimeScale(0, false, 0);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FLOAT_EQ(body->Mass(), 2);
    // 0.3 s of frames, in which a free body with this velocity would move about 0.3 along x, so an
    // unchanged position shows that the body is really held.
    Step(30);
    const Vector3 held = body->Owner().Position();
    EXPECT_TRUE(std::isfinite(held.x) && std::isfinite(held.y) && std::isfinite(held.z));
    ExpectNear(held, at);

    group->Register(twin);
    // The twin has been falling freely for those 30 frames, so its velocities are set back to the
    // ones the frozen body had at the start.
    twin->SetVelocity({1, 2, 3});
    twin->SetAngularVelocity({0, 1, 0});
    // Lines the body up with the twin's current height and depth, 5 units to its left, so that
    // their later paths can be compared by that fixed offset.
    body->Owner().SetPosition(twin->Owner().Position() - Vector3(5, 0, 0));
    root->ChangeTimeScale(1, false, 0);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FLOAT_EQ(body->Mass(), 2);
    ExpectNear(body->Velocity(), twin->Velocity());
    // The scale of 1 is still applied once to the restored velocity, gravity term included: y = 2
    // - 0.02 × 9.81 / 2 = 1.9019. The twin gets the same.
    ExpectNear(body->Velocity(), {1, 2 - 0.02f * 9.81f / 2, 3});
    ExpectNear(body->AngularVelocity(), {0, 1, 0});
    Step(30);
    const Vector3 moved = body->Owner().Position();
    EXPECT_TRUE(std::isfinite(moved.x) && std::isfinite(moved.y) && std::isfinite(moved.z));
    // Compared after another 0.3 s of motion with a wider tolerance, because rounding differences
    // grow from step to step.
    ExpectNear(moved, twin->Owner().Position() - Vector3(5, 0, 0), 1e-3f);
}

TEST_F(TimeScaleGroupTest, KilledTweensAndSequencesUnregisterThemselves) {
    engine::Tween kept = NewTween(), killed = NewTween();
    engine::Sequence sequence = engine.Tweens().CreateSequence().Append(NewTween());
    group->Register(kept);
    group->Register(killed);
    group->Register(sequence);
    ASSERT_EQ(group->ContainerTweens().size(), 2u);
    killed.Kill();
    sequence.Kill();
    // A frame passes between the kills and the reading of the containers, so the test does not
    // require the entries to vanish inside Kill itself.
    Step();
    // ASSERT stops the test here if the count is wrong, before the next line indexes the
    // container.
    ASSERT_EQ(group->ContainerTweens().size(), 1u);
    EXPECT_EQ(group->ContainerTweens()[0].tween, kept);
    EXPECT_TRUE(group->ContainerSequences().empty());
    group->UnRegister(killed);  // already gone
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[TimeScale] Tween does not exist !! : "), 1);
    // The total equals the single warning above, so the two kills unregistered their entries
    // without logging anything.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

    group->UnRegister(kept);  // by hand: a later kill finds nothing to unregister, and says nothing
    EXPECT_TRUE(group->ContainerTweens().empty());
    kept.Kill();
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(TimeScaleGroupTest, RegistrationFaultsAndWarnings) {
    struct Throws {
        std::function<void()> call;
        const char* name;
    };
    // The casts give each null pointer a type, without which the overload of Register would be
    // ambiguous. Every kind must throw and name the missing argument.
    const Throws missing[] = {
        {[&] { group->Register(engine::Tween{}); }, "Tween"},
        {[&] { group->Register(engine::Sequence{}); }, "Sequence"},
        {[&] { group->Register(static_cast<engine::ParticleSystem*>(nullptr)); },
         "Particle System"},
        {[&] { group->Register(static_cast<engine::Animator*>(nullptr)); }, "Animator"},
        {[&] { group->Register(static_cast<RigidBody*>(nullptr)); }, "Rigidbody"},
    };
    for (const Throws& t : missing) {
        try {
            t.call();
            // Reached only when the call returned normally. It records the failure and lets the
            // loop go on to the remaining kinds.
            ADD_FAILURE() << t.name << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), t.name);
        }
    }

    engine::Tween tween = NewTween();
    engine::Sequence sequence = engine.Tweens().CreateSequence().Append(NewTween());
    auto* system = scene.CreateObject("Effect")->AddComponent<engine::ParticleSystem>();
    auto* animator = scene.CreateObject("Animated")->AddComponent<engine::Animator>();
    RigidBody* body = Body("Body", 0);
    struct Warns {
        std::function<void()> call;
        std::string message;
    };
    // These objects are alive but were never registered: removing them is a warning, not an
    // exception.
    const Warns absent[] = {
        {[&] { group->UnRegister(tween); }, "[TimeScale] Tween does not exist !! : "},
        {[&] { group->UnRegister(sequence); }, "[TimeScale] sequence does not exist !! : "},
        {[&] { group->UnRegister(system); }, "[TimeScale] ParticlSystem does not exist !! : "},
        {[&] { group->UnRegister(animator); }, "[TimeScale] Animator does not exist !! : "},
        {[&] { group->UnRegister(body); }, "[TimeScale] Rigidbody does not exist !! : "},
    };
    for (const Warns& w : absent) {
        // Cleared for each case, so that the count of 1 belongs to this call alone.
        log.Clear();
        w.call();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, w.message), 1) << w.message;
    }
    const std::function<void()> twice[] = {
        [&] { group->Register(tween); },  [&] { group->Register(sequence); },
        [&] { group->Register(system); }, [&] { group->Register(animator); },
        [&] { group->Register(body); },
    };
    // The first round registers everything. The log is then cleared, so the warnings counted below
    // come from the second, duplicate round.
    for (const auto& call : twice)
        call();
    log.Clear();
    for (const auto& call : twice)
        call();
    // The id is read from the group's own entry, because the duplicate warnings for tweens and
    // sequences end with it.
    const std::string id = group->ContainerTweens().at(0).id;
    EXPECT_EQ(log.Count("[TimeScale] Tween Already exist !! : " + id), 1);
    EXPECT_EQ(log.Count("[TimeScale] sequence Already exist !! : " +
                        group->ContainerSequences().at(0).id),
              1);
    EXPECT_EQ(log.Count("[TimeScale] Animator Already exist !! : "), 1);
    EXPECT_EQ(log.Count("[TimeScale] Rigidbody Already exist !! : "), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);  // the particle system: silently
    // A duplicate must not be stored either: a second entry for a body would apply each scale to
    // it twice.
    EXPECT_EQ(group->ContainerParticleSystems().size(), 1u);
    EXPECT_EQ(group->ContainerAnimators().size(), 1u);
    EXPECT_EQ(group->ContainerRigidbodys().size(), 1u);
}

}  // namespace
