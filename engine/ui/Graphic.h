// Graphic: the base of drawable UI elements (images, text): a colour, whether it takes pointer
// hits, and its alpha after the canvas groups above. Needs a RectTransform on the same object for
// its rectangle; without one it is never hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Whether the event system may hit this graphic.
    bool raycastTarget = true;

    /// color.a times every enabled CanvasGroup's alpha on this object and above.
    float EffectiveAlpha() const;
    RectTransform* GetRectTransform() const;
    /// True when this graphic covers the canvas point (canvas units). Subclasses may narrow it
    /// (a radial fill, rounded corners); the default is the whole scaled, rotated rectangle.
    virtual bool HitTest(const Vector2& canvasPoint) const;
};

}  // namespace engine
