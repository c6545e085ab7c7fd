// The game in windows of any shape: the play area stays portrait (at most 3:4) and centred, the
// screens lay out inside it without overlaps, and the sides show the level's sky.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/flow/GameMode.h"
#include "game/scene/GameScene.h"
#include "game/ui/SkyPalette.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

class LandscapeLayoutTest : public testsupport::GameFixture {
protected:
    std::vector<std::string> logs;

    /// A new run in a width x height window, rendered offscreen when `render`, up to the success
    /// screen with its score counted.
    void PlayToSuccess(int width, int height, bool render) {
        engine::ApplicationOptions options;
        options.width = width;
        options.height = height;
        options.offscreenRendering = render;
        NewRun(options);
        logs.clear();
        Engine().GetTrace().SetSink([this](std::string_view line) {
            const auto j = nlohmann::json::parse(line);
            if (j["ev"] == "log") logs.push_back(j["msg"]);
        });
        Load([](engine::Application& a) { game::BuildGameScene(a, testsupport::ShippedScene()); });
        StepSeconds(2.5);
        app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.5f});
        StepFrames(1);
        app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0, 0});
        StepSeconds(2);
        game::BaseApplication& root = *Scene().FindObjectOfType<game::BaseApplication>(true);
        ASSERT_EQ(root.Model().Game().CurrentGameMode(), game::GameMode::Play);
        root.Manager().Event().OnGameModeEndSuccess();
        StepSeconds(1.6);  // faded in after 0.5 s, counted up over 1 s
    }

    /// The on-screen rectangle of `path` (a screen's name, then the element's), pixels.
    engine::UiRect RectOf(const char* screen, const char* element) {
        engine::SceneObject* s = Scene().FindDeep(screen);
        engine::SceneObject* o = s ? s->FindDeep(element) : nullptr;
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << screen << "/" << element;
        return rect ? rect->ScreenRect() : engine::UiRect{};
    }
    static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }
};

// The level label, the title ribbon, the score's caption and the score are apart and inside the
// play area, whatever the window; the trace says where the play area is.
TEST_F(LandscapeLayoutTest, TheSuccessScreenDoesNotOverlapInAnyWindow) {
    struct Case {
        int width, height;
        const char* playArea;
        int areaWidth, areaHeight;
    };
    const Case cases[] = {
        {960, 540, "Play area 405x540 at 277,0 in a 960x540 window", 405, 540},
        {2048, 1536, "Play area 1152x1536 at 448,0 in a 2048x1536 window", 1152, 1536},
        {540, 960, "Play area 540x960 at 0,0 in a 540x960 window", 540, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        PlayToSuccess(c.width, c.height, false);
        EXPECT_EQ(std::count(logs.begin(), logs.end(), c.playArea), 1);
        const struct {
            const char* name;
            engine::UiRect rect;
        } parts[] = {
            {"level label", RectOf("LevelProgressScreen", "Level")},
            {"title", RectOf("SuccessScreen", "Ribbon")},
            {"score caption", RectOf("SuccessScreen", "ScoreCaption")},
            {"score", RectOf("SuccessScreen", "Score")},
        };
        for (const auto& p : parts) {
            EXPECT_GE(p.rect.x, 0) << p.name;
            EXPECT_GE(p.rect.y, 0) << p.name;
            EXPECT_LE(p.rect.x + p.rect.width, c.areaWidth) << p.name;
            EXPECT_LE(p.rect.y + p.rect.height, c.areaHeight) << p.name;
            for (const auto& q : parts) {
                if (&p >= &q) continue;
                EXPECT_FALSE(Overlap(p.rect, q.rect)) << p.name << " and " << q.name;
            }
        }
    }
}

// Rendered at 960 x 540, the frame keeps the whole window: the 277-pixel sides show the first
// level's sky colour, the play area between them the game.
TEST_F(LandscapeLayoutTest, TheSidesOfALandscapeFrameShowTheLevelsSky) {
    PlayToSuccess(960, 540, true);
    engine::Renderer* renderer = app->GetRenderer();
    if (!renderer) GTEST_SKIP() << "no offscreen GL here";
    const std::vector<uint8_t> pixels = renderer->ReadPixels();
    ASSERT_EQ(renderer->Width(), 960);
    ASSERT_EQ(renderer->Height(), 540);
    const engine::Color sky = game::SkyPalette::Colors()[0];
    auto near = [&](int x, int y, const engine::Color& c) {
        const uint8_t* p = &pixels[(size_t(y) * 960 + size_t(x)) * 4];
        return std::abs(p[0] - c.r * 255) <= 2 && std::abs(p[1] - c.g * 255) <= 2 &&
               std::abs(p[2] - c.b * 255) <= 2;
    };
    for (const int x : {0, 138, 276, 682, 820, 959})
        for (const int y : {0, 270, 539})
            EXPECT_TRUE(near(x, y, sky)) << "side pixel " << x << ", " << y;
    int sky_in_area = 0;  // under the success screen's dim, the play area is not the plain sky
    for (int x = 277; x < 682; x += 8)
        sky_in_area += near(x, 270, sky);
    EXPECT_EQ(sky_in_area, 0);
}

}  // namespace
