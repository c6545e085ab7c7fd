// UserTestScene: the smallest scene around the user record, for tests: an application root, the
// model and manager registries, User and UserManager on one object. The root is disabled so that
// its own start-up (sound, the first game mode), which needs the whole game, stays out.
#pragma once

#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"

namespace testsupport {

struct UserTestScene {
    engine::SceneObject* object = nullptr;  // add further components under test here
    game::User* user = nullptr;
    game::UserManager* userManager = nullptr;

    /// Call inside GameFixture::Load's build function.
    static UserTestScene Build(engine::Application& app) {
        UserTestScene s;
        s.object = app.GetEngine().GetScene().CreateObject("App");
        auto* root = s.object->AddComponent<game::BaseApplication>();
        auto* model = s.object->AddComponent<game::Model>();
        auto* manager = s.object->AddComponent<game::Manager>();
        s.user = s.object->AddComponent<game::User>();
        s.userManager = s.object->AddComponent<game::UserManager>();
        root->SetPlatform(&app);
        root->SetRegistries(model, nullptr, manager);
        root->SetEnabled(false);
        model->SetUser(s.user);
        manager->Set({.user = s.userManager});
        return s;
    }
};

}  // namespace testsupport
