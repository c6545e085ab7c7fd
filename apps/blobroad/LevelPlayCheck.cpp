/*
 * Plays one level in an engine run of its own and reports how the play ended. The constructor
 * prepares the scene options once, with a callback that builds the levels from the checks; Play
 * then makes a temporary data folder, an application and a scene, and steps frames until the game
 * mode shows a result or a time limit passes. Nothing carries over from one Play to the next
 * except those options, the checks and the seed.
 */
#include "apps/blobroad/LevelPlayCheck.h"

#include <fmt/format.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"

namespace blobroad {
namespace {
namespace fs = std::filesystem;

// A temporary folder that is gone with the object.
struct TemporaryFolder {
    fs::path path;
    // The process id and the level number keep runs side by side apart. Anything left under the
    // same name is removed first, so the preference store starts empty.
    explicit TemporaryFolder(int number) {
        path = fs::temp_directory_path() /
               fmt::format("blobroad-level-play-{}-{}", ::getpid(), number);
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::create_directories(path, ec);
    }
    ~TemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
}  // namespace

std::string LevelPlayResult::Describe() const {
    switch (end) {
        case End::Won:
            return fmt::format("won in {:.1f} s, score {}", seconds, score);
        case End::Failed:
            return fmt::format("the built-in player cannot win it (fail at {:.1f} s, score {})",
                               seconds, score);
        case End::TimedOut:
            return fmt::format(
                "the built-in player cannot win it (still playing at {:.1f} s, score {})", seconds,
                score);
        case End::NeverStarted:
            return fmt::format("the built-in player cannot win it (no play began in {:.0f} s)",
                               seconds);
        // NoRun shares the ending below, the one text that uses `error`.
        case End::NoRun:
            break;
    }
    return "cannot be played: " + error;
}

LevelPlayCheck::LevelPlayCheck(const std::vector<game::LevelCheck>& levels,
                               game::GameSceneOptions options, uint64_t seed)
    : levels_(levels), options_(std::move(options)), seed_(seed) {
    options_.autoplayPlays = 1;
    // The callback holds `this` and, through `levels_`, the caller's list, so both must stay in
    // place for as long as Play may be called.
    options_.buildLevels = [this](engine::SceneObject& parent) {
        std::vector<game::Level*> out;
        for (const game::LevelCheck& check : levels_) {
            // Only good levels get a number: when the second of three files is broken, the third
            // becomes Level2, and Play(2) means that one.
            if (!check.Ok()) continue;
            engine::SceneObject* o = parent.CreateChild(fmt::format("Level{}", out.size() + 1));
            auto* level = o->AddComponent<game::Level>();
            check.ApplyTo(*level);
            o->SetActive(false);
            out.push_back(level);
        }
        return out;
    };
}

LevelPlayResult LevelPlayCheck::Play(int number) const {
    LevelPlayResult result;
    // Declared before the application so that it is destroyed after it; the folder outlasts
    // everything that may write there.
    const TemporaryFolder data(number);
    engine::ApplicationOptions appOptions;
    appOptions.headless = true;
    appOptions.seed = seed_;
    appOptions.dataDir = data.path.string();
    engine::Application app(appOptions);
    if (!app.Init(&result.error)) return result;

    game::GameSceneParts parts;
    app.Load([&](engine::Application& a) {
        parts = game::BuildGameScene(a, options_);
        parts.game->SetRunLevel(number);
    });
    const engine::Time& time = app.GetEngine().GetTime();
    // Negative until the first frame in Play mode, so the time spent before the play is not
    // counted in it.
    double playStart = -1;
    while (!app.Finished()) {
        app.StepFrame();
        const double now = time.UnscaledTime();
        const game::GameMode mode = parts.game->CurrentGameMode();
        if (mode == game::GameMode::Play && playStart < 0) playStart = now;
        if (mode == game::GameMode::EndSuccess || mode == game::GameMode::EndFail) {
            result.end = mode == game::GameMode::EndSuccess ? LevelPlayResult::End::Won
                                                            : LevelPlayResult::End::Failed;
            result.seconds = now - playStart;
            result.score = parts.game->TotalScore();
            break;
        }
        // The two limits run from different points. This one counts from the start of the run and
        // stops mattering once a play begins; the next counts from the play's start, so a play
        // begun at 12 s times out at 192 s.
        if (playStart < 0 && now >= MAX_START_SECONDS) {
            result.end = LevelPlayResult::End::NeverStarted;
            result.seconds = now;
            break;
        }
        if (playStart >= 0 && now - playStart >= MAX_PLAY_SECONDS) {
            result.end = LevelPlayResult::End::TimedOut;
            result.seconds = now - playStart;
            result.score = parts.game->TotalScore();
            break;
        }
    }
    // The loop can also end because the application finished by itself; `end` then still has its
    // default and needs a reason.
    if (result.end == LevelPlayResult::End::NoRun) result.error = "the run ended before a result";
    app.Finish();
    return result;
}

}  // namespace blobroad
