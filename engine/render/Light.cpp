/*
 * Adds the light to the render world when enabled and removes it when disabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
    GetEngine().Module<RenderWorld>().Add(this);
}

void Light::OnDisable() {
    GetEngine().Module<RenderWorld>().Remove(this);
}

}  // namespace engine
