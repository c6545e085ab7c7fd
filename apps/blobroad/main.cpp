// blobroad: the game's one entry point. Parses the command line, finds the content, then runs the
// game in a window, or headless (see README.md for the options).
//
// Exit codes: 0 the run went as asked; 1 the content is missing or broken (with --check-levels
// --play: or a level the built-in player cannot win), or something the run was asked to write (a
// screenshot, the trace, the recorded pointer script) was not written; 2 a bad command line or
// input.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/blobroad/CommandLine.h"
#include "apps/blobroad/ContentSearch.h"
#include "apps/blobroad/LevelPlayCheck.h"
#include "engine/core/BackgroundTask.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Application.h"
#include "game/app/Manager.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelWatcher.h"
#include "game/scene/GameScene.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevelsHint = "use --levels-dir DIR to name the folder of level files";

// The level files' folder: --levels-dir, else the first content/levels found by `search`.
// nullopt, with the places looked in said on standard error, when there is none.
std::optional<fs::path> LevelsDir(const blobroad::CommandLine& cl,
                                  const blobroad::ContentSearch& search) {
    if (!cl.levelsDir.empty()) return fs::path(cl.levelsDir);
    if (auto found = search.Find("levels", true)) return found;
    std::fprintf(stderr, "blobroad: no level files: no content/levels folder in %s; %s\n",
                 search.Describe().c_str(), kLevelsHint);
    return std::nullopt;
}

// The level files in `dir`, or an empty list with the reason said on standard error.
std::vector<fs::path> LevelFiles(const fs::path& dir) {
    auto files = game::LevelLoader::LevelFiles(dir);
    if (files.empty())
        std::fprintf(stderr, "blobroad: no level files (*.json) in %s; %s\n", dir.c_str(),
                     kLevelsHint);
    return files;
}

// The texts and the sounds are found on their own, not beside a custom levels folder. When
// there are none, the scene looks beside the levels folder, and says once what is missing.
game::GameSceneOptions SceneOptions(const blobroad::ContentSearch& search) {
    game::GameSceneOptions options;
    if (auto localization = search.Find("localization.json", false))
        options.localizationPath = localization->string();
    if (auto sounds = search.Find("sounds", true)) options.soundsDir = sounds->string();
    return options;
}

// --check-levels --play: plays each good level once, headless, with the built-in player; one
// line a level ("FILE: level N: won in 21.3 s, score 250"). Returns how many were not won.
int PlayLevels(const blobroad::CommandLine& cl, const blobroad::ContentSearch& search,
               const fs::path& dir, const std::vector<game::LevelCheck>& checks) {
    game::GameSceneOptions options = SceneOptions(search);
    options.levelsDir = dir.string();
    const uint64_t seed = cl.app.seed.value_or(1);
    const blobroad::LevelPlayCheck plays(checks, options, seed);
    // The plays' own log stays out of the report; their errors still show.
    engine::SetConsoleLog(true, engine::LogLevel::Error);
    int number = 0, notWon = 0;
    for (const auto& check : checks) {
        if (!check.Ok()) continue;
        const blobroad::LevelPlayResult result = plays.Play(++number);
        if (result.end != blobroad::LevelPlayResult::End::Won) ++notWon;
        std::printf("%s: level %d (seed %llu): %s\n", check.fileName.c_str(), number,
                    static_cast<unsigned long long>(seed), result.Describe().c_str());
        std::fflush(stdout);
    }
    engine::SetConsoleLog(true);
    return notWon;
}

