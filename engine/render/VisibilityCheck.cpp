#include "engine/render/VisibilityCheck.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/Frustum.h"

namespace engine {
namespace {

bool SeenBy(const MeshRenderer& r, const Matrix4& viewProj, uint32_t mask, uint32_t layerBit) {
    if (!(layerBit & mask)) return false;
    const std::shared_ptr<Material>& m = r.SharedMaterial();
    if (m && m->Shader() == ShaderKind::Sky) return true;
    const std::shared_ptr<Mesh>& mesh = r.GetMesh();
    if (!mesh || mesh->indices.empty()) return false;
    const Bounds world = gl::TransformBounds(mesh->GetBounds(), r.Owner().LocalToWorld());
    return gl::Frustum(viewProj).Intersects(world);
}

}  // namespace

void VisibilityCheck::Run(const RenderWorld& world) {
    views_.clear();
    for (const Camera* camera : world.Cameras())
        views_.push_back(
            {camera->ProjectionMatrix() * camera->ViewMatrix(), camera->CullingMask()});
    results_.clear();
    for (MeshRenderer* r : world.Meshes()) {
        const int layer = r->Owner().Layer();
        const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0;
        bool visible = false;
        for (const View& v : views_)
            visible = visible || SeenBy(*r, v.viewProj, v.mask, layerBit);
        results_.push_back({r, visible});
    }
    // A callback may disable another renderer, which then reads invisible already.
    for (const Result& result : results_)
        if (result.renderer->IsActiveAndEnabled()) result.renderer->SetVisible(result.visible);
}

}  // namespace engine
