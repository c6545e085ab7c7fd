#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void CameraBrain::LateUpdate() {
    const Time& time = GetTime();
    ManualUpdate(ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* live = GetEngine().Module<VirtualCameraRegistry>().Live();
    if (live != live_.Get()) {
        // No blends: switching cameras cuts, and a cut must not damp from a stale pose.
        if (live) live->InvalidatePreviousState();
        live_ = live;
    }
    if (!live) return;
    const CameraPose& pose = live->UpdateState(deltaTime);
    Owner().SetPosition(pose.position);
    Owner().SetRotation(pose.rotation);
}

}  // namespace engine
