/*
 * Build collects the canvases and walks each object tree, turning images and texts into quads
 * appended to shared vertex, index and batch arrays. AddCanvas sets the scale and forces a fresh
 * batch; AddObject carries the accumulated alpha down the tree; AddImage and AddText place four
 * corners through a Placement, then call UseTexture and AddQuad in that order. Because laying out
 * text can change the atlas in mid-walk, the whole walk is repeated until the font version holds
 * still or the attempts run out.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFonts.h"

namespace engine {
namespace {

constexpr int kMaxAttempts = 3;  // walks per frame when the atlas keeps growing under the texts

Color Tint(const Color& a, const Color& b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

}  // namespace

UiGeometry::UiGeometry(Engine& engine) : fonts_(engine.Module<UiFonts>()) {}

const UiDrawData& UiGeometry::BuildUiDrawData(Scene& scene) {
    Build(scene);
    return data_;
}

void UiGeometry::Build(Scene& scene) {
    Canvas::CollectInDrawOrder(scene, canvases_);
    data_.Clear();
    if (canvases_.empty()) return;
    UiFonts& fonts = fonts_;

    // Laying a text out may grow the atlas, which moves every glyph's uv and replaces the
    // texture: then the walk runs again so that every quad refers to the final atlas.
    GlyphAtlas& atlas = fonts.Atlas();
    // The texture and white uv are read again on each attempt, as a grown atlas makes the old ones
    // stale. If the version still changes during the last attempt, that walk's output is kept.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const uint64_t version = fonts.Version();
        data_.Clear();
        atlas_ = atlas.AtlasTexture().get();
        whiteUv_ = atlas.WhiteUv();
        for (Canvas* canvas : canvases_)
            AddCanvas(*canvas);
        if (fonts.Version() == version) break;
    }
}

void UiGeometry::AddCanvas(Canvas& canvas) {
    scale_ = canvas.ScaleFactor();
    // Without this a canvas could extend the previous canvas's last batch, and its own batch range
    // would miss those quads.
    newBatch_ = true;
    UiCanvasRange range;
    range.layer = canvas.Owner().Layer();
    range.firstBatch = uint32_t(data_.batches.size());
    const SceneObject* parent = canvas.Owner().Parent();
    // The walk multiplies in group alpha from the canvas's object downwards, so the alpha of
    // anything above it has to be supplied here.
    AddObject(canvas.Owner(), parent ? CanvasGroup::AlphaAt(*parent) : 1.0f);
    range.endBatch = uint32_t(data_.batches.size());
    if (range.endBatch > range.firstBatch) data_.canvases.push_back(range);
}

void UiGeometry::AddObject(SceneObject& object, float alpha) {
    if (!object.ActiveInHierarchy()) return;
    alpha *= CanvasGroup::AlphaOn(object);
    // Written as a negated test so that a NaN alpha is rejected too.
    if (!(alpha > 0)) return;  // nothing below can show
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c))
            AddImage(*image, alpha);
        else if (auto* text = dynamic_cast<const Text*>(c))
            AddText(*text, alpha);
    }
    for (int i = 0; i < object.ChildCount(); ++i)
        AddObject(*object.Child(i), alpha);
}

// Samples the rectangle's corner and the points one unit along x and y; the differences are the
// pixel steps per unit. With scale 2 and no rotation or object scaling, axisX is (2, 0) and axisY
// is (0, 2).
UiGeometry::Placement UiGeometry::PlacementOf(const RectTransform& rect, const UiRect& r) const {
    const Vector2 min = r.Min();
    const Vector2 origin = rect.ToCanvas(min);
    return {origin * scale_, (rect.ToCanvas(min + Vector2(1, 0)) - origin) * scale_,
            (rect.ToCanvas(min + Vector2(0, 1)) - origin) * scale_};
}

void UiGeometry::UseTexture(const Texture* texture) {
    // newBatch_ is tested first, which keeps back() from being called on the empty list at the
    // first quad.
    if (newBatch_ || data_.batches.back().texture != texture) {
        data_.batches.push_back({texture, uint32_t(data_.indices.size()), 0});
        newBatch_ = false;
    }
}

// UseTexture must run first, since the index count goes to the last batch. The corners go around
// the quad and share the 0-2 diagonal: with 8 vertices present, the indices are 8, 9, 10, 8, 10,
// 11.
void UiGeometry::AddQuad(const UiVertex (&corners)[4]) {
    const auto first = uint32_t(data_.vertices.size());
    data_.vertices.insert(data_.vertices.end(), std::begin(corners), std::end(corners));
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        data_.indices.push_back(first + k);
    data_.batches.back().indexCount += 6;
}

void UiGeometry::AddImage(const Image& image, float alpha) {
    Color color = image.color;
    color.a *= alpha;
    if (!(color.a > 0)) return;
    const RectTransform* rect = image.GetRectTransform();
    if (!rect) return;
    const UiRect r = rect->Rect();
    if (!(r.width > 0 && r.height > 0)) return;

    // A horizontal fill shortens the quad; the corner shape stays that of the whole rectangle.
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // For a width of 200 and an amount of 0.25, a horizontal fill spans 0 to 50, or 150 to 200
    // when filled from the right.
    float x0 = 0, x1 = r.width;
    float radial = 0;
    if (image.fillMethod == ImageFill::Horizontal) {
        if (!(amount > 0)) return;
        if (image.fillFromRight)
            x0 = r.width * (1 - amount);
        else
            x1 = r.width * amount;
    } else if (image.fillMethod == ImageFill::Radial360) {
        if (!(amount > 0)) return;
        // The sign carries the direction: a quarter is 0.25 clockwise and -0.25 the other way. A
        // full circle leaves 0, which cannot be mistaken for an empty one because that has already
        // returned.
        if (amount < 1) radial = image.fillClockwise ? amount : -amount;
    }

    const Texture* texture = image.sprite ? image.sprite.get() : atlas_;
    const Placement place = PlacementOf(*rect, r);
    const Vector2 half{r.width * 0.5f, r.height * 0.5f};
    // A radius over half the shorter side is cut down: a 200 by 40 rectangle asked for 30 gets 20.
    // The size check above keeps the upper bound positive, as std::clamp needs.
    const float radius = std::clamp(image.cornerRadius, 0.0f, std::min(half.x, half.y));
    const Vector4 shape{half.x, half.y, radius, radial};
    const uint32_t packed = PackColor(color);

    UiVertex corners[4];
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {0, 0, r.height, r.height};
    for (int i = 0; i < 4; ++i) {
        UiVertex& v = corners[i];
        v.position = place(xs[i], ys[i]);
        v.local = Vector2(xs[i], ys[i]) - half;
        // Uses the full width, so a partial horizontal fill crops the sprite instead of squeezing
        // it. v is flipped: the bottom edge gets 1 and the top edge 0.
        v.uv = image.sprite ? Vector2(xs[i] / r.width, 1 - ys[i] / r.height) : whiteUv_;
        v.color = packed;
        v.shape = shape;
    }
    UseTexture(texture);
    AddQuad(corners);
}

// Glyph quads are in the box's pixels (origin top left, y down) at the canvas scale.
void UiGeometry::AddText(const Text& text, float alpha) {
    if (!(text.color.a * alpha > 0) || text.GetText().empty()) return;
    const RectTransform* rect = text.GetRectTransform();
    if (!rect) return;
    const TextLayout& layout = text.Layout();
    if (layout.Quads().empty()) return;
    const UiRect r = rect->Rect();
    const Placement place = PlacementOf(*rect, r);
    // Cancels the scale that `place` applies: at scale 2, a glyph edge at pixel 30 becomes 15
    // units and lands 30 pixels from the left again.
    const float toUnits = 1 / scale_;

    UiVertex corners[4];
    for (UiVertex& v : corners) {
        v.local = {0, 0};
        v.shape = {0, 0, 0, 0};
    }
    for (const GlyphQuad& q : layout.Quads()) {
        const Color color = Tint(q.color, text.color, alpha);
        if (!(color.a > 0)) continue;
        const uint32_t packed = PackColor(color);
        const float left = q.min.x * toUnits, right = q.max.x * toUnits;
        // Turns y-down box pixels into y-up units: in a box 50 units high at scale 2, a glyph top
        // at pixel 10 gives 45.
        const float top = r.height - q.min.y * toUnits, bottom = r.height - q.max.y * toUnits;
        corners[0].position = place(left, bottom);
        corners[0].uv = {q.uv.x, q.uv.w};
        corners[1].position = place(right, bottom);
        corners[1].uv = {q.uv.z, q.uv.w};
        corners[2].position = place(right, top);
        corners[2].uv = {q.uv.z, q.uv.y};
        corners[3].position = place(left, top);
        corners[3].uv = {q.uv.x, q.uv.y};
        for (UiVertex& v : corners)
            v.color = packed;
        // Called after the alpha test, so a text whose glyphs are all transparent opens no empty
        // batch.
        UseTexture(atlas_);
        AddQuad(corners);
    }
}

}  // namespace engine
