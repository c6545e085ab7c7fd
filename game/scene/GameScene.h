// GameScene: builds the game's one scene the way an editor scene would hold it: the root, the
// three registries, every manager on its own object, the screens under the view container, the
// mode states as children of the mode manager, the pool templates, and every reference set.
// The game and the tests build it with the same call; the options say what a test leaves out
// or brings itself, and the returned parts are what the caller reads and drives.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/app/Manager.h"
#include "game/scene/ScreensScene.h"
#include "game/ui/CameraManager.h"
#include "game/ui/SoundCatalogue.h"

namespace engine {
class Application;
class SceneObject;
class SoftBodySolver;
}  // namespace engine

namespace game {

class Assets;
class AutoPlayer;
class BaseApplication;
class EndFailGameModeState;
class EndSuccessGameModeState;
class Game;
class HomeGameModeState;
class Level;
class Model;
class PlayGameModeState;
class PlayerTagManager;
class TitlescreenGameModeState;
class User;

/// What to build. The defaults are the game as it ships; randomness comes from the application's
/// seed (engine::ApplicationOptions::seed).
struct GameSceneOptions {
    /// When set, builds the levels instead of reading the level files: called with the level
    /// factory's object, it creates the (inactive) level objects under it and returns them in
    /// play order. Tests give their own levels this way.
    std::function<std::vector<Level*>(engine::SceneObject& levelFactory)> buildLevels;
    /// false: the root stays disabled, so its start-up (frame rate, sound, the first game mode)
    /// never runs and the caller changes the modes itself.
    bool startUp = true;
    /// false: no cameras, fade cover or sky; the camera manager is left unwired, for a caller
    /// that wires a rig of its own.
    bool cameras = true;
    int autoplayPlays = 0;  // above 0: the built-in player plays this many plays, then quits
    std::string levelsDir;  // the level files (content/levels)
    // The localization document; empty: levelsDir/../localization.json. (Initialized here so
    // that brace-initialized options may leave it out.)
    std::string localizationPath = {};
    // The folder of sound clips (one WAV per sound category); empty: levelsDir/../sounds.
    std::string soundsDir = {};
    // Gives the sound clips; empty: SoundCatalogue::Load of SoundsFolder(). The program hands in
    // this way a catalogue it loads on another thread while the window opens.
    std::function<SoundCatalogue()> soundCatalogue = {};
};

/// The folder the scene takes its sound clips from: soundsDir, else levelsDir/../sounds.
std::filesystem::path SoundsFolder(const GameSceneOptions& options);

/// The mode states, children of the mode manager's object in this order.
struct GameModeStates {
    TitlescreenGameModeState* title = nullptr;
    HomeGameModeState* home = nullptr;
    PlayGameModeState* play = nullptr;
    EndFailGameModeState* endFail = nullptr;
    EndSuccessGameModeState* endSuccess = nullptr;
};

/// What BuildGameScene made. The scene owns all of it; the pointers are valid while it holds the
/// objects.
struct GameSceneParts {
    BaseApplication* root = nullptr;
    // The data registry and its records.
    Model* model = nullptr;
    User* user = nullptr;
    Game* game = nullptr;  // the play-state record
    Assets* assets = nullptr;
    // The UI: the canvas holds the screens, then the developer console.
    engine::SceneObject* canvas = nullptr;
    ScreensScene screens;  // the view registry and every screen
    // The manager registry and every manager it holds.
    Manager* registry = nullptr;
    Manager::Entries managers;
    engine::SceneObject* modes = nullptr;  // the mode manager's object; the states are its children
    GameModeStates states;
    std::vector<Level*> levels;                      // under the level factory, in play order
    engine::SceneObject* levelBackground = nullptr;  // each play builds its background under it
    // The player: the body is built under the root, inside its solver; the follow point above
    // the body is the camera target and carries the trigger sensor.
    engine::SoftBodySolver* playerSolver = nullptr;
    engine::SceneObject* playerRoot = nullptr;
    engine::SceneObject* playerFollow = nullptr;
    CameraManager::Wiring cameraRig;  // what the camera manager is wired to; empty without cameras
    PlayerTagManager* playerTags = nullptr;
    AutoPlayer* autoPlayer = nullptr;  // only with autoplayPlays above 0
};

/// Builds the scene into `app`'s engine. Call inside the creation phase (Application::Load):
/// the caller may change what it returns until the phase ends, before any creation step runs.
GameSceneParts BuildGameScene(engine::Application& app, const GameSceneOptions& options);

}  // namespace game
