/*
 * Computes the pose that the brain copies, and keeps the camera in the registry from OnEnable to
 * OnDisable.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

const CameraPose& VirtualCamera::UpdateState(float deltaTime) {
    SceneObject& self = Owner();
    Transposer* transposer = GetComponent<Transposer>();
    SceneObject* target = follow_.Get();
    if (transposer && transposer->Enabled() && target) {
        // Advance damps from the Transposer's own last position, so a position set on this object
        // by hand is overwritten here.
        const Vector3 position =
            transposer->Advance(target->Position(), deltaTime, !previousStateValid_);
        // The object shows where the camera is, so children and gizmos follow it.
        self.SetPosition(position);
    }
    // Read back from the object, so the pose also holds when nothing is followed.
    state_.position = self.Position();
    state_.rotation = self.Rotation();
    previousStateValid_ = true;
    return state_;
}

void VirtualCamera::OnEnable() {
    GetEngine().Module<VirtualCameraRegistry>().Add(this);
}

void VirtualCamera::OnDisable() {
    GetEngine().Module<VirtualCameraRegistry>().Remove(this);
}

}  // namespace engine
