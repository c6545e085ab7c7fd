/*
 * Turns pointer events on a hit area into a direction and a magnitude. A press positions the
 * background and then runs OnDrag, so press and drag share one path through ToArea and
 * HandleInput. Input is accepted only between a press and its release, and only with a background
 * assigned.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FloatingJoystick::Start() {
    if (background) {
        background->anchorMin = background->anchorMax = {0, 0};
        background->pivot = {0.5f, 0.5f};
        background->Owner().SetActive(false);
    }
    if (handle) {
        handle->anchorMin = handle->anchorMax = {0.5f, 0.5f};
        handle->anchoredPosition = {0, 0};
    }
}

Vector2 FloatingJoystick::ToArea(const Vector2& screenPixels) const {
    auto* area = GetComponent<RectTransform>();
    if (!area) return screenPixels;
    const Canvas* canvas = area->GetCanvas();
    const Vector2 canvasPoint = canvas ? canvas->ScreenToCanvas(screenPixels) : screenPixels;
    // Subtracting the rectangle's minimum moves the origin to the area's bottom-left corner, where
    // Start anchors the background.
    return area->FromCanvas(canvasPoint) - area->Rect().Min();
}

void FloatingJoystick::OnPointerDown(const PointerEventData& data) {
    pressed_ = true;
    if (background) {
        background->anchoredPosition = ToArea(data.position);
        background->Owner().SetActive(true);
    }
    OnDrag(data);
}

void FloatingJoystick::OnDrag(const PointerEventData& data) {
    if (!pressed_ || !background) return;
    const float radius = background->sizeDelta.x * 0.5f * handleRange;
    if (radius <= 0) return;
    const Vector2 offset = ToArea(data.position) - background->anchoredPosition;
    const float length = glm::length(offset);
    const Vector2 direction = length > 0 ? offset / length : Vector2{0, 0};
    // With a radius of 100, a pull of 50 gives 0.5 and a pull of 250 gives 1.
    HandleInput(length >= radius ? 1.0f : length / radius, direction, radius);
}

void FloatingJoystick::HandleInput(float magnitude, const Vector2& direction, float radius) {
    // Magnitudes past the dead zone are not rescaled: with 0.2, an input of 0.3 stays 0.3.
    input_ = magnitude < deadZone ? Vector2{0, 0} : direction * magnitude;
    if (handle) handle->anchoredPosition = input_ * radius;
}

void FloatingJoystick::OnPointerUp(const PointerEventData& /*data*/) {
    pressed_ = false;
    input_ = {0, 0};
    if (handle) handle->anchoredPosition = {0, 0};
    if (background) background->Owner().SetActive(false);
}

}  // namespace engine
