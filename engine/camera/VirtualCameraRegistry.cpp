/*
 * Lists the enabled cameras and finds the live one by a fresh scan on each call, so priority
 * changes need no notice.
 */
#include "engine/camera/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"

namespace engine {

void VirtualCameraRegistry::Add(VirtualCamera* camera) {
    // Prevents a double entry and moves a camera added again to the end.
    Remove(camera);
    cameras_.push_back(camera);
}

void VirtualCameraRegistry::Remove(VirtualCamera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

VirtualCamera* VirtualCameraRegistry::Live() const {
    VirtualCamera* live = nullptr;
    // With >= the later of equals wins: priorities 10, 20, 20 give the third.
    for (VirtualCamera* c : cameras_)
        if (!live || c->Priority() >= live->Priority()) live = c;
    return live;
}

}  // namespace engine
