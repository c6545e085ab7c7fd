#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

Vector2 Canvas::ScreenSize() const {
    const RenderWorld& world = GetEngine().Module<RenderWorld>();
    return {float(world.ScreenWidth()), float(world.ScreenHeight())};
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    const RenderWorld& world = GetEngine().Module<RenderWorld>();
    return scaler->ScaleFactorFor(world.ScreenWidth(), world.ScreenHeight());
}

Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

}  // namespace engine
