// DebugConsoleScene: the developer console's part of the scene: its trigger, the dimming
// background, the panel's controls and the status line under the UI canvas, wired to the console
// manager on `managerObject`.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class DebugConsoleManager;

/// Adds the console manager to `managerObject` and its UI under `canvas`; `guiRoot` is the game's
/// UI root that the hide-GUI switch turns off (may be null). Call inside the creation phase: the
/// manager's creation step reads the references set here.
DebugConsoleManager* BuildDebugConsole(engine::SceneObject& canvas,
                                       engine::SceneObject& managerObject,
                                       engine::SceneObject* guiRoot);

}  // namespace game
