/*
 * Computes UI rectangles from anchors and maps points between an object's layout space and the
 * canvas. Rect() recurses through ParentRect() up to the canvas and ignores scale and rotation;
 * LocalToParent and ParentToLocal add those for one object, and ToCanvas and FromCanvas chain them
 * along the ancestors. Nothing is cached, so a changed field shows in the next call, and each call
 * walks the parents again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The object's z rotation in radians, from its local rotation.
float ZAngle(const SceneObject& o) {
    const Vector3 euler = EulerFromQuaternion(o.LocalRotation());
    return glm::radians(euler.z);
}

}  // namespace

// Leaves the pivot alone, since with zero offsets it does not affect the rectangle: {0,0}..{0.5,1}
// in an 800x600 parent gives the left 400x600.
void RectTransform::Stretch(const Vector2& min, const Vector2& max) {
    anchorMin = min;
    anchorMax = max;
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

bool RectTransform::IsCanvasRoot() const {
    return GetComponent<Canvas>() != nullptr;
}

// Looks at the direct parent only; a parent without a RectTransform ends the chain even if one
// sits higher up.
const RectTransform* RectTransform::ParentTransform() const {
    SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::ParentRect() const {
    if (const RectTransform* parent = ParentTransform()) return parent->Rect();
    if (const Canvas* canvas = GetCanvas()) {
        const Vector2 size = canvas->Size();
        return {0, 0, size.x, size.y};
    }
    return {};
}

UiRect RectTransform::Rect() const {
    if (IsCanvasRoot()) {
        const Vector2 size = GetComponent<Canvas>()->Size();
        return {0, 0, size.x, size.y};
    }
    const UiRect parent = ParentRect();
    const Vector2 origin = parent.Min();
    const Vector2 span{parent.width, parent.height};
    const Vector2 lo = origin + anchorMin * span;
    const Vector2 hi = origin + anchorMax * span;
    // With anchors 0 and 1, sizeDelta -20 and pivot 0.5 in an 800 wide parent, the width is 780,
    // the pivot lands at 400 and the left edge at 10: a margin of 10 on both sides.
    const Vector2 size = (hi - lo) + sizeDelta;
    const Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    const Vector2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::PivotPoint() const {
    const UiRect r = Rect();
    return r.Min() + Vector2{r.width, r.height} * pivot;
}

Vector2 RectTransform::LocalToParent(const Vector2& p) const {
    if (IsCanvasRoot()) return p;
    const Vector2 c = PivotPoint();
    const Vector3 s = Owner().LocalScale();
    const float a = ZAngle(Owner());
    // Scale comes before rotation; ParentToLocal must undo them in the reverse order.
    const Vector2 d = (p - c) * Vector2{s.x, s.y};
    const float cs = std::cos(a), sn = std::sin(a);
    return c + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
}

Vector2 RectTransform::ParentToLocal(const Vector2& p) const {
    if (IsCanvasRoot()) return p;
    const Vector2 c = PivotPoint();
    const Vector3 s = Owner().LocalScale();
    const float a = ZAngle(Owner());
    const Vector2 d = p - c;
    const float cs = std::cos(a), sn = std::sin(a);
    const Vector2 r{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
    // A zero scale has no inverse, so the point is sent far off and an ordinary rectangle does not
    // contain it.
    constexpr float kFar = std::numeric_limits<float>::max();
    const float x = s.x != 0 ? r.x / s.x : kFar;
    const float y = s.y != 0 ? r.y / s.y : kFar;
    return c + Vector2{x, y};
}

// Layout spaces of parent and child share the canvas origin, because Rect() already includes the
// parent's corner; no offset is added between steps.
Vector2 RectTransform::ToCanvas(const Vector2& layoutPoint) const {
    Vector2 p = LocalToParent(layoutPoint);
    for (const RectTransform* t = ParentTransform(); t; t = t->ParentTransform())
        p = t->LocalToParent(p);
    return p;
}

Vector2 RectTransform::FromCanvas(const Vector2& canvasPoint) const {
    // Walk from the root down: undo the outermost transform first. Depth is small; recursion
    // keeps it allocation-free.
    const RectTransform* parent = ParentTransform();
    const Vector2 inParent = parent ? parent->FromCanvas(canvasPoint) : canvasPoint;
    return ParentToLocal(inParent);
}

bool RectTransform::ContainsCanvasPoint(const Vector2& canvasPoint) const {
    return Rect().Contains(FromCanvas(canvasPoint));
}

UiRect RectTransform::CanvasBounds() const {
    const UiRect r = Rect();
    // All four corners are needed because rotation can make any of them the extreme: a 100x100
    // square turned by 45 degrees has bounds about 141 wide.
    const Vector2 corners[4] = {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
    Vector2 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
    for (const Vector2& c : corners) {
        const Vector2 p = ToCanvas(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiRect RectTransform::ScreenRect() const {
    const UiRect b = CanvasBounds();
    const Canvas* canvas = GetCanvas();
    const float k = canvas ? canvas->ScaleFactor() : 1.0f;
    return {b.x * k, b.y * k, b.width * k, b.height * k};
}

}  // namespace engine