// --check-levels: reads and builds the template of every level file; prints "FILE: OK" or each
// problem; with --play also plays each good level with the built-in player and prints how it
// went. 0 when all are valid (and won), 1 when any is broken (or not won) or none is found.
int CheckLevels(const blobroad::CommandLine& cl, const blobroad::ContentSearch& search) {
    const auto dir = LevelsDir(cl, search);
    if (!dir) return 1;
    const auto files = LevelFiles(*dir);
    if (files.empty()) return 1;
    std::vector<game::LevelCheck> checks;
    int broken = 0;
    for (const auto& path : files) {
        checks.push_back(game::LevelCheck::Run(path));
        if (!checks.back().Ok()) ++broken;
        for (const auto& line : checks.back().lines)
            std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    int notWon = 0;
    if (cl.play) notWon = PlayLevels(cl, search, *dir, checks);
    std::printf("%zu level files in %s, %d broken", files.size(), dir->c_str(), broken);
    if (cl.play) std::printf(", %d not won by the built-in player", notWon);
    std::printf("\n");
    return broken || notWon ? 1 : 0;
}

// A play needs at least one level that loads; the broken ones among others are logged by the
// scene and skipped. The scene builds its levels from the files read here, not reading them
// again. False, with every reason said on standard error, when none loads.
bool ReadLevels(const fs::path& dir, std::size_t fileCount, game::GameSceneOptions& options) {
    std::vector<std::string> errors;
    std::vector<game::LevelFile> files = game::LevelLoader::LoadDirectory(dir, &errors);
    if (!files.empty()) {
        options.buildLevels = [files = std::move(files),
                               errors = std::move(errors)](engine::SceneObject& factory) {
            std::vector<game::Level*> levels = game::LevelLoader::BuildLevels(factory, files);
            for (const auto& message : errors)
                engine::LogError("{}", message);
            return levels;
        };
        return true;
    }
    for (const auto& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "blobroad: none of the %zu level files in %s can be read; %s\n", fileCount,
                 dir.c_str(), kLevelsHint);
    return false;
}

// The game's scene, with what the level maker's options add: the run's own level, the watcher.
game::GameSceneParts BuildScene(engine::Application& app, const blobroad::CommandLine& cl,
                                const game::GameSceneOptions& options) {
    game::GameSceneParts parts = game::BuildGameScene(app, options);
    if (cl.level > 0) {
        parts.game->SetRunLevel(cl.level);
        engine::Log("Level {} chosen with --level: this run saves no progress", cl.level);
    }
    if (cl.watchLevels) {
        auto* watcher =
            parts.registry->Owner().CreateChild("LevelWatcher")->AddComponent<game::LevelWatcher>();
        watcher->SetLevelsDir(options.levelsDir);
        watcher->SetCanvas(parts.canvas);
    }
    return parts;
}

// A recorded run's header names the level its first play starts at, known once the game is home.
void NoteRecordedLevel(engine::Application& app, const game::GameSceneParts& parts) {
    engine::PointerRecorder* recorder = app.Recorder();
    if (!recorder || recorder->HeaderEnded() || !parts.managers.levelFactory->Current()) return;
    const int level = parts.game->CurrentLevel();
    recorder->HeaderLine(fmt::format("level {}", level));
    recorder->AddReplayArguments(fmt::format(" --level {}", level));
    recorder->EndHeader();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = blobroad::ParseCommandLine(args, &error);
    if (!cl) {
        std::fprintf(stderr, "blobroad: %s\n%s", error.c_str(), blobroad::UsageText());
        return 2;
    }
    if (cl->help) {
        std::fputs(blobroad::UsageText(), stdout);
        return 0;
    }

    const blobroad::ContentSearch search = blobroad::ContentSearch::ForThisRun(argv[0]);
    if (cl->checkLevels) return CheckLevels(*cl, search);

    game::GameSceneOptions sceneOptions = SceneOptions(search);
    {
        const auto dir = LevelsDir(*cl, search);
        if (!dir) return 1;
        const auto files = LevelFiles(*dir);
        if (files.empty() || !ReadLevels(*dir, files.size(), sceneOptions)) return 1;
        sceneOptions.levelsDir = dir->string();
    }
    // The sounds decode on another thread while the window and the GL driver come up.
    auto sounds = std::make_shared<engine::BackgroundTask<game::SoundCatalogue>>(
        [folder = game::SoundsFolder(sceneOptions)] { return game::SoundCatalogue::Load(folder); });
    sceneOptions.soundCatalogue = [sounds] { return sounds->Take(); };

    engine::Application app(cl->app);
    if (!app.Init(&error)) {
        std::fprintf(stderr, "blobroad: %s\n", error.c_str());
        return 2;
    }
    // No display: the run is headless. With nothing to end it, the built-in player plays a
    // level (and quits), rather than a run that goes on unseen.
    if (!app.NoDisplay().empty()) {
        const bool bounded = cl->app.seconds >= 0 || cl->app.frames >= 0 || cl->autoplay;
        if (!bounded && !cl->app.inputPath.empty()) {
            std::fprintf(stderr,
                         "blobroad: no display, and a headless replay of %s would never end: "
                         "add --seconds S or --frames N\n",
                         cl->app.inputPath.c_str());
            return 2;
        }
        std::fprintf(stderr,
                     "blobroad: no display: running headless (use --headless to choose this "
                     "yourself)\n");
        if (!bounded) cl->autoplay = true;
    }

    if (cl->autoplay) sceneOptions.autoplayPlays = cl->plays > 0 ? cl->plays : 1;
    game::GameSceneParts parts;
    app.Load([&](engine::Application& a) { parts = BuildScene(a, *cl, sceneOptions); });
    while (!app.Finished()) {
        app.StepFrame();
        NoteRecordedLevel(app, parts);
    }
    const engine::RunSummary summary = app.Finish();
    if (app.IsHeadless()) {
        // Keep standard output pure JSON lines when the trace goes there.
        std::FILE* out = cl->app.tracePath == "-" ? stderr : stdout;
        std::fprintf(out, "%s\n", summary.Describe(app.GetEngine().GetTrace()).c_str());
    }
    // Each failure was logged as an error when it happened.
    return summary.Succeeded() ? 0 : 1;
}
