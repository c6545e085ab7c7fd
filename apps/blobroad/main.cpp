// blobroad: the game's one entry point. Parses the command line, then runs the game in a window,
// or headless (see README.md for the options).
#include <cstdio>
#include <string>
#include <vector>

#include "apps/blobroad/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "game/scene/GameScene.h"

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

    engine::Application app(cl->app);
    if (!app.Init(&error)) {
        std::fprintf(stderr, "blobroad: %s\n", error.c_str());
        return 2;
    }

    game::GameSceneOptions sceneOptions;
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
