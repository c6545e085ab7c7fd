// VisibilityCheck: without a renderer, a mesh renderer is visible while an enabled camera whose
// culling mask holds its layer has it in view, and its object hears of each change once.
#include "engine/render/VisibilityCheck.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

class VisibilityCount : public engine::Component {
public:
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

class VisibilityCheckTest : public testsupport::EngineFixture {
protected:
    engine::VisibilityCheck check;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::SceneObject* o = scene.CreateObject("Camera");
        o->SetPosition({0, 0, -10});
        camera = o->AddComponent<engine::Camera>();
    }
    engine::MeshRenderer* Box(const engine::Vector3& at) {
        engine::SceneObject* o = scene.CreateObject("Box");
        o->SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetMesh(engine::MeshFactory::Box({1, 1, 1}));
        return r;
    }
    void Run() { check.Run(engine.Module<engine::RenderWorld>()); }
};

TEST_F(VisibilityCheckTest, ARendererIsVisibleWhileACameraHasItInView) {
    engine::MeshRenderer* ahead = Box({0, 0, 0});
    engine::MeshRenderer* behind = Box({0, 0, -20});
    engine::MeshRenderer* aside = Box({40, 0, 0});
    auto* count = ahead->Owner().AddComponent<VisibilityCount>();
    StepFrames(1);
    Run();
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_FALSE(behind->IsVisible());
    EXPECT_FALSE(aside->IsVisible());
    Run();
    EXPECT_EQ(count->shown, 1) << "a change is told once";

    camera->Owner().SetEulerAngles({0, 180, 0});  // now it looks at the one behind
    Run();
    EXPECT_FALSE(ahead->IsVisible());
    EXPECT_TRUE(behind->IsVisible());
    EXPECT_EQ(count->hidden, 1);

    camera->Owner().SetEulerAngles({0, 0, 0});
    ahead->Owner().SetLayer(3);
    camera->SetCullingMask(~(1u << 3));  // a layer the camera does not draw
    Run();
    EXPECT_FALSE(ahead->IsVisible());
    camera->SetEnabled(false);
    Run();
    EXPECT_FALSE(behind->IsVisible()) << "no camera: nothing is seen";
}

}  // namespace
