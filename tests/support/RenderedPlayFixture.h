// RenderedPlayFixture: the whole game drawn offscreen every frame, for tests that read the pixels
// of a play; StartPlay builds the scene, waits for the home screen and taps into a play.
#pragma once

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/platform/PointerScript.h"
#include "game/app/BaseApplication.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/scene/GameScene.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

class RenderedPlayFixture : public GameFixture {
protected:
    void SetUp() override {
        std::filesystem::remove_all(dataDir);
        NewRun(Offscreen());
    }

    game::BaseApplication& Root() { return *Scene().FindObjectOfType<game::BaseApplication>(true); }

    /// The game built with `options`, the home screen faded in, then a tap: the play has begun.
    void StartPlay(const game::GameSceneOptions& options) {
        using Kind = engine::PointerScriptEvent::Kind;
        Load([options](engine::Application& a) { game::BuildGameScene(a, options); });
        StepSeconds(2.5);  // Title, then Home faded in
        app->Inject({0, Kind::Down, 0.5f, 0.4f});
        StepFrames(1);
        app->Inject({0, Kind::Up, 0.5f, 0.4f});
        StepFrames(1);
        ASSERT_EQ(Root().Model().Game().CurrentGameMode(), game::GameMode::Play);
    }
};

}  // namespace testsupport
