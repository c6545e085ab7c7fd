// PlaySession: the real game headless, as `blobroad --headless --autoplay` runs it: the game scene
// over the shipped levels (content/levels, or another folder of level files) with the built-in
// player, in a fresh data folder, optionally drawn offscreen at a given size. It steps frames,
// tells which play the game is in, and watches the log: a benchmark of a run that logged a warning
// or an error measures a broken game, so it fails instead.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "game/flow/Game.h"
#include "game/flow/GameMode.h"
#include "game/scene/GameScene.h"
#include "game/services/AutoPlayer.h"

namespace bench {

class PlaySession {
public:
    /// `name` names the data folder under the system's temporary folder; `levelsDir` holds the
    /// level files played.
    explicit PlaySession(const std::string& name,
                         std::string levelsDir = BLOBROAD_SOURCE_DIR "/content/levels")
        : dir_(std::filesystem::temp_directory_path() / name), levelsDir_(std::move(levelsDir)) {
        std::filesystem::remove_all(dir_);
        logWatch_ = engine::AddLogListener([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Info || !problem_.empty()) return;
            problem_ = std::string(engine::LogLevelName(level)) + " logged: " + std::string(text);
        });
    }
    ~PlaySession() {
        engine::RemoveLogListener(logWatch_);
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    /// Builds the game; false, with the benchmark failed, when it cannot run or logs a problem.
    /// With `width` and `height` above 0 every frame is drawn offscreen at that size.
    bool Start(benchmark::State& state, int width = 0, int height = 0) {
        engine::ApplicationOptions options;
        options.headless = true;
        options.dataDir = dir_.string();
        options.seed = 1;  // the same plays every run
        if (width > 0 && height > 0) {
            options.offscreenRendering = true;
            options.width = width;
            options.height = height;
        }
        app_ = std::make_unique<engine::Application>(options);
        std::string error;
        if (!app_->Init(&error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        if (options.offscreenRendering && !app_->GetRenderer()) {
            state.SkipWithError("no offscreen OpenGL surface");
            return false;
        }
        game::GameSceneOptions scene;
        scene.autoplayPlays = 1000000;
        scene.levelsDir = levelsDir_;
        scene.localizationPath = BLOBROAD_SOURCE_DIR "/content/localization.json";
        app_->Load([&](engine::Application& a) { game::BuildGameScene(a, scene); });
        const engine::Scene& s = app_->GetEngine().GetScene();
        engine::SceneObject* player = s.FindDeep("AutoPlayer");
        engine::SceneObject* game = s.FindDeep("Game");
        player_ = player ? player->GetComponent<game::AutoPlayer>() : nullptr;
        game_ = game ? game->GetComponent<game::Game>() : nullptr;
        if (!player_ || !game_) {
            state.SkipWithError("the game scene has no AutoPlayer or no Game");
            return false;
        }
        return Clean(state);
    }

    /// One frame; then whether it belonged to a play (see InPlay).
    bool Step() {
        app_->StepFrame();
        const game::GameMode mode = game_->CurrentGameMode();
        if (mode == game::GameMode::Play && lastMode_ != game::GameMode::Play) {
            ++playsStarted_;
            finishedAtStart_ = player_->PlaysFinished();
        }
        lastMode_ = mode;
        return InPlay();
    }

    /// A play runs from its first Play frame through its result screen until the built-in player
    /// presses the result's button; the frames from that press through the home screen (where
    /// the next level's background and body are built) to the next play belong to the switch.
    bool InPlay() const {
        const game::GameMode mode = game_->CurrentGameMode();
        if (mode == game::GameMode::Play) return true;
        const bool result = mode == game::GameMode::EndSuccess || mode == game::GameMode::EndFail;
        return result && playsStarted_ > 0 && player_->PlaysFinished() == finishedAtStart_;
    }

    /// Plays begun so far (the first is level 1; after level 3 the game starts over at level 1).
    int PlaysStarted() const { return playsStarted_; }
    int Level() const { return game_->CurrentLevel(); }
    engine::Application& App() { return *app_; }

    /// False, with the benchmark failed, once a warning or an error was logged.
    bool Clean(benchmark::State& state) const {
        if (problem_.empty()) return true;
        state.SkipWithError(problem_.c_str());
        return false;
    }

private:
    std::filesystem::path dir_;
    std::string levelsDir_;
    std::unique_ptr<engine::Application> app_;
    game::AutoPlayer* player_ = nullptr;
    game::Game* game_ = nullptr;
    game::GameMode lastMode_ = game::GameMode::Title;
    int playsStarted_ = 0;
    int finishedAtStart_ = 0;
    std::string problem_;
    int logWatch_ = -1;
};

}  // namespace bench
