/*
 * Puts a shape on the RenderWorld's list when it is enabled and takes it off when disabled.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void ShapeRenderer::OnEnable() {
    GetEngine().Module<RenderWorld>().Add(this);
}

void ShapeRenderer::OnDisable() {
    GetEngine().Module<RenderWorld>().Remove(this);
}

}  // namespace engine
