// The camera's framings as a player sees them: the whole game scene rendered offscreen at home,
// in play, at the goal and at a drop. Each framing shows the level (the cover has faded) and
// differs from the others. With BLOBROAD_IMAGE_DIR set the frames are also kept there as PNGs.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/flow/EventManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/CameraManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

class CameraFramingRenderTest : public testsupport::GameFixture {
protected:
    std::map<std::string, std::vector<uint8_t>> frames;

    void SetUp() override {
        std::filesystem::remove_all(dataDir);
        NewRun(Offscreen());
    }

    game::BaseApplication& Root() { return *Scene().FindObjectOfType<game::BaseApplication>(true); }

    void Tap() {
        app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.5f});
        StepFrames(1);
        app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0, 0});
        StepFrames(1);
    }

    void Capture(const std::string& name) {
        frames[name] = app->GetRenderer()->ReadPixels();
        if (const char* dir = std::getenv("BLOBROAD_IMAGE_DIR")) {
            std::string error;
            EXPECT_TRUE(app->GetRenderer()->SavePng(std::string(dir) + "/" + name + ".png", &error))
                << error;
        }
    }

    /// Mean brightness, 0..255.
    static double Brightness(const std::vector<uint8_t>& rgba) {
        double sum = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
        return sum / double(rgba.size() / 4);
    }
    /// Share of pixels whose colour differs noticeably.
    static double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t differing = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 4)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                    std::abs(a[i + 2] - b[i + 2]) >
                24)
                ++differing;
        return double(differing) / double(a.size() / 4);
    }
};

TEST_F(CameraFramingRenderTest, EachFramingShowsTheLevelAndDiffersFromTheOthers) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    Load([](engine::Application& a) { game::BuildGameScene(a, testsupport::ShippedScene()); });
    StepFrames(1);
    const double black = Brightness(app->GetRenderer()->ReadPixels());
    EXPECT_LT(black, 1.0) << "the game starts behind an opaque black cover";

    StepSeconds(3.5);  // Title, Home, home framing and the fade-out
    Capture("home");
    Tap();
    StepSeconds(2.5);
    Capture("play");
    Root().Manager().Event().OnGameModeEndSuccess();
    StepSeconds(2.5);
    Capture("goal");
    Root().Manager().Event().OnGameModeHome();
    StepSeconds(1.5);
    Tap();
    StepSeconds(2.5);
    Root().Manager().Camera().ChangeToDropMode();
    StepSeconds(2.5);
    Capture("drop");

    for (const auto& [name, pixels] : frames)
        EXPECT_GT(Brightness(pixels), 80) << name;
    const char* names[] = {"home", "play", "goal", "drop"};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_GT(Difference(frames[names[i]], frames[names[j]]), 0.02)
                << names[i] << " vs " << names[j];
}

}  // namespace
