/*
 * Answers a graphic's alpha and hit queries by looking up its owner's canvas groups and
 * RectTransform on each call, keeping no copy of either.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::AlphaAt(Owner());
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::HitTest(const Vector2& canvasPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsCanvasPoint(canvasPoint);
}

}  // namespace engine
