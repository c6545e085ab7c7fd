// UiDrawData: the frame's screen-space UI as the renderer takes it: one vertex stream with its
// indices, batches of indices that sample one texture, and the canvases' ranges of batches with
// the layer cameras cull them by. UiDrawSource is what builds it each drawn frame: the renderer
// owns this interface and the UI module implements it, so rendering knows no UI type.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;
class Texture;

/// One UI vertex. Colours are straight (not premultiplied) alpha.
struct UiVertex {
    Vector2 position;  // screen pixels, origin bottom left
    Vector2 local;     // layout units from the rectangle's centre (for corners and radial fill)
    Vector2 uv;        // texture coordinates, v = 0 at the image's top row
    uint32_t color;    // RGBA8, red in the lowest byte
    Vector4 shape;     // half width, half height, corner radius (layout units), radial fill
};

/// Indices sampling one texture; `texture` is valid for the frame it was built in.
struct UiBatch {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0, indexCount = 0;
};

/// One canvas's batches, [firstBatch, endBatch), and the layer cameras cull it by.
struct UiCanvasRange {
    int layer = 0;
    uint32_t firstBatch = 0, endBatch = 0;
};

struct UiDrawData {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiCanvasRange> canvases;

    bool Empty() const { return indices.empty(); }
    /// Empties the arrays, keeping their capacity.
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        canvases.clear();
    }
};

class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    /// Builds this frame's UI of `scene`; the result stays valid until the next call.
    virtual const UiDrawData& BuildUiDrawData(Scene& scene) = 0;
};

}  // namespace engine
