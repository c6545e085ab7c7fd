// blobroad: the game's one entry point. Parses the command line, then runs the game in a window,
// or headless (see README.md for the options).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/blobroad/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Application.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLoader.h"
#include "game/scene/GameScene.h"

namespace {

// The level files' folder: --levels-dir, else the first content/levels found from the working
// directory upwards, then from the executable's folder upwards.
std::optional<std::filesystem::path> LevelsDir(const blobroad::CommandLine& cl, const char* argv0) {
    if (!cl.levelsDir.empty()) return std::filesystem::path(cl.levelsDir);
    std::error_code ec;
    return game::LevelLoader::FindLevelsDir(
        {std::filesystem::current_path(ec), std::filesystem::absolute(argv0, ec).parent_path()});
}

// --check-levels: reads and builds the template of every level file; prints "FILE: OK" or each
// problem; 0 when all are valid, 1 when any is broken or none is found.
int CheckLevels(const blobroad::CommandLine& cl, const char* argv0) {
    const auto found = LevelsDir(cl, argv0);
    if (!found) {
        std::fprintf(stderr, "blobroad: no content/levels folder found; use --levels-dir\n");
        return 1;
    }
    const std::filesystem::path dir = *found;
    const auto files = game::LevelLoader::LevelFiles(dir);
    if (files.empty()) {
        std::fprintf(stderr, "blobroad: %s: no level files (*.json) found\n", dir.c_str());
        return 1;
    }
    int broken = 0;
    for (const auto& path : files) {
        std::vector<std::string> errors;
        if (auto file = game::LevelFile::Load(path.string(), &errors)) {
            try {
                game::LevelLoader::BuildTemplate(*file);
            } catch (const std::exception& e) {
                errors.push_back(path.filename().string() + ": cannot be built: " + e.what());
            }
        }
        if (errors.empty()) {
            std::printf("%s: OK\n", path.filename().c_str());
        } else {
            ++broken;
            for (const auto& e : errors)
                std::printf("%s\n", e.c_str());
        }
    }
    std::printf("%zu level files in %s, %d broken\n", files.size(), dir.c_str(), broken);
    return broken ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto cl = blobroad::ParseCommandLine(args, &error);
    if (!cl) {
        std::fprintf(stderr, "blobroad: %s\n%s", error.c_str(), blobroad::UsageText());
        return 2;
    }
    if (cl->help) {
        std::fputs(blobroad::UsageText(), stdout);
        return 0;
    }

    if (cl->checkLevels) return CheckLevels(*cl, argv[0]);

    engine::Application app(cl->app);
    if (!app.Init(&error)) {
        std::fprintf(stderr, "blobroad: %s\n", error.c_str());
        return 2;
    }

    game::GameSceneOptions sceneOptions;
    if (auto dir = LevelsDir(*cl, argv[0])) sceneOptions.levelsDir = dir->string();
    if (cl->autoplay) sceneOptions.autoplayPlays = cl->plays > 0 ? cl->plays : 1;
    const engine::RunSummary summary =
        app.Run([&](engine::Application& a) { game::BuildGameScene(a, sceneOptions); });
    if (app.IsHeadless()) {
        // Keep standard output pure JSON lines when the trace goes there.
        std::FILE* out = cl->app.tracePath == "-" ? stderr : stdout;
        std::fprintf(out, "%s\n", summary.Describe(app.GetEngine().GetTrace()).c_str());
    }
    return 0;
}
