/*
 * Checks the render world's two jobs: listing the components to draw and describing the frame they
 * are drawn in. Components enter and leave its lists as they or their objects are enabled and
 * disabled, with no call from the test. The frame tests set a size and a play area, then read back
 * what the scene sees as its screen.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using RenderWorldTest = testsupport::EngineFixture;

// Each drawable kind is listed while it is enabled on an active object, and only then.
TEST_F(RenderWorldTest, ComponentsAreListedWhileEnabled) {
    auto& world = engine.Module<engine::RenderWorld>();
    engine::SceneObject* o = scene.CreateObject("things");
    auto* camera = o->AddComponent<engine::Camera>();
    auto* light = o->AddComponent<engine::Light>();
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    auto* disc = o->AddComponent<engine::DiscShape>();
    auto* rect = o->AddComponent<engine::RectangleShape>();
    auto counts = [&] {
        return std::vector<size_t>{world.Cameras().size(), world.Lights().size(),
                                   world.Sprites().size(), world.Shapes().size()};
    };
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1, 2}));
    EXPECT_EQ(world.Cameras()[0], camera);
    EXPECT_EQ(world.Lights()[0], light);
    EXPECT_EQ(world.Sprites()[0], sprite);
    // Shapes of different types share one list, in the order they were added.
    EXPECT_EQ(world.Shapes(), (std::vector<engine::ShapeRenderer*>{disc, rect}));

    disc->SetEnabled(false);
    EXPECT_EQ(world.Shapes(), (std::vector<engine::ShapeRenderer*>{rect}));
    o->SetActive(false);
    EXPECT_EQ(counts(), (std::vector<size_t>{0, 0, 0, 0}));
    // The disc was disabled on its own, so reactivating the object brings back one shape, not two.
    o->SetActive(true);
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1, 1}));
    scene.Destroy(o);
    StepFrames(1);
    EXPECT_EQ(counts(), (std::vector<size_t>{0, 0, 0, 0}));
}

// The scene's screen is the play area: cameras and canvases see its size, not the frame's.
TEST_F(RenderWorldTest, TheScreenIsThePlayAreaOfTheFrame) {
    auto& world = engine.Module<engine::RenderWorld>();
    // A 3:4 area in a height of 540 is 405 wide; centred in 960 it starts at 277.5, cut to 277.
    world.SetFrame(960, 540, {277, 0, 405, 540});
    EXPECT_EQ(world.ScreenWidth(), 405);
    EXPECT_EQ(world.ScreenHeight(), 540);
    EXPECT_FLOAT_EQ(world.Aspect(), 0.75f);
    EXPECT_EQ(world.FrameWidth(), 960);
    EXPECT_EQ(world.GetPlayArea(), (engine::PlayArea{277, 0, 405, 540}));
    world.SetScreenSize(540, 960);  // all screen again
    EXPECT_EQ(world.GetPlayArea(), (engine::PlayArea{0, 0, 540, 960}));
    // The area would end at 600 + 405 = 1005, past the frame's 960; the next one has no width.
    EXPECT_THROW(world.SetFrame(960, 540, {600, 0, 405, 540}), std::invalid_argument);
    EXPECT_THROW(world.SetFrame(960, 540, {0, 0, 0, 540}), std::invalid_argument);
}

}  // namespace
