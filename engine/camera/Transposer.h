// Transposer: places its VirtualCamera at the follow target's world position plus a follow
// offset, moving towards that point with per-axis damping. The offset is in world space (not
// turned with the target), so a rolling target never swings the camera. It has no update of its
// own: the brain advances it through the virtual camera, so component order never matters.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transposer : public Component {
public:
    /// World-space offset from the target to the camera, world units. Tweenable through
    /// TweenEngine::To(getter, setter, ...) with this component as the target.
    const Vector3& FollowOffset() const { return followOffset_; }
    void SetFollowOffset(const Vector3& offset) { followOffset_ = offset; }
    /// Seconds to close 99% of the gap on each axis; 0 is rigid. Negative is an argument error.
    const Vector3& Damping() const { return damping_; }
    void SetDamping(const Vector3& seconds);

    /// Moves the camera position for a frame of `deltaTime` seconds towards `targetPosition` +
    /// offset and returns it; with `snap` (or before the first call) it lands there at once.
    Vector3 Advance(const Vector3& targetPosition, float deltaTime, bool snap);
    /// The position of the last Advance.
    const Vector3& Position() const { return position_; }

private:
    Vector3 followOffset_{0, 0, -10};
    Vector3 damping_{1, 1, 1};  // seconds per axis
    Vector3 position_{0, 0, 0};
    bool hasPosition_ = false;
};

}  // namespace engine
