// FlowFixture: a headless run around the game flow: the root (disabled, so its own start-up stays
// out and each test requests the modes it needs), the three registries, the play-state record and
// user record, the screens, the managers the mode states call, and the GameModeManager with its
// five state children. Mode changes are collected from the trace as "From>To".
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Application.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/UpdatableObjectManager.h"
#include "game/app/View.h"
#include "game/data/User.h"
#include "game/data/UserManager.h"
#include "game/flow/BackKeyManager.h"
#include "game/flow/EndFailGameModeState.h"
#include "game/flow/EndSuccessGameModeState.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/HomeGameModeState.h"
#include "game/flow/InputManager.h"
#include "game/flow/PlayGameModeState.h"
#include "game/flow/TitlescreenGameModeState.h"
#include "game/level/BodyTemplates.h"
#include "game/level/Level.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/level/PlayerControlManager.h"
#include "game/level/PlayerFactory.h"
#include "game/props/BulletCellFactory.h"
#include "game/ui/CameraManager.h"
#include "game/ui/DamageScreen.h"
#include "game/ui/FailScreen.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/LevelProgressScreen.h"
#include "game/ui/ScoreScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SuccessScreen.h"
#include "game/ui/TitleScreen.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

struct FlowTestScene {
    game::BaseApplication* root = nullptr;
    game::Game* game = nullptr;
    game::User* user = nullptr;
    game::TitleScreen* title = nullptr;
    game::HomeScreen* home = nullptr;
    game::LevelProgressScreen* levelProgress = nullptr;
    game::ScoreScreen* score = nullptr;
    game::SuccessScreen* success = nullptr;
    game::FailScreen* fail = nullptr;
    game::DamageScreen* damage = nullptr;
    game::Manager::Entries m;
    game::Level* level = nullptr;          // the one level under the level factory
    engine::SceneObject* modes = nullptr;  // the GameModeManager's object
    game::HomeGameModeState* homeState = nullptr;

    template <class T>
    static T* Add(engine::SceneObject* parent, const char* name) {
        return parent->CreateChild(name)->AddComponent<T>();
    }
    template <class State>
    static State* AddState(engine::SceneObject* modes, const char* name, game::GameMode mode) {
        State* state = Add<State>(modes, name);
        state->mode = mode;
        return state;
    }

