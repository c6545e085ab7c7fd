// ScreensFixture: the flow test scene read through its real screens (under the game's UI canvas,
// with the shipped texts), its camera rig left out for one main camera at (0, 2, -10) looking
// along +z, which the floating score labels are placed from.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/ScreensScene.h"
#include "game/services/LocalizationManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace testsupport {

class ScreensFixture : public FlowFixture {
protected:
    game::ScreensScene& ui = s.screens;
    engine::Camera* mainCamera = nullptr;

    ScreensFixture() { options.cameras = false; }

    void TearDown() override {
        FlowFixture::TearDown();
        game::LocalizationManager::ResetLanguageState();
    }

    void AddToScene(engine::Application& a) override {
        engine::SceneObject* cameraObject = a.GetEngine().GetScene().CreateObject("MainCamera");
        cameraObject->SetPosition({0, 2, -10});
        mainCamera = cameraObject->AddComponent<engine::Camera>();
        s.managers.camera->Wire({mainCamera, nullptr, nullptr, nullptr, nullptr, {}});
    }

    /// A press (and, with `release`, its release in the next frame) at viewport point (x, y).
    void Tap(float x, float y, bool release = true) {
        app->Inject({0, engine::PointerScriptEvent::Kind::Down, x, y});
        StepFrames(1);
        if (!release) return;
        app->Inject({0, engine::PointerScriptEvent::Kind::Up, x, y});
        StepFrames(1);
    }

    /// The viewport point of the centre of `rect`.
    engine::Vector2 ViewportOf(const engine::RectTransform& rect) {
        const engine::UiRect r = rect.ScreenRect();
        const engine::Vector2 size = rect.GetCanvas()->ScreenSize();
        return {(r.x + r.width * 0.5f) / size.x, (r.y + r.height * 0.5f) / size.y};
    }
};

}  // namespace testsupport
