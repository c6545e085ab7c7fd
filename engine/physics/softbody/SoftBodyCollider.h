// SoftBodyCollider: makes the Collider on its object collide with cloth particles, with a
// thickness added to its surface.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;

class SoftBodyCollider : public Component {
public:
    float thickness = 0.03f;  // world units
    /// The first Collider on this object, or nullptr. Asked for every particle contact, so the
    /// one found is kept until it is destroyed.
    Collider* GetCollider() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Ref<Collider> collider_;
};

}  // namespace engine
