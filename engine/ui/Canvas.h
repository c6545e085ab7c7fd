// Canvas: the root of a screen-space UI tree. Its rectangle covers the screen; its size in canvas
// units is the screen size in pixels divided by the scale factor, which comes from a CanvasScaler
// on the same object (else 1). The screen size is the engine's RenderWorld's. Canvases with a
// higher sortOrder draw (and take hits) above lower ones; ties go by scene order. An enabled canvas
// registers the UI module's draw source (UiGeometry) with the render world, so the renderer draws
// the canvases without knowing their types.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
public:
    int sortOrder = 0;

    /// Pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas size, canvas units.
    Vector2 Size() const;
    /// The screen size, pixels.
    Vector2 ScreenSize() const;
    /// A screen point (pixels, bottom-left origin) in canvas units.
    Vector2 ScreenToCanvas(const Vector2& pixels) const { return pixels / ScaleFactor(); }

    /// Refills `out` with the scene's active canvases in draw order: sortOrder ascending, scene
    /// order among equals. A canvas nested in another belongs to its parent's tree and is not
    /// listed. Keeps `out`'s capacity.
    static void CollectInDrawOrder(Scene& scene, std::vector<Canvas*>& out);

    void OnEnable() override;
};

}  // namespace engine
