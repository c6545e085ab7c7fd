// The pooled effects as a player sees them: rendered offscreen in front of a plain background,
// each one shows while it plays and is gone once it went back to the pool. With BLOBROAD_IMAGE_DIR
// set each playing effect is kept there as effect-NAME.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/ObjectPool.h"
#include "game/props/DestroyAuto.h"
#include "game/ui/ParticleEffects.h"
#include "game/ui/ParticleManager.h"
#include "tests/support/GameFixture.h"

namespace {

// Read back as bytes this is about (25, 51, 76), the values EffectPixels compares with.
constexpr engine::Color kBackground{0.1f, 0.2f, 0.3f, 1};

class ParticleEffectsRenderTest : public testsupport::GameFixture {
protected:
    game::ParticleManager* particles = nullptr;

    // Does not call the base SetUp: it clears the data directory and starts an offscreen run
    // itself.
    void SetUp() override {
        std::filesystem::remove_all(dataDir);
        NewRun(Offscreen());
        // Must come before the scene is built. The skip leaves SetUp at once and the test body
        // does not run.
        if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
        Load([&](engine::Application& a) {
            engine::SceneObject* object = Scene().CreateObject("App");
            auto* root = object->AddComponent<game::BaseApplication>();
            auto* manager = object->AddComponent<game::Manager>();
            root->SetPlatform(&a);
            // The root only links the manager registry here, so its other two registries stay null
            // and the component is disabled.
            root->SetRegistries(nullptr, nullptr, manager);
            root->SetEnabled(false);
            auto* pool = Scene().CreateObject("ObjectPool")->AddComponent<game::ObjectPool>();
            // The templates are set before the first frame is stepped, so the pool has them when
            // the scene starts.
            pool->staticObjectPoolTemplates = game::ParticleEffectTemplates();
            particles = object->AddComponent<game::ParticleManager>();
            particles->SetContainer(Scene().CreateObject("ContainerEffect"));
            manager->Set({.objectPool = pool, .particle = particles});
            engine::SceneObject* eye = Scene().CreateObject("Camera");
            eye->SetPosition({0, 0, -10});  // looking along +Z at the origin
            auto* camera = eye->AddComponent<engine::Camera>();
            // With an orthographic view the distance of 10 does not change how large an effect
            // appears.
            camera->SetOrthographic(true, 3);
            camera->SetBackgroundColor(kBackground);
        });
        StepFrames(1);
    }

    /// Pixels of the last frame that are clearly not the background.
    int EffectPixels() {
        // Four bytes per pixel, of which alpha is ignored. A pixel counts when one colour channel
        // is more than 40 away from the background, so slight rounding or very faint particles do
        // not count.
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        const int bg[3] = {int(kBackground.r * 255), int(kBackground.g * 255),
                           int(kBackground.b * 255)};
        int count = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(rgba[i + c]) - bg[c]) > 40) {
                    ++count;
                    // Leaves the channel loop so that a pixel differing in several channels is
                    // counted once.
                    break;
                }
        return count;
    }
};

TEST_F(ParticleEffectsRenderTest, EachEffectShowsWhilePlayingAndIsGoneOnceReturned) {
    for (const char* name : {"EffectGetScore", "EffectSparkle", "MatchOff"}) {
        SCOPED_TRACE(name);
        // Draws a frame with no effect. The zero below proves that later pixels come from this
        // effect and not from the one before.
        StepFrames(1);
        ASSERT_EQ(EffectPixels(), 0) << "a plain frame before the effect";
        engine::ParticleSystem* effect = particles->GenerateEffect(name);
        ASSERT_NE(effect, nullptr);
        // Moves the effect to the point the camera looks at, wherever its container put it.
        effect->Owner().SetPosition({0, 0, 0});
        effect->Play();
        auto* destroyAuto = effect->Owner().GetComponent<game::DestroyAuto>();
        // Starts the countdown that returns the effect to the pool; playing it does not do so
        // here.
        destroyAuto->Trigger();
        StepFrames(6);
        EXPECT_GT(EffectPixels(), 200);
        if (const char* dir = std::getenv("BLOBROAD_IMAGE_DIR")) {
            std::string error;
            EXPECT_TRUE(
                app->GetRenderer()->SavePng(std::string(dir) + "/effect-" + name + ".png", &error))
                << error;
        }
        // The six frames already stepped come on top of this, so the return time has surely
        // passed.
        StepSeconds(destroyAuto->time + 0.1);
        EXPECT_FALSE(effect->Owner().ActiveSelf());
        EXPECT_EQ(EffectPixels(), 0);
    }
}

}  // namespace
