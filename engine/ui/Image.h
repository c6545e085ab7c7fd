// Image: a rectangle of solid colour or a sprite (a Texture, tinted by the colour), with rounded
// corners and an optional fill: horizontal (a bar that grows from one side) or radial (a pie
// swept from the top). A fill narrows what is drawn and what is hit.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

enum class ImageFill { None, Horizontal, Radial360 };

class Image : public Graphic {
public:
    /// The picture; null draws the colour alone.
    std::shared_ptr<Texture> sprite;
    /// Corner radius, canvas units (clamped to half the shorter side when drawn).
    float cornerRadius = 0;
    ImageFill fillMethod = ImageFill::None;
    /// 0..1: the shown part of a filled image.
    float fillAmount = 1;
    /// Horizontal: grow from the right edge instead of the left.
    bool fillFromRight = false;
    /// Radial: sweep clockwise from the top (else counter-clockwise).
    bool fillClockwise = true;

    bool HitTest(const Vector2& canvasPoint) const override;
};

}  // namespace engine
