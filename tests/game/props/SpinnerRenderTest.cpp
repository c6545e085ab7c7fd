// A spinner turns while a camera sees it and stands still once no camera does: drawn by the real
// renderer offscreen (GL test), which reports what each frame showed, and in a run that draws
// nothing, where the engine's visibility check reports the same.
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/props/AnimatedPropBuilder.h"
#include "tests/support/GameFixture.h"

namespace {

class SpinnerRenderTest : public testsupport::GameFixture,
                          public ::testing::WithParamInterface<bool> {
protected:
    bool Drawn() const { return GetParam(); }
    void SetUp() override {
        std::filesystem::remove_all(dataDir);
        NewRun(Drawn() ? Offscreen() : engine::ApplicationOptions{});
    }
    /// Degrees the rotor has turned away from its built pose.
    static float Turned(engine::SceneObject* spinner) {
        const engine::Quaternion q = spinner->Find("Rotor")->LocalRotation();
        return glm::degrees(glm::angle(q));
    }
};

TEST_P(SpinnerRenderTest, ASpinnerTurnsOnlyWhileACameraSeesIt) {
    if (Drawn() && !app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL surface here";
    if (!Drawn()) {
        ASSERT_EQ(app->GetRenderer(), nullptr);
    }
    engine::SceneObject* camera = nullptr;
    engine::SceneObject *ahead = nullptr, *behind = nullptr;
    Load([&](engine::Application&) {
        camera = Scene().CreateObject("Camera");
        camera->SetPosition({0, 1, -6});
        camera->AddComponent<engine::Camera>();
        engine::SceneObject* root = Scene().CreateObject("Background");
        game::LevelSpinner spinner;
        spinner.speed = 90;
        spinner.position = {0, 1, 0};
        spinner.arms = 4;
        game::LevelSpinner back = spinner;
        back.position = {0, 1, -12};
        game::BuildSpinners(*root, {spinner, back});
        ahead = root->Find("Spinners/Spinner0");
        behind = root->Find("Spinners/Spinner1");
    });
    StepSeconds(0.5);
    EXPECT_GT(Turned(ahead), 30);
    EXPECT_FLOAT_EQ(Turned(behind), 0);

    camera->SetEulerAngles({0, 180, 0});  // now only the one behind is in view
    StepFrames(2);
    const float stoppedAt = Turned(ahead);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Turned(ahead), stoppedAt);
    EXPECT_GT(Turned(behind), 30);
}

INSTANTIATE_TEST_SUITE_P(DrawnOrNot, SpinnerRenderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Drawn" : "NotDrawn";
                         });

}  // namespace
