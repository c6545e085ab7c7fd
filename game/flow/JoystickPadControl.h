// JoystickPadControl: the on-screen joystick pad. A floating joystick whose first press starts a
// play from the home mode; its background and handle fade in from transparent white while the
// stick is pushed.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/FloatingJoystick.h"

namespace engine {
class Image;
}

namespace game {

class GameModeManager;

class JoystickPadControl : public engine::FloatingJoystick {
public:
    /// Above this input magnitude the pad fades in.
    static constexpr float FADE_THRESHOLD = 0.03f;
    /// The fade's lerp factor per second of game time (times the frame's delta time).
    static constexpr float FADE_SPEED = 10.0f;

    void SetGameManager(GameModeManager* manager) { _gameManager = manager; }

    void Start() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

protected:
    void HandleInput(float magnitude, const engine::Vector2& direction, float radius) override;

private:
    void SetTransparent();

    engine::Ref<GameModeManager> _gameManager;
    engine::Ref<engine::Image> _imageBackground;  // looked up at start
    engine::Ref<engine::Image> _imageHandle;
};

}  // namespace game
