// UiGeometry: the UI module's UiDrawSource, an engine module (engine.Module<UiGeometry>()) that a
// canvas registers with the render world when it is enabled. It collects the active canvases
// (sortOrder ascending, scene order among equals), walks each depth-first (later siblings on top),
// skipping inactive objects, disabled graphics and anything whose alpha after the canvas groups is
// 0, and emits pixel-space quads for images and text glyphs. Consecutive quads that sample the
// same texture form one batch; solid images sample the glyph atlas's white texel, so they batch
// with text. Buffers keep their capacity, so steady frames allocate nothing.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawData.h"

namespace engine {
class Canvas;
class Engine;
class Image;
class RectTransform;
struct UiRect;
class Scene;
class SceneObject;
class Text;
class Texture;
class UiFonts;

class UiGeometry : public UiDrawSource {
public:
    /// Lays texts out with the engine's UI fonts (engine.Module<UiFonts>()).
    explicit UiGeometry(Engine& engine);

    const UiDrawData& BuildUiDrawData(Scene& scene) override;
    /// Rebuilds the stream from the scene's canvases. Touches the fonts (loading them on first
    /// use) only when some canvas is active.
    void Build(Scene& scene);

    const std::vector<UiVertex>& Vertices() const { return data_.vertices; }
    const std::vector<uint32_t>& Indices() const { return data_.indices; }
    const std::vector<UiBatch>& Batches() const { return data_.batches; }
    const std::vector<UiCanvasRange>& Canvases() const { return data_.canvases; }
    bool Empty() const { return data_.Empty(); }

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

    UiFonts& fonts_;
    std::vector<Canvas*> canvases_;
    UiDrawData data_;
    // The canvas being built.
    float scale_ = 1;                 // pixels per canvas unit
    const Texture* atlas_ = nullptr;  // the glyph atlas texture
    Vector2 whiteUv_{0, 0};           // an opaque white texel of it
    bool newBatch_ = true;            // the next quad starts a batch (a canvas began)
};

}  // namespace engine
