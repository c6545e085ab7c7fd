/*
 * Derives the canvas size from the render world's screen size and the scaler on the same object,
 * and gathers a scene's canvases for drawing. Nothing is cached here: each call asks again, so a
 * new screen size or scaler setting shows at once.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

Vector2 Canvas::ScreenSize() const {
    const RenderWorld& world = GetEngine().Module<RenderWorld>();
    return {float(world.ScreenWidth()), float(world.ScreenHeight())};
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    if (!scaler || !scaler->Enabled()) return 1.0f;
    const RenderWorld& world = GetEngine().Module<RenderWorld>();
    return scaler->ScaleFactorFor(world.ScreenWidth(), world.ScreenHeight());
}

void Canvas::OnEnable() {
    Engine& engine = GetEngine();
    engine.Module<RenderWorld>().SetUiSource(&engine.Module<UiGeometry>());
}

// A 1920x1080 screen at factor 1.5 gives 1280x720 units.
Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

namespace {

// Insertion keeps sortOrder ascending and scene order among equals.
void Collect(SceneObject& object, std::vector<Canvas*>& out) {
    // An inactive object hides its whole subtree from the walk.
    if (!object.ActiveInHierarchy()) return;
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
        out.push_back(canvas);
        // The strict comparison leaves equals in visiting order: adding order 1 to 0, 2 swaps once
        // and gives 0, 1, 2.
        for (size_t i = out.size() - 1; i > 0 && out[i - 1]->sortOrder > canvas->sortOrder; --i)
            std::swap(out[i - 1], out[i]);
        // Stopping here keeps nested canvases out; below a disabled canvas the walk goes on.
        return;
    }
    for (int i = 0; i < object.ChildCount(); ++i)
        Collect(*object.Child(i), out);
}

}  // namespace

void Canvas::CollectInDrawOrder(Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (int i = 0; i < scene.RootCount(); ++i)
        Collect(*scene.Root(i), out);
}

}  // namespace engine
