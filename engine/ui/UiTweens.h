// UiTweens: tweens of UI properties through the engine's TweenEngine. Each targets the component
// it changes, so TweenEngine::Kill(component) stops it and it dies with the component.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class TweenEngine;

namespace ui_tween {

Tween Fade(TweenEngine& tweens, CanvasGroup* group, float alpha, float duration);
/// The graphic's colour alpha.
Tween Fade(TweenEngine& tweens, Graphic* graphic, float alpha, float duration);
Tween Colour(TweenEngine& tweens, Graphic* graphic, const Color& colour, float duration);
Tween AnchorPos(TweenEngine& tweens, RectTransform* rect, const Vector2& position, float duration);
Tween AnchorPosY(TweenEngine& tweens, RectTransform* rect, float y, float duration);
Tween Fill(TweenEngine& tweens, Image* image, float amount, float duration);

}  // namespace ui_tween
}  // namespace engine
