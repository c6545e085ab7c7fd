// RigidbodyTimeScale: a rigid body in its own slow motion. Scale p divides the body's mass by p and
// multiplies its velocities by p (the previous scale undone first); every physics step adds
// fixedDeltaTime × p × gravity ÷ mass to its velocity. Each frame the scale is 0.05 while the
// primary pointer is held, else 1. Below RigidbodyFreeze::kMinimumScale the body is frozen instead
// (see RigidbodyFreeze) and given its state back when a larger scale is set.
#pragma once

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/timescale/RigidbodyFreeze.h"

namespace engine {
class RigidBody;
}

namespace game {

class RigidbodyTimeScale : public Element {
public:
    static constexpr float kHeldTimeScale = 0.05f;  // while the primary pointer is held

    float TimeScale() const { return _timeScale; }
    /// Undoes the previous scale (unless none was applied yet), then applies |scale|.
    void SetTimeScale(float scale);
    /// The scale applied at creation (editor value, default 1).
    void SetInitialTimeScale(float scale) { _timeScale = scale; }

    /// Finds the body on this object and applies the editor-set scale.
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    float _timeScale = 1;
    engine::Ref<engine::RigidBody> _rigidbody;
    bool first = true;  // no scale applied yet
    RigidbodyFreeze _freeze;
};

}  // namespace game
