// CameraManager: the camera framings (home, play, goal, drop, end) and the full-view fades.
// The fades are real tweens of the cover's alpha (0.5 s; a new fade kills the running one and its
// completion step); the framings are recorded until the camera rig is drawn.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/app/Element.h"

namespace game {

class CameraManager : public Element {
public:
    void ChangeToHomeMode();
    void ChangeToPlayMode();
    void ChangeToGoalMode();
    void ChangeToDropMode();
    void ChangeToEndMode();
    /// Cover fades in to black over 0.5 s, then `onComplete` (may be empty).
    void FadeInToBlack(std::function<void()> onComplete);
    /// Cover fades out over 0.5 s, then `onComplete` (may be empty).
    void FadeOutFromBlack(std::function<void()> onComplete);

    /// The last framing asked for ("home", "play", ...); empty before the first.
    const std::string& Framing() const { return _framing; }
    /// The cover's alpha: 1 is black.
    float CoverAlpha() const { return _coverAlpha; }

    void Awake() override;

private:
    void Fade(float to, int ease, std::function<void()> onComplete);  // ease: engine::Ease

    std::string _framing;
    float _coverAlpha = 1.0f;  // black at start
    engine::Ref<engine::SceneObject> _coverFadeout;
};

}  // namespace game
