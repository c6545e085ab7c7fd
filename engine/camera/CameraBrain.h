// CameraBrain: sits on the object of the real camera (the one with the engine::Camera) and, each
// LateUpdate, moves that object to the pose of the live virtual camera. A change of live camera is
// a cut: the new camera's previous state is dropped so it lands at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    /// true: damping runs in real time, so the rig still moves while the game time scale is 0.
    bool ignoreTimeScale = false;

    /// The camera applied by the last update, or nullptr.
    VirtualCamera* LiveCamera() const { return live_.Get(); }

    /// Applies the live camera for a frame of `deltaTime` seconds (LateUpdate calls it).
    void ManualUpdate(float deltaTime);

    void LateUpdate() override;

private:
    Ref<VirtualCamera> live_;
};

}  // namespace engine
