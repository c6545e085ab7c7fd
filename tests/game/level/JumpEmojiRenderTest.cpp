// The hop's emoji as a player sees it: the whole game rendered offscreen, a quick upward flick
// during a play, and the emoji's colour over the body for a moment. With BLOBROAD_IMAGE_DIR set
// the frame with the emoji is kept there as jump-emoji.png.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/Player.h"
#include "game/scene/GameScene.h"
#include "game/ui/CameraManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

using Kind = engine::PointerScriptEvent::Kind;

// Where the emoji's pixels are: how many, and their mean row (row 0 at the top).
struct Spot {
    int count = 0;
    double row = 0;
};

class JumpEmojiRenderTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        std::filesystem::remove_all(dataDir);
        NewRun(Offscreen());
    }

    game::BaseApplication& Root() { return *Scene().FindObjectOfType<game::BaseApplication>(true); }
    game::Player& Player() { return Root().Manager().Player(); }

    /// Pixels of the emoji's bright magenta, which nothing else of the first level shows.
    Spot EmojiPixels() {
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        const int width = app->GetRenderer()->Width();
        Spot spot;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            if (rgba[i] > 200 && rgba[i + 1] < 100 && rgba[i + 2] > 170) {
                ++spot.count;
                spot.row += double(i / 4 / size_t(width));
            }
        }
        if (spot.count > 0) spot.row /= spot.count;
        return spot;
    }
    /// The body's centre on screen, as a pixel row (row 0 at the top).
    double BodyRow() {
        const engine::Vector3 centre = Player().SoftBody()->WorldBounds().Center();
        const engine::Vector3 v =
            Root().Manager().Camera().MainCamera()->WorldToViewportPoint(centre);
        return (1.0 - v.y) * app->GetRenderer()->Height();
    }
};

TEST_F(JumpEmojiRenderTest, AQuickFlickUpShowsTheEmojiOverTheBodyForAMoment) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    Load([](engine::Application& a) {
        game::BuildGameScene(a, testsupport::ShippedScene());
    });
    StepSeconds(2.5);  // Title, then Home faded in
    app->Inject({0, Kind::Down, 0.5f, 0.4f});
    StepFrames(1);
    app->Inject({0, Kind::Up, 0.5f, 0.4f});
    StepFrames(1);
    ASSERT_EQ(Root().Model().Game().CurrentGameMode(), game::GameMode::Play);
    StepSeconds(1.5);  // the play framing settles
    EXPECT_EQ(EmojiPixels().count, 0) << "no emoji before a hop";

    // Press, hold, then flick up by 0.08 of the screen within one frame: a hop with the emoji.
    app->Inject({0, Kind::Down, 0.5f, 0.4f});
    StepFrames(3);
    app->Inject({0, Kind::Move, 0.5f, 0.48f});
    StepFrames(1);
    app->Inject({0, Kind::Up, 0.5f, 0.48f});
    StepFrames(8);
    const Spot shown = EmojiPixels();
    if (const char* dir = std::getenv("BLOBROAD_IMAGE_DIR")) {
        std::string error;
        EXPECT_TRUE(app->GetRenderer()->SavePng(std::string(dir) + "/jump-emoji.png", &error))
            << error;
    }
    EXPECT_GT(shown.count, 40) << "the emoji shows after the hop";
    EXPECT_LT(shown.row, BodyRow()) << "above the body's centre";

    StepSeconds(1.5);
    EXPECT_EQ(EmojiPixels().count, 0) << "and is gone a moment later";
}

}  // namespace
