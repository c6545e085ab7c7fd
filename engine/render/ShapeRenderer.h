// Flat vector shapes in the object's local XY plane, drawn anti-aliased (signed distance in the
// fragment shader, one quad each):
//   DiscShape: a filled disc (thickness 0) or a ring of `thickness`, optionally only the arc from
//              angleStart to angleEnd (degrees, counter-clockwise from +X).
//   RectangleShape: a filled rectangle (thickness 0) or its outline of `thickness`, with rounded
//              corners of cornerRadius.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ShapeRenderer : public Component {
public:
    Color color = Color::White();
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
};

class DiscShape : public ShapeRenderer {
public:
    float radius = 0.5f;
    float thickness = 0;  // 0: filled
    float angleStart = 0, angleEnd = 360;
};

class RectangleShape : public ShapeRenderer {
public:
    float width = 1, height = 1;
    float thickness = 0;  // 0: filled
    float cornerRadius = 0;
};

}  // namespace engine
