// The game's scene as tests build it: the scene builder's options for the content of the source
// tree, and levels of a test's own in place of the level files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "game/level/Level.h"
#include "game/scene/GameScene.h"

namespace testsupport {

/// The game as it ships: the level files and the texts of the source tree.
inline game::GameSceneOptions ShippedScene() {
    game::GameSceneOptions options;
    options.levelsDir = std::string(BLOBROAD_SOURCE_DIR) + "/content/levels";
    return options;
}

/// The game with one plain level (a straight road to a hole, nothing on it) in place of the
/// shipped ones: for tests that read pixels of what they put there themselves.
inline game::GameSceneOptions PlainLevelScene() {
    game::GameSceneOptions options;
    options.levelsDir = std::string(BLOBROAD_SOURCE_DIR) + "/tests/support/levels/plain";
    options.localizationPath = std::string(BLOBROAD_SOURCE_DIR) + "/content/localization.json";
    return options;
}

/// Levels for GameSceneOptions::buildLevels: one inactive level object per name, in this order,
/// each with `background` at (1, 2, 3), turned 90 degrees about y.
inline std::function<std::vector<game::Level*>(engine::SceneObject&)> TestLevels(
    std::vector<std::string> names, engine::Prefab background = {}) {
    return [names = std::move(names),
            background = std::move(background)](engine::SceneObject& factory) {
        std::vector<game::Level*> levels;
        for (const std::string& name : names) {
            engine::SceneObject* o = factory.CreateChild(name);
            auto* level = o->AddComponent<game::Level>();
            level->SetBackgroundData({background, {1, 2, 3}, {0, 90, 0}, 1});
            o->SetActive(false);
            levels.push_back(level);
        }
        return levels;
    };
}

/// The game's scene around a test that runs the modes itself, with its own levels: the root's
/// start-up stays out.
inline game::GameSceneOptions TestLevelsScene(std::vector<std::string> names,
                                              engine::Prefab background = {}) {
    game::GameSceneOptions options = ShippedScene();
    options.startUp = false;
    options.buildLevels = TestLevels(std::move(names), std::move(background));
    return options;
}

}  // namespace testsupport
