// The effects as a player sees them in the whole game rendered offscreen: the trail on the road
// behind the rolling body, and the score's star popping up from a picked coin. Each is found as
// the pixels that change when only that effect is taken away from the same frame. With
// BLOBROAD_IMAGE_DIR set the frames are kept there as effects-trail.png and item-pop.png.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/Player.h"
#include "game/props/ItemTemplates.h"
#include "game/scene/GameScene.h"
#include "game/ui/CameraManager.h"
#include "game/ui/ParticleManager.h"
#include "tests/support/RenderedPlayFixture.h"
#include "tests/support/TestScene.h"

namespace {

// The pixels that differ between two frames: how many, their mean row (row 0 at the top) and
// how many of them are warmer (more red than blue, by more) in the first: gold or white drawn
// over the sky, the water or the road.
struct Change {
    int count = 0;
    double row = 0;
    int warm = 0;
};

class SceneEffectsRenderTest : public testsupport::RenderedPlayFixture {
protected:
    engine::Vector3 BodyCentre() {
        return Root().Manager().Player().SoftBody()->WorldBounds().Center();
    }
    /// The last frame, and what changes when `takeAway` runs and the same frame is drawn again.
    template <class F>
    Change Without(F takeAway, const char* image) {
        engine::Renderer& renderer = *app->GetRenderer();
        const std::vector<uint8_t> with = renderer.ReadPixels();
        if (const char* dir = std::getenv("BLOBROAD_IMAGE_DIR")) {
            std::string error;
            EXPECT_TRUE(renderer.SavePng(std::string(dir) + "/" + image, &error)) << error;
        }
        takeAway();
        renderer.Render();
        const std::vector<uint8_t> without = renderer.ReadPixels();
        const size_t width = size_t(renderer.Width());
        Change c;
        for (size_t i = 0; i + 3 < with.size(); i += 4) {
            int most = 0;
            for (int k = 0; k < 3; ++k)
                most = std::max(most, std::abs(int(with[i + k]) - int(without[i + k])));
            if (most <= 24) continue;
            ++c.count;
            c.row += double(i / 4 / width);
            const int warmth = int(with[i]) - int(with[i + 2]);
            const int before = int(without[i]) - int(without[i + 2]);
            if (with[i] > 150 && warmth > before + 24) ++c.warm;
        }
        if (c.count > 0) c.row /= c.count;
        return c;
    }
    double ScreenRow(const engine::Vector3& p) {
        const engine::Vector3 v = Root().Manager().Camera().MainCamera()->WorldToViewportPoint(p);
        return (1.0 - v.y) * app->GetRenderer()->Height();
    }
};

TEST_F(SceneEffectsRenderTest, TheTrailShowsOnTheRoadBehindTheRollingBody) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    StartPlay(testsupport::ShippedScene());
    StepSeconds(3);
    const double bodyRow = ScreenRow(BodyCentre());
    const Change trail =
        Without([&] { Root().Manager().Particle().RemoveTrail(); }, "effects-trail.png");
    EXPECT_GT(trail.count, 400) << "the trail's pixels";
    EXPECT_GT(trail.row, bodyRow) << "below the body on screen: behind it, towards the camera";
}

TEST_F(SceneEffectsRenderTest, APickedCoinPopsAGoldStarAboveIt) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    StartPlay(testsupport::ShippedScene());
    StepSeconds(1);
    const engine::Vector3 at = BodyCentre();
    engine::SceneObject* coin = Scene().Instantiate(game::ItemTemplates::CoinTemplate(), nullptr,
                                                    {at.x, at.y - 0.3f, at.z + 1.5f}, {1, 0, 0, 0});
    engine::Ref<engine::SceneObject> coinRef = coin;
    for (int i = 0; i < 180 && coinRef && coinRef->ActiveSelf(); ++i)
        StepFrames(1);
    ASSERT_TRUE(!coinRef || !coinRef->ActiveSelf()) << "the body picks the coin";
    StepFrames(4);
    engine::SceneObject* container = Root().Manager().Particle().Container();
    const Change star = Without(
        [&] {
            for (int i = 0; i < container->ChildCount(); ++i)
                if (container->Child(i)->Name() == "EffectGetScore")
                    container->Child(i)->SetActive(false);
        },
        "item-pop.png");
    EXPECT_GT(star.count, 300) << "the score's stars";
    EXPECT_GT(star.warm, star.count / 2) << "mostly gold and white";
    EXPECT_LT(star.row, ScreenRow(at)) << "above the body";
}

}  // namespace
