#include "game/ui/CameraManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void CameraManager::Awake() {
    _coverFadeout = Owner().Find("CoverFadeout");
    if (!_coverFadeout) _coverFadeout = Owner().CreateChild("CoverFadeout");
}

void CameraManager::ChangeToHomeMode() {
    _framing = "home";
    FadeOutFromBlack(nullptr);
}
void CameraManager::ChangeToPlayMode() {
    _framing = "play";
}
void CameraManager::ChangeToGoalMode() {
    _framing = "goal";
}
void CameraManager::ChangeToDropMode() {
    _framing = "drop";
}
void CameraManager::ChangeToEndMode() {
    _framing = "end";
}

void CameraManager::FadeInToBlack(std::function<void()> onComplete) {
    Fade(1.0f, static_cast<int>(engine::Ease::InQuad), std::move(onComplete));
}

void CameraManager::FadeOutFromBlack(std::function<void()> onComplete) {
    Fade(0.0f, static_cast<int>(engine::Ease::OutQuad), std::move(onComplete));
}

void CameraManager::Fade(float to, int ease, std::function<void()> onComplete) {
    engine::TweenEngine& tweens = GetEngine().Tweens();
    engine::SceneObject* cover = _coverFadeout.Get();
    tweens.Kill(cover);
    engine::Tween t =
        tweens.To([this] { return _coverAlpha; }, [this](float a) { _coverAlpha = a; }, to, 0.5f);
    t.SetTarget(cover).SetEase(static_cast<engine::Ease>(ease));
    if (onComplete) t.OnComplete(std::move(onComplete));
}

}  // namespace game
