// UiGeometry: the frame's screen-space UI as one vertex stream, built on the CPU. It collects the
// active canvases (sortOrder ascending, scene order among equals), walks each depth-first (later
// siblings on top), skipping inactive objects, disabled graphics and anything whose alpha after
// the canvas groups is 0, and emits pixel-space quads for images and text glyphs. Consecutive
// quads that sample the same texture form one batch; solid images sample the glyph atlas's white
// texel, so they batch with text. Buffers keep their capacity, so steady frames allocate nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
struct UiRect;
class Scene;
class SceneObject;
class Text;
class Texture;
class UiFonts;
}  // namespace engine

namespace engine::gl {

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

class UiGeometry {
public:
    /// Rebuilds the stream from the scene's canvases. Touches the fonts (loading them on first
    /// use) only when some canvas is active.
    void Build(Scene& scene, UiFonts& fonts);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    const std::vector<UiCanvasRange>& Canvases() const { return ranges_; }
    bool Empty() const { return indices_.empty(); }

private:
    /// Maps a point of a rectangle's layout space, as an offset from its bottom-left corner, to
    /// screen pixels (the object's and its parents' scale and rotation included).
    struct Placement {
        Vector2 origin, axisX, axisY;
        Vector2 operator()(float dx, float dy) const { return origin + axisX * dx + axisY * dy; }
    };

    Placement PlacementOf(const RectTransform& rect, const UiRect& r) const;
    void AddCanvas(Canvas& canvas);
    void AddObject(SceneObject& object, float alpha);
    void AddImage(const Image& image, float alpha);
    void AddText(const Text& text, float alpha);
    void UseTexture(const Texture* texture);
    void AddQuad(const UiVertex (&corners)[4]);

    std::vector<Canvas*> canvases_;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
    std::vector<UiCanvasRange> ranges_;
    // The canvas being built.
    float scale_ = 1;                 // pixels per canvas unit
    const Texture* atlas_ = nullptr;  // the glyph atlas texture
    Vector2 whiteUv_{0, 0};           // an opaque white texel of it
    bool newBatch_ = true;            // the next quad starts a batch (a canvas began)
};

}  // namespace engine::gl
