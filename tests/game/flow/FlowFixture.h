// FlowFixture: a headless run of the game's own scene around the game flow, with one level
// ("Level1", an empty background) and a small test body. The root is disabled, so its own start-up
// stays out and each test requests the modes it needs. Mode changes are collected from the trace
// as "From>To", the publisher notices as they were traced.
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
#include "game/scene/GameScene.h"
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
#include "tests/support/TestScene.h"

namespace testsupport {

class FlowFixture : public GameFixture {
protected:
    game::GameSceneOptions options = TestLevelsScene({"Level1"});  // what SetUp builds
    bool extraModeChild = false;  // a child without a state under the mode manager, first
    game::GameSceneParts s;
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
        Load([this](engine::Application& a) {
            s = game::BuildGameScene(a, options);
            s.managers.playerFactory->SetSource(
                {game::BodyTemplates::Make("BodyTest", {1, 1, 1, 1}, 0.5f)});
            if (extraModeChild) AddStrayModeChild();
            AddToScene(a);
        });
        StepFrames(1);  // the start phase: the user record is loaded
    }

    /// Called in the creation phase after the game's scene is built: what a test adds to it.
    virtual void AddToScene(engine::Application& /*app*/) {}

    game::GameModeManager& Modes() { return *s.managers.gameMode; }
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

private:
    // "Stray", before the states: they are moved behind it in their order.
    void AddStrayModeChild() {
        s.modes->CreateChild("Stray");
        for (engine::Component* state :
             std::initializer_list<engine::Component*>{s.states.title, s.states.home, s.states.play,
                                                       s.states.endFail, s.states.endSuccess}) {
            state->Owner().SetParent(nullptr);
            state->Owner().SetParent(s.modes);
        }
    }
};

}  // namespace testsupport
