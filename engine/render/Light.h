// Light: the directional sun. It shines along its object's forward axis; the render world keeps
// the ambient colour and uses the first enabled light.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    bool castsShadows = true;

    Vector3 Direction() const { return Owner().Forward(); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
