// The world around the road as a player sees it in the whole game rendered offscreen: ground (not
// sky) below the road, and a force zone's streaks. Each is found by drawing the same frame again
// without it. With BLOBROAD_IMAGE_DIR set the frames are kept there as world-ground.png and
// world-wind.png.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Renderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "tests/support/RenderedPlayFixture.h"

namespace {

using Pixels = std::vector<uint8_t>;

class WorldRenderTest : public testsupport::RenderedPlayFixture {
protected:
    void StartWindyPlay() {
        game::GameSceneOptions options;
        options.levelsDir = std::string(BLOBROAD_SOURCE_DIR) + "/tests/support/levels/windy";
        options.localizationPath = std::string(BLOBROAD_SOURCE_DIR) + "/content/localization.json";
        StartPlay(options);
        StepSeconds(1);
    }
    engine::SceneObject& Background() { return *Root().Manager().Level().Current()->Background(); }
    /// The frame as drawn, and kept as `image` when asked.
    Pixels Frame(const char* image) {
        engine::Renderer& renderer = *app->GetRenderer();
        renderer.Render();
        if (const char* dir = std::getenv("BLOBROAD_IMAGE_DIR")) {
            std::string error;
            EXPECT_TRUE(renderer.SavePng(std::string(dir) + "/" + image, &error)) << error;
        }
        return renderer.ReadPixels();
    }
    /// Of the pixels in the lower half where `a` and `b` look alike, the share where `c` and `b`
    /// look alike too; and how many there were.
    std::pair<double, size_t> AlsoAlike(const Pixels& a, const Pixels& b, const Pixels& c) {
        const size_t first = a.size() / 2 / 4 * 4;
        size_t alike = 0, also = 0;
        for (size_t i = first; i + 3 < a.size(); i += 4) {
            auto near = [&](const Pixels& x) {
                return std::abs(x[i] - b[i]) <= 6 && std::abs(x[i + 1] - b[i + 1]) <= 6 &&
                       std::abs(x[i + 2] - b[i + 2]) <= 6;
            };
            if (!near(a)) continue;
            ++alike;
            also += near(c);
        }
        return {alike ? double(also) / double(alike) : 0, alike};
    }
    static int Changed(const Pixels& a, const Pixels& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            int most = 0;
            for (int k = 0; k < 3; ++k)
                most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
            n += most > 24;
        }
        return n;
    }
};

TEST_F(WorldRenderTest, BelowTheRoadIsGroundNotSky) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    StartWindyPlay();
    Root().Manager().Player().SoftBody()->Owner().SetActive(false);  // only the level in view
    const Pixels with = Frame("world-ground.png");
    Background().Find("World")->SetActive(false);
    const Pixels withoutWorld = Frame("world-ground-off.png");
    Background().Find("ContainerRoad")->SetActive(false);
    const Pixels skyOnly = Frame("world-sky.png");
    // Where the lower half shows the sky past the road without the world, it shows ground with it.
    const auto [skyWithWorld, open] = AlsoAlike(withoutWorld, skyOnly, with);
    EXPECT_GT(open, with.size() / 4 / 2 / 10) << "the road leaves some of the view open";
    EXPECT_LT(skyWithWorld, 0.03) << "share of those pixels still sky with the world";
}

TEST_F(WorldRenderTest, AForceZoneShowsItsStreaks) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    StartWindyPlay();
    const Pixels with = Frame("world-wind.png");
    Background().Find("ExternalForce/ForceZone0/Flow")->SetActive(false);
    const Pixels without = Frame("world-wind-off.png");
    EXPECT_GT(Changed(with, without), 800) << "pixels the zone's streaks change";
}

}  // namespace
