// GameScene: builds the game's one scene the way an editor scene would hold it: the root, the
// three registries, every manager on its own object, the screens under the view container, the
// mode states as children of the mode manager, the pool templates, and every reference set.
#pragma once

#include <string>

namespace engine {
class Application;
}

namespace game {

struct GameSceneOptions {
    int autoplayPlays = 0;  // above 0: the built-in player plays this many plays, then quits
    std::string levelsDir;  // the level files (content/levels)
    // The localization document; empty: levelsDir/../localization.json. (Initialized here so
    // that brace-initialized options may leave it out.)
    std::string localizationPath = {};
};

/// Builds the scene into `app`'s engine. Call inside the creation phase (Application::Load).
void BuildGameScene(engine::Application& app, const GameSceneOptions& options);

}  // namespace game
