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
    EXPECT_EQ(world.Shapes(), (std::vector<engine::ShapeRenderer*>{disc, rect}));

    disc->SetEnabled(false);
    EXPECT_EQ(world.Shapes(), (std::vector<engine::ShapeRenderer*>{rect}));
    o->SetActive(false);
    EXPECT_EQ(counts(), (std::vector<size_t>{0, 0, 0, 0}));
    o->SetActive(true);
    EXPECT_EQ(counts(), (std::vector<size_t>{1, 1, 1, 1}));
    scene.Destroy(o);
    StepFrames(1);
    EXPECT_EQ(counts(), (std::vector<size_t>{0, 0, 0, 0}));
}

}  // namespace
