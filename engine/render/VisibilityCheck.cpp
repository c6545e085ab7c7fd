/*
 * Works out which mesh renderers the cameras can see, using the CPU only. Run turns each camera
 * into a frustum and a layer mask, tests every mesh renderer against these views and stores the
 * answers, then hands them out in a second loop. The two lists are refilled on each call and carry
 * nothing over.
 */
#include "engine/render/VisibilityCheck.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/Frustum.h"

namespace engine {
namespace {

// Skies fill every view they are drawn in; other renderers need a mesh.
enum class Kind { Sky, Mesh, Nothing };

// The material is looked at first because a sky counts without any mesh; a mesh with no indices
// counts as nothing to see.
Kind KindOf(const MeshRenderer& r) {
    const std::shared_ptr<Material>& m = r.SharedMaterial();
    if (m && m->Shader() == ShaderKind::Sky) return Kind::Sky;
    const std::shared_ptr<Mesh>& mesh = r.GetMesh();
    return mesh && !mesh->indices.empty() ? Kind::Mesh : Kind::Nothing;
}

}  // namespace

void VisibilityCheck::Run(const RenderWorld& world) {
    views_.clear();
    for (const Camera* camera : world.Cameras())
        views_.push_back({gl::Frustum(camera->ProjectionMatrix() * camera->ViewMatrix()),
                          camera->CullingMask()});
    results_.clear();
    for (MeshRenderer* r : world.Meshes()) {
        const int layer = r->Owner().Layer();
        // A layer outside 0..31 gets no bit, so it matches no mask, and the shift stays in its
        // defined range.
        const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0;
        const Kind kind = KindOf(*r);
        bool visible = false;
        if (kind != Kind::Nothing) {
            const Bounds box = kind == Kind::Mesh ? gl::TransformBounds(r->GetMesh()->GetBounds(),
                                                                        r->Owner().LocalToWorld())
                                                  : Bounds{};
            for (const View& v : views_)
                visible = visible ||
                          ((layerBit & v.mask) && (kind == Kind::Sky || v.frustum.Intersects(box)));
        }
        results_.push_back({r, visible});
    }
    // A callback may disable another renderer, which then reads invisible already.
    for (const Result& result : results_)
        if (result.renderer->IsActiveAndEnabled()) result.renderer->SetVisible(result.visible);
}

}  // namespace engine
