// FloatingJoystick: an on-screen joystick that appears where the finger goes down. It sits on a
// hit area (an object with a raycast Graphic, usually a transparent full-screen Image); a press
// places the background under the pointer and shows it, dragging moves the handle toward the
// pointer within the background's radius, and a release hides it and zeroes the input. Each drag
// reports the input (magnitude 0..1, direction, radius) to HandleInput, which subclasses extend.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

class FloatingJoystick : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IDragHandler {
public:
    /// The background ring, a child of the hit area (its anchors are set to the area's bottom-left
    /// corner at start); the handle is its child, centred on it.
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    /// The handle's reach as a fraction of the background's half width.
    float handleRange = 1;
    /// Input magnitudes below this (0..1) read as zero.
    float deadZone = 0;

    /// The input: direction times magnitude, each axis -1..1 (zero when not pressed).
    Vector2 Input() const { return input_; }
    float Magnitude() const { return glm::length(input_); }
    bool Pressed() const { return pressed_; }

    void Start() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    /// Takes one input update: `magnitude` 0..1, `direction` of unit length (or zero) and the
    /// handle's reach `radius` in canvas units. The base applies the dead zone and moves the
    /// handle.
    virtual void HandleInput(float magnitude, const Vector2& direction, float radius);

private:
    /// A screen point (pixels) in the hit area's layout space, canvas units.
    Vector2 ToArea(const Vector2& screenPixels) const;

    Vector2 input_{0, 0};
    bool pressed_ = false;
};

}  // namespace engine
