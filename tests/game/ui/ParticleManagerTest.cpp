/*
 * Checks how the particle manager hands out pooled effects and removes the trail. GenerateEffect
 * takes a named copy from the object pool and puts it under the container or a given parent. The
 * caller then plays it and triggers its DestroyAuto, which sends it back to the pool after its
 * time. SetUp wires the manager, pool and container through the registry and steps one frame
 * before a test asks for an effect.
 */
#include "game/ui/ParticleManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"
#include "game/props/DestroyAuto.h"
#include "game/ui/ParticleEffects.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::ParticleSystem;
using engine::SceneObject;

const char* const kEffects[] = {"EffectGetScore", "EffectSparkle", "MatchOff"};

// An application root with the manager registry, the object pool filled with the game's effect
// templates, and the particle manager with its container and a trail of its own.
class ParticleManagerTest : public testsupport::GameFixture {
protected:
    game::ObjectPool* pool = nullptr;
    game::ParticleManager* particles = nullptr;
    SceneObject* container = nullptr;
    ParticleSystem* trail = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Load([&](engine::Application& a) {
            SceneObject* object = Scene().CreateObject("App");
            auto* root = object->AddComponent<game::BaseApplication>();
            auto* manager = object->AddComponent<game::Manager>();
            root->SetPlatform(&a);
            // Only the manager registry is needed, so the other two stay null and the root
            // component is disabled.
            root->SetRegistries(nullptr, nullptr, manager);
            root->SetEnabled(false);
            SceneObject* poolObject = Scene().CreateObject("ObjectPool");
            pool = poolObject->AddComponent<game::ObjectPool>();
            pool->staticObjectPoolTemplates = game::ParticleEffectTemplates();
            particles = object->AddComponent<game::ParticleManager>();
            container = Scene().CreateObject("ContainerEffect");
            particles->SetContainer(container);
            trail = Scene().CreateObject("Trail")->AddComponent<ParticleSystem>();
            particles->SetSceneEffects({.trail = trail});
            // Links the two through the registry, which is how the particle manager can reach the
            // pool.
            manager->Set({.objectPool = pool, .particle = particles});
        });
        StepFrames(1);
    }
};

TEST_F(ParticleManagerTest, EachEffectComesFromThePoolUnderTheContainerAndGoesBackAfterItsTime) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        ParticleSystem* effect = particles->GenerateEffect(name);
        ASSERT_NE(effect, nullptr);
        SceneObject& object = effect->Owner();
        EXPECT_EQ(object.Name(), name);
        EXPECT_EQ(object.Parent(), container);
        EXPECT_TRUE(object.ActiveInHierarchy());
        EXPECT_FALSE(effect->IsPlaying());  // the caller plays it

        effect->Play();
        auto* destroyAuto = object.GetComponent<game::DestroyAuto>();
        ASSERT_NE(destroyAuto, nullptr);
        destroyAuto->Trigger();
        StepFrames(2);
        EXPECT_GT(effect->ParticleCount(), 0);  // something to see

        // With the two frames above, this stops shortly before the return time. The object must
        // still be active while its particles are already gone, so nothing visible vanishes
        // abruptly.
        StepSeconds(destroyAuto->time - 0.1);
        EXPECT_TRUE(object.ActiveInHierarchy());
        EXPECT_EQ(effect->ParticleCount(), 0);  // faded before it goes back
        // Goes 0.05 s past the time, plus the two frames, so the return has happened.
        StepSeconds(0.15);
        EXPECT_FALSE(object.ActiveSelf());
        // A returned effect is inactive and hangs under the pool's own object again, no longer
        // under the container.
        EXPECT_EQ(object.Parent(), &pool->Owner());
    }
}

TEST_F(ParticleManagerTest, AnEmptyPoolMakesANewCopyAndAParentCanBeGiven) {
    SceneObject* parent = Scene().CreateObject("Item");
    // Asks for one more than the default buffer and returns none, so the last request finds the
    // pool empty and must still get a copy with the plain effect name.
    for (int i = 0; i < pool->defaultBufferAmount + 1; ++i) {
        ParticleSystem* effect = particles->GenerateEffect("EffectSparkle", parent);
        ASSERT_NE(effect, nullptr) << "request " << i;
        EXPECT_EQ(effect->Owner().Parent(), parent);
        EXPECT_EQ(effect->Owner().Name(), "EffectSparkle");
    }
    EXPECT_EQ(parent->ChildCount(), pool->defaultBufferAmount + 1);
}

TEST_F(ParticleManagerTest, AnUnknownEffectIsLoggedAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_EQ(particles->GenerateEffect("EffectNone"), nullptr);
    // Exactly one error names the missing effect, and the container gains no child.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "EffectNone"), 1);
    EXPECT_EQ(container->ChildCount(), 0);
}

TEST_F(ParticleManagerTest, RemoveTrailStopsAndClearsOnlyAPlayingTrail) {
    ASSERT_TRUE(trail->IsPlaying());  // plays on awake
    StepSeconds(0.5);
    ASSERT_GT(trail->ParticleCount(), 0);
    // Removing a playing trail must also clear the particles in flight; stopping alone would leave
    // them, as the second half shows.
    particles->RemoveTrail();
    EXPECT_FALSE(trail->IsPlaying());
    EXPECT_EQ(trail->ParticleCount(), 0);

    // Second half: on a trail that is already stopped RemoveTrail does nothing, so the count stays
    // the same and the particles can fade out by themselves.
    trail->Play();
    StepSeconds(0.5);
    trail->Stop();  // stopped, its particles still flying
    const int flying = trail->ParticleCount();
    ASSERT_GT(flying, 0);
    particles->RemoveTrail();
    EXPECT_EQ(trail->ParticleCount(), flying);
}

}  // namespace
