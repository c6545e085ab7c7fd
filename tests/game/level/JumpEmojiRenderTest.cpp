// The hop's emoji as a player sees it: the whole game rendered offscreen, a quick upward flick
// during a play, and the emoji's yellow face (with its dark eyes and smile) over the body for a
// moment. With BLOBROAD_IMAGE_DIR set
// the frame with the emoji is kept there as jump-emoji.png.
#include <algorithm>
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
#include "tests/support/RenderedPlayFixture.h"
#include "tests/support/TestScene.h"

namespace {

using Kind = engine::PointerScriptEvent::Kind;

// Where the emoji's face is: how many of its dark brown pixels (eyes, smile) show, their mean row
// (row 0 at the top), and the share of its yellow in the box they span.
struct Spot {
    int count = 0;
    double row = 0;
    double yellow = 0;
};

class JumpEmojiRenderTest : public testsupport::RenderedPlayFixture {
protected:
    game::Player& Player() { return Root().Manager().Player(); }

    /// The face's ink: a dark brown that nothing else of the first level shows (the body may be
    /// yellow itself, so the yellow alone would not tell).
    Spot EmojiPixels() {
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        const int width = app->GetRenderer()->Width();
        auto ink = [](const uint8_t* p) { return p[0] < 120 && p[1] < 80 && p[0] > p[2] + 30; };
        auto yellow = [](const uint8_t* p) { return p[0] > 220 && p[1] > 160 && p[2] < 110; };
        Spot spot;
        int left = width, right = -1, top = 1 << 30, bottom = -1;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            if (!ink(&rgba[i])) continue;
            const int x = int(i / 4 % size_t(width)), y = int(i / 4 / size_t(width));
            ++spot.count;
            spot.row += y;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        if (spot.count == 0) return spot;
        spot.row /= spot.count;
        int yellowCount = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                yellowCount += yellow(&rgba[(size_t(y) * width + x) * 4]);
        spot.yellow = double(yellowCount) / ((right - left + 1) * (bottom - top + 1));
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
    StartPlay(testsupport::PlainLevelScene());
    StepSeconds(1.5);  // the play framing settles
    // The brass belt in the body's shade can show a few pixels of the ink colour: they are the
    // baseline the emoji is measured against.
    const int before = EmojiPixels().count;
    EXPECT_LT(before, 10) << "no emoji before a hop";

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
    EXPECT_GT(shown.count, before + 40) << "the emoji's eyes and smile show after the hop";
    EXPECT_GT(shown.yellow, 0.4) << "on a yellow face";
    EXPECT_LT(shown.row, BodyRow()) << "above the body's centre";

    StepSeconds(1.5);
    EXPECT_LE(EmojiPixels().count, before + 3) << "and is gone a moment later";
}

}  // namespace
