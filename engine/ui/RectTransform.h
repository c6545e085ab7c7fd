// RectTransform: the layout of a UI object inside its parent's rectangle (anchors, pivot, anchored
// position, size delta) plus the object's local scale and z rotation about the pivot. Rectangles
// are in canvas units with the origin at the bottom left of the canvas, y up. At the root (no
// RectTransform on the parent object) the parent rectangle is the canvas; a RectTransform on the
// Canvas object itself is the whole canvas and ignores its own fields.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

/// An axis-aligned rectangle: bottom-left corner and size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

class RectTransform : public Component {
public:
    /// Fractions (0..1) of the parent rectangle the corners are attached to.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// Fraction (0..1) of this rectangle that anchoredPosition places and rotation turns about.
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from its anchor point, canvas units.
    Vector2 anchoredPosition{0, 0};
    /// Size beyond the anchors' span, canvas units (the whole size when the anchors meet).
    Vector2 sizeDelta{100, 100};

    /// Sets both anchors to `min`..`max` and zeroes the offsets: the rectangle fills that span.
    void Stretch(const Vector2& min = {0, 0}, const Vector2& max = {1, 1});

    /// The canvas this object is drawn on (nearest Canvas up the tree), or nullptr.
    Canvas* GetCanvas() const;
    /// The rectangle laid out in the parent's rectangle, canvas units, before scale and rotation.
    UiRect Rect() const;
    /// The rectangle this one is laid out in: the parent's Rect(), or the canvas at the root.
    UiRect ParentRect() const;
    /// The pivot point, canvas units, before scale and rotation.
    Vector2 PivotPoint() const;
    /// Maps a point of this object's layout space (the space Rect() is in) to canvas units,
    /// applying this object's and its ancestors' scale and z rotation about their pivots.
    Vector2 ToCanvas(const Vector2& layoutPoint) const;
    /// The inverse of ToCanvas; a zero scale maps everything far away.
    Vector2 FromCanvas(const Vector2& canvasPoint) const;
    /// True when the canvas point falls inside the scaled and rotated rectangle.
    bool ContainsCanvasPoint(const Vector2& canvasPoint) const;
    /// The axis-aligned bounds of the scaled and rotated rectangle, canvas units.
    UiRect CanvasBounds() const;
    /// CanvasBounds in screen pixels (bottom-left origin), through the canvas scale factor.
    UiRect ScreenRect() const;

private:
    const RectTransform* ParentTransform() const;
    bool IsCanvasRoot() const;
    // Scale and z rotation of this object alone about its pivot.
    Vector2 LocalToParent(const Vector2& p) const;
    Vector2 ParentToLocal(const Vector2& p) const;
};

}  // namespace engine
