// ScreensFixture: the flow test scene with the real screens: a UI canvas (with an event system fed
// by the pointer) holding every screen as BuildScreens lays it out, the shipped texts and a
// localization manager, an object pool with the score labels and a main camera. The screens of
// the flow scene are replaced by these (the later View wins, and the flow scene's view object
// with its screens is destroyed).
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/app/ObjectPool.h"
#include "game/data/Assets.h"
#include "game/data/JSONDataLocalization.h"
#include "game/scene/ScreensScene.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/ScorePopup.h"
#include "tests/game/flow/FlowFixture.h"

namespace testsupport {

class ScreensFixture : public GameFixture {
protected:
    FlowTestScene s;  // its own screens are gone after the first frame: use `ui`
    game::ScreensScene ui;
    engine::SceneObject* canvas = nullptr;
    engine::Camera* mainCamera = nullptr;

    void SetUp() override {
        game::LocalizationManager::ResetLanguageState();
        GameFixture::SetUp();
        Load([this](engine::Application& a) { Build(a); });
        StepFrames(1);  // the start phase: the user record is loaded, the language settled
    }
    void TearDown() override {
        GameFixture::TearDown();
        game::LocalizationManager::ResetLanguageState();
    }

    game::GameModeManager& Modes() { return *s.m.gameMode; }
    game::GameMode Current() { return s.game->CurrentGameMode(); }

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

private:
    void Build(engine::Application& a) {
        s = FlowTestScene::Build(a);
        engine::Scene& scene = a.GetEngine().GetScene();
        engine::SceneObject* modelObject = s.game->Owner().Parent();
        auto* model = modelObject->GetComponent<game::Model>();
        auto* assets = modelObject->CreateChild("Assets")->AddComponent<game::Assets>();
        auto texts = game::JSONDataLocalization::Load(std::string(BLOBROAD_SOURCE_DIR) +
                                                      "/content/localization.json");
        if (texts) assets->SetLocalization(std::move(*texts));
        model->SetAssets(assets);

        engine::SceneObject* managers = s.m.screen->Owner().Parent();
        s.m.localization = FlowTestScene::Add<game::LocalizationManager>(managers, "Localization");
        s.m.objectPool = FlowTestScene::Add<game::ObjectPool>(managers, "ObjectPool");
        s.m.objectPool->staticObjectPoolTemplates = {{"ScorePopup", game::ScorePopupPrefab(), 2}};

        engine::SceneObject* cameraObject = scene.CreateObject("MainCamera");
        cameraObject->SetPosition({0, 2, -10});
        mainCamera = cameraObject->AddComponent<engine::Camera>();
        s.m.camera->Wire({mainCamera, nullptr, nullptr, nullptr, nullptr, {}});

        canvas = scene.CreateObject("Canvas");
        canvas->SetLayer(5);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::UIEventSystem>()->SetPointerInput(&a.Pointer());
        ui = game::BuildScreens(*canvas);
        s.m.screen->SetViewContainer(ui.viewContainer);
        // A later View only replaces the earlier component; the flow scene's screens go with
        // their object.
        scene.Destroy(s.home->Owner().Parent()->Parent());

        managers->GetComponent<game::Manager>()->Set(s.m);
        s.root->SetRegistries(model, ui.view, managers->GetComponent<game::Manager>());
    }
};

}  // namespace testsupport
