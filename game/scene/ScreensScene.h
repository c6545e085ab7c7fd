// ScreensScene: the screens' part of the scene: the view registry and its container under the UI
// canvas, and every screen with its container, images, texts and buttons, laid out for the
// canvas's reference resolution.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class DamageScreen;
class FailScreen;
class HomeScreen;
class LevelProgressScreen;
class ScoreScreen;
class SettingsPanel;
class SuccessScreen;
class TitleScreen;
class View;

/// What BuildScreens made; the scene owns all of it.
struct ScreensScene {
    View* view = nullptr;
    engine::SceneObject* viewContainer = nullptr;  // direct children are the screens
    engine::SceneObject* guiRoot = nullptr;        // the game's UI (what hiding the GUI turns off)
    TitleScreen* title = nullptr;
    HomeScreen* home = nullptr;
    LevelProgressScreen* levelProgress = nullptr;
    ScoreScreen* score = nullptr;
    SuccessScreen* success = nullptr;
    FailScreen* fail = nullptr;
    DamageScreen* damage = nullptr;
    SettingsPanel* settings = nullptr;  // opened from the home screen
};

/// Builds the screens under `canvas` (an object with Canvas, CanvasScaler and RectTransform) and
/// registers them with the View. Call inside the creation phase, so that the screens' creation
/// step finds their parts. The success screen's confetti is drawn in 3D by the camera that draws
/// the canvas's layer (the UI camera, at the origin looking along +z), 10 units in front of it.
ScreensScene BuildScreens(engine::SceneObject& canvas);

}  // namespace game
