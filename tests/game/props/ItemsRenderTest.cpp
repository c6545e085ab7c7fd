// The item templates as a player sees them: the whole game rendered offscreen, a row of items put
// ahead of the body during a play; the gold coin and the cyan gem add their colours to the screen.
// With BLOBROAD_IMAGE_DIR set the frame is kept there as items.png.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/Player.h"
#include "game/props/ItemTemplates.h"
#include "game/scene/GameScene.h"
#include "tests/support/RenderedPlayFixture.h"
#include "tests/support/TestScene.h"

namespace {

class ItemsRenderTest : public testsupport::RenderedPlayFixture {
protected:
    /// Pixels whose colour passes `match`.
    template <class F>
    int Pixels(F match) {
        const std::vector<uint8_t> rgba = app->GetRenderer()->ReadPixels();
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (match(rgba[i], rgba[i + 1], rgba[i + 2])) ++n;
        return n;
    }
    static bool Gold(int r, int g, int b) { return r > 180 && g > 120 && b < 60 && r > g; }
    static bool Cyan(int r, int g, int b) { return r < 90 && g > 150 && b > 170; }
};

TEST_F(ItemsRenderTest, ARowOfItemsAheadOfTheBodyShowsTheCoinAndTheGem) {
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface on this machine";
    StartPlay(testsupport::PlainLevelScene());
    StepSeconds(1.0);
    const int gold = Pixels(Gold), cyan = Pixels(Cyan);  // the yellow body, the sky's edges

    const engine::Vector3 at = Root().Manager().Player().SoftBody()->WorldBounds().Center();
    using T = game::ItemTemplates;
    const std::vector<engine::Prefab> row = {
        T::GemTemplate(),  T::FoodTemplate(),  T::FireTemplate(),      T::MatchTemplate(),
        T::CoinTemplate(), T::BladeTemplate(), T::BulletPackTemplate()};
    for (size_t i = 0; i < row.size(); ++i) {
        const float x = -1.2f + 0.4f * float(i);
        Scene().Instantiate(row[i], nullptr, {at.x + x, at.y - 0.5f, at.z + 4}, {1, 0, 0, 0});
    }
    StepSeconds(0.5);  // popped in
    if (const char* dir = std::getenv("BLOBROAD_IMAGE_DIR")) {
        std::string error;
        EXPECT_TRUE(app->GetRenderer()->SavePng(std::string(dir) + "/items.png", &error)) << error;
    }
    EXPECT_GT(Pixels(Gold) - gold, 150) << "the coin";
    EXPECT_GT(Pixels(Cyan) - cyan, 100) << "the gem";
}

}  // namespace
