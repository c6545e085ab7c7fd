// MeshRenderer: draws a mesh with a material at its object's pose. The shared material may be
// shared by many renderers; GetMaterial() gives this renderer its own copy on first use (changes
// then affect this renderer only). Visibility changes reach every component of the object
// (OnBecameVisible / OnBecameInvisible) when a renderer draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    /// Adds a renderer of `mesh` with the shared `material` to `object`.
    static MeshRenderer* Add(SceneObject& object, std::shared_ptr<Mesh> mesh,
                             std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material (copied from the shared one on first call).
    Material& GetMaterial();
    /// Makes `material` this renderer's own material, the one GetMaterial() returns from now on
    /// (a copy made ahead of time, so that the first GetMaterial() does not allocate).
    void SetOwnMaterial(std::shared_ptr<Material> material);
    /// Whether GetMaterial() has given (or SetOwnMaterial set) this renderer its own material.
    bool OwnsMaterial() const { return ownsMaterial_; }

    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool on) { castShadows_ = on; }
    /// Seen by at least one camera in the last rendered frame.
    bool IsVisible() const { return visible_; }
    /// Set by the renderer after each frame; notifies the object's components on a change.
    void SetVisible(bool visible);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    bool castShadows_ = true;
    bool visible_ = false;
};

}  // namespace engine