    /// Call inside GameFixture::Load's build function. `extraModeChild` adds a child without a
    /// state under the mode manager (before the states).
    static FlowTestScene Build(engine::Application& app, bool extraModeChild = false) {
        using namespace game;
        FlowTestScene s;
        InputManager::ClearStaticEvents();
        engine::Scene& scene = app.GetEngine().GetScene();

        engine::SceneObject* appObject = scene.CreateObject("App");
        s.root = appObject->AddComponent<BaseApplication>();
        s.root->SetPlatform(&app);
        s.root->SetEnabled(false);

        engine::SceneObject* modelObject = scene.CreateObject("Model");
        auto* model = modelObject->AddComponent<Model>();
        s.user = Add<User>(modelObject, "User");
        s.game = Add<Game>(modelObject, "Game");
        model->SetUser(s.user);
        model->SetGame(s.game);

        engine::SceneObject* viewObject = scene.CreateObject("View");
        auto* view = viewObject->AddComponent<View>();
        engine::SceneObject* container = viewObject->CreateChild("ViewContainer");
        s.title = Add<TitleScreen>(container, "TitleScreen");
        s.home = Add<HomeScreen>(container, "HomeScreen");
        s.levelProgress = Add<LevelProgressScreen>(container, "LevelProgressScreen");
        s.score = Add<ScoreScreen>(container, "ScoreScreen");
        s.success = Add<SuccessScreen>(container, "SuccessScreen");
        s.fail = Add<FailScreen>(container, "FailScreen");
        s.damage = Add<DamageScreen>(container, "DamageScreen");
        view->SetScreens(s.home, s.fail, s.success, s.score, s.levelProgress, s.damage);

        engine::SceneObject* managers = scene.CreateObject("Manager");
        auto* registry = managers->AddComponent<Manager>();
        Manager::Entries& e = s.m;
        e.user = Add<UserManager>(managers, "UserManager");
        e.camera = Add<CameraManager>(managers, "CameraManager");
        e.screen = Add<ScreenManager>(managers, "ScreenManager");
        e.screen->SetViewContainer(container);
        e.updatableObject = Add<UpdatableObjectManager>(managers, "UpdatableObjectManager");
        e.input = Add<InputManager>(managers, "InputManager");
        e.event = Add<EventManager>(managers, "EventManager");
        e.backKey = Add<BackKeyManager>(managers, "BackKeyManager");

        s.modes = managers->CreateChild("GameModeManager");
        if (extraModeChild) s.modes->CreateChild("Stray");
        AddState<TitlescreenGameModeState>(s.modes, "Title", GameMode::Title);
        s.homeState = AddState<HomeGameModeState>(s.modes, "Home", GameMode::Home);
        AddState<PlayGameModeState>(s.modes, "Play", GameMode::Play);
        AddState<EndFailGameModeState>(s.modes, "EndFail", GameMode::EndFail);
        AddState<EndSuccessGameModeState>(s.modes, "EndSuccess", GameMode::EndSuccess);
        e.gameMode = s.modes->AddComponent<GameModeManager>();

        engine::SceneObject* levels = managers->CreateChild("LevelFactory");
        e.levelFactory = levels->AddComponent<LevelFactory>();
        engine::SceneObject* level1 = levels->CreateChild("Level1");
        s.level = level1->AddComponent<Level>();
        level1->SetActive(false);
        e.level = Add<LevelManager>(managers, "LevelManager");
        e.playerFactory = Add<PlayerFactory>(managers, "PlayerFactory");
        engine::SceneObject* playerRoot = scene.CreateObject("PlayerRoot");
        e.playerFactory->SetRoot(playerRoot);
        e.playerFactory->SetContainer(playerRoot);
        e.playerFactory->SetSource({BodyTemplates::Make("BodyTest", {1, 1, 1, 1}, 0.5f)});
        e.player = Add<Player>(managers, "Player");
        e.playerControl = Add<PlayerControlManager>(managers, "PlayerControlManager");
        e.bulletCellFactory = Add<BulletCellFactory>(managers, "BulletCellFactory");
        registry->Set(e);

        s.root->SetRegistries(model, view, registry);
        return s;
    }
};

class FlowFixture : public GameFixture {
protected:
    FlowTestScene s;
    std::vector<std::string> modeChanges;  // "From>To" per traced mode change
    std::vector<nlohmann::json> sdk;       // the publisher notices

    void SetUp() override {
        GameFixture::SetUp();
        Engine().GetTrace().SetSink([this](std::string_view line) {
            const nlohmann::json j = nlohmann::json::parse(line);
            if (j["ev"] == "mode")
                modeChanges.push_back(j["from"].get<std::string>() + ">" +
                                      j["to"].get<std::string>());
            if (j["ev"] == "sdk") sdk.push_back(j);
        });
        Load([this](engine::Application& a) { s = FlowTestScene::Build(a, extraModeChild); });
        StepFrames(1);  // the start phase: the user record is loaded
    }

    bool extraModeChild = false;

    game::GameModeManager& Modes() { return *s.m.gameMode; }
    game::GameMode Current() { return s.game->CurrentGameMode(); }
    double Now() { return Engine().GetTime().GameTime(); }

    /// Enters `mode` at once and lets its deferred steps (at most 0.4 s) run.
    void EnterAndSettle(game::GameMode mode) {
        Modes().Change(mode, 0);
        StepSeconds(0.5);
    }

    void Inject(engine::PointerScriptEvent::Kind kind, float x = 0.5f, float y = 0.5f) {
        app->Inject({0, kind, x, y});
    }
};

}  // namespace testsupport
