/*
 * Puts a sprite on the RenderWorld's list when it is enabled and takes it off when disabled.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    GetEngine().Module<RenderWorld>().Add(this);
}

void SpriteRenderer::OnDisable() {
    GetEngine().Module<RenderWorld>().Remove(this);
}

}  // namespace engine
