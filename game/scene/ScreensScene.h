// ScreensScene: the screens' part of the scene: the view registry and its container under the UI
// canvas, and every screen with its container, images, texts and buttons, laid out for the
// canvas's reference resolution.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class View;

struct ScreensScene {
    View* view = nullptr;
    engine::SceneObject* viewContainer = nullptr;  // direct children are the screens
    engine::SceneObject* guiRoot = nullptr;        // the game's UI (what hiding the GUI turns off)
};

/// Builds the screens under `canvas` (an object with Canvas, CanvasScaler and RectTransform).
ScreensScene BuildScreens(engine::SceneObject& canvas);

}  // namespace game
