// LevelTestScene: the smallest scene around the level classes: an application root (disabled, so
// the game's own start-up stays out), the model registry with the play-state record, and the
// manager registry with a level factory (its level objects as children) and a level manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelManager.h"

namespace testsupport {

struct LevelTestScene {
    game::Game* game = nullptr;
    game::LevelFactory* factory = nullptr;
    game::LevelManager* manager = nullptr;
    engine::SceneObject* container = nullptr;  // the background container
    std::vector<game::Level*> levels;          // in the order of `names`

    /// Call inside GameFixture::Load's build function. Each level gets `background`.
    static LevelTestScene Build(engine::Application& app, const std::vector<std::string>& names,
                                const engine::Prefab& background = {}) {
        LevelTestScene s;
        engine::Scene& scene = app.GetEngine().GetScene();
        engine::SceneObject* object = scene.CreateObject("App");
        auto* root = object->AddComponent<game::BaseApplication>();
        auto* model = object->AddComponent<game::Model>();
        auto* registry = object->AddComponent<game::Manager>();
        s.game = object->AddComponent<game::Game>();
        root->SetPlatform(&app);
        root->SetRegistries(model, nullptr, registry);
        root->SetEnabled(false);
        model->SetGame(s.game);

        engine::SceneObject* factoryObject = scene.CreateObject("LevelFactory");
        s.factory = factoryObject->AddComponent<game::LevelFactory>();
        for (const std::string& name : names) {
            engine::SceneObject* o = factoryObject->CreateChild(name);
            auto* level = o->AddComponent<game::Level>();
            level->SetBackgroundData({background, {1, 2, 3}, {0, 90, 0}, 1});
            o->SetActive(false);
            s.levels.push_back(level);
        }
        s.factory->SetLevels(s.levels);
        s.manager = scene.CreateObject("LevelManager")->AddComponent<game::LevelManager>();
        s.container = scene.CreateObject("Background");
        s.manager->SetBackground(s.container);
        registry->Set({.levelFactory = s.factory, .level = s.manager});
        return s;
    }
};

}  // namespace testsupport
