// TexturePaint: the small pieces the game's drawn-in-code images are painted with: a shape's
// coverage from its signed distance, straight-alpha "over" blending, an ellipse's distance.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace game::paint {

/// Coverage of a shape at signed distance `d` (negative inside): a ramp one `pixel` wide at the
/// edge.
inline float Cover(float d, float pixel) {
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

/// `top` with coverage `a` over `under` (straight alpha).
inline engine::Color Over(const engine::Color& under, const engine::Color& top, float a) {
    const float ta = top.a * a;
    const float outA = ta + under.a * (1 - ta);
    if (outA <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * ta + u * under.a * (1 - ta)) / outA; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), outA};
}

/// Signed distance to an ellipse, close enough near its edge.
inline float Ellipse(engine::Vector2 p, engine::Vector2 centre, engine::Vector2 radii) {
    const engine::Vector2 q = (p - centre) / radii;
    return (glm::length(q) - 1) * std::min(radii.x, radii.y);
}

}  // namespace game::paint
