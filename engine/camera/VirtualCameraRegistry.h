// VirtualCameraRegistry: the enabled virtual cameras of one engine, in the order they were
// enabled, and which of them is live. An engine module (Engine::Module<VirtualCameraRegistry>());
// the cameras add and remove themselves, so the brain never searches the scene.
#pragma once

#include <vector>

namespace engine {

class Engine;
class VirtualCamera;

class VirtualCameraRegistry {
public:
    explicit VirtualCameraRegistry(Engine&) {}

    void Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);

    /// The highest-priority camera; among equals the one enabled last. nullptr when none.
    VirtualCamera* Live() const;
    const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }

private:
    std::vector<VirtualCamera*> cameras_;  // non-owning, in enabling order
};

}  // namespace engine
