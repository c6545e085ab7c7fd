// VirtualCamera: one candidate pose for the real camera. It follows a target through the
// Transposer on its object (if any) and turns with its own transform's rotation; the CameraBrain
// on the main camera picks the live one (highest priority among the enabled) and copies its pose.
// Registered with the VirtualCameraRegistry while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

/// Where a camera stands and where it looks, in world space.
struct CameraPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

class VirtualCamera : public Component {
public:
    /// The object the transposer follows; null (or destroyed): the camera stays where its object
    /// is.
    SceneObject* Follow() const { return follow_.Get(); }
    void SetFollow(SceneObject* target) { follow_ = target; }
    /// Higher wins; among equals the one enabled last wins.
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    /// Drops the previous pose: the next update places the camera at once, without damping.
    void InvalidatePreviousState() { previousStateValid_ = false; }
    bool PreviousStateIsValid() const { return previousStateValid_; }

    /// Computes this frame's pose: the transposer places it (damped unless the previous state is
    /// invalid), the object's world rotation turns it. Moves this object to the pose's position.
    /// The brain calls it once a frame on the live camera; `deltaTime` in seconds.
    const CameraPose& UpdateState(float deltaTime);
    /// The pose of the last update.
    const CameraPose& State() const { return state_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<SceneObject> follow_;
    int priority_ = 10;
    bool previousStateValid_ = false;
    CameraPose state_;
};

}  // namespace engine
