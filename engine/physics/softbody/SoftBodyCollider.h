// SoftBodyCollider: makes the Collider on its object collide with cloth particles, with a
// thickness added to its surface.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Collider;

class SoftBodyCollider : public Component {
public:
    float thickness = 0.03f;  // world units
    Collider* GetCollider() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
