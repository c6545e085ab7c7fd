#include "game/flow/JoystickPadControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/BasicGameModeState.h"
#include "game/flow/GameModeManager.h"

namespace game {
namespace {

// One channel as an 8-bit value, rounded, as colours are stored on the device.
int ToByte(float c) {
    return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Linear interpolation of two colours in 8-bit channels, `t` clamped to 0..1 and each result
// truncated to a whole byte: a small factor still moves every channel by whole steps.
engine::Color Lerp32(const engine::Color& a, const engine::Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](float from, float to) {
        const int x = ToByte(from), y = ToByte(to);
        return float(int(float(x) + float(y - x) * t)) / 255.0f;
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

}  // namespace

void JoystickPadControl::Start() {
    FloatingJoystick::Start();
    _imageBackground = background ? background->GetComponent<engine::Image>() : nullptr;
    _imageHandle = handle ? handle->GetComponent<engine::Image>() : nullptr;
}

void JoystickPadControl::SetTransparent() {
    const engine::Color clear{1, 1, 1, 0};
    if (_imageBackground) _imageBackground->color = clear;
    if (_imageHandle) _imageHandle->color = clear;
}

void JoystickPadControl::OnPointerDown(const engine::PointerEventData& data) {
    FloatingJoystick::OnPointerDown(data);
    if (background) background->Owner().SetActive(true);
    SetTransparent();
    GameModeManager* modes = _gameManager.Get();
    if (modes && modes->modeState && modes->modeState->mode == GameMode::Home)
        modes->Change(GameMode::Play, 0);
}

void JoystickPadControl::OnPointerUp(const engine::PointerEventData& data) {
    FloatingJoystick::OnPointerUp(data);
    SetTransparent();
}

void JoystickPadControl::HandleInput(float magnitude, const engine::Vector2& direction,
                                     float radius) {
    FloatingJoystick::HandleInput(magnitude, direction, radius);
    if (magnitude <= FADE_THRESHOLD) return;
    const float t = GetTime().DeltaTime() * FADE_SPEED;
    if (_imageBackground)
        _imageBackground->color = Lerp32(_imageBackground->color, engine::Color::White(), t);
    if (_imageHandle) _imageHandle->color = Lerp32(_imageHandle->color, engine::Color::White(), t);
}

}  // namespace game
