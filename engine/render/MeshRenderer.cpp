#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace engine {

MeshRenderer* MeshRenderer::Add(SceneObject& object, std::shared_ptr<Mesh> mesh,
                                std::shared_ptr<Material> material) {
    auto* r = object.AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;  // a previous instance is dropped
}

Material& MeshRenderer::GetMaterial() {
    if (!ownsMaterial_) {
        material_ = material_ ? std::make_shared<Material>(*material_)
                              : std::make_shared<Material>(ShaderKind::Lit, "Default");
        ownsMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::SetOwnMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = material_ != nullptr;
}

// The callbacks reach every component of the object, enabled or not. Components added by a
// callback are not notified of this change; an exception is logged and the others still run.
void MeshRenderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    SceneObject& owner = Owner();
    const int count = owner.ComponentCount();
    for (int i = 0; i < count && i < owner.ComponentCount(); ++i) {
        Component* c = owner.ComponentAt(i);
        try {
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        } catch (const std::exception& e) {
            LogError("Exception in {}.{} on '{}': {}", c->TypeName(),
                     visible ? "OnBecameVisible" : "OnBecameInvisible", owner.Name(), e.what());
        }
    }
}

void MeshRenderer::OnEnable() {
    GetEngine().Module<RenderWorld>().Add(this);
}

// A renderer that stops drawing is invisible to every camera. While its object is being destroyed
// the other components may already be gone, so they are not told.
void MeshRenderer::OnDisable() {
    GetEngine().Module<RenderWorld>().Remove(this);
    if (Owner().IsDestroying())
        visible_ = false;
    else
        SetVisible(false);
}

}  // namespace engine
