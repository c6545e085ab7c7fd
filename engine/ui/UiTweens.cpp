/*
 * Turns one UI property change into a tween by handing TweenEngine a getter, a setter, an end
 * value and a duration. Each function checks its component first, then lets both lambdas capture
 * the raw pointer. SetTarget then ties the tween to that component, which must outlive the
 * lambdas' use of it.
 */
#include "engine/ui/UiTweens.h"

#include <stdexcept>

#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui_tween {
namespace {

template <class T>
T* Require(T* target, const char* what) {
    // The check has to come before the lambdas are built, since they dereference the pointer later
    // without testing it. A null image gives "ui_tween::Fill: null target".
    if (!target) throw std::invalid_argument(std::string("ui_tween::") + what + ": null target");
    return target;
}

}  // namespace

Tween Fade(TweenEngine& tweens, CanvasGroup* group, float alpha, float duration) {
    Require(group, "Fade");
    return tweens
        .To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
            duration)
        .SetTarget(group);
}

Tween Fade(TweenEngine& tweens, Graphic* graphic, float alpha, float duration) {
    Require(graphic, "Fade");
    return tweens
        .To([graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
            alpha, duration)
        .SetTarget(graphic);
}

// The setter writes the whole colour, alpha included, so it competes with a Fade running on the
// same graphic.
Tween Colour(TweenEngine& tweens, Graphic* graphic, const Color& colour, float duration) {
    Require(graphic, "Colour");
    return tweens
        .To([graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; },
            colour, duration)
        .SetTarget(graphic);
}

Tween AnchorPos(TweenEngine& tweens, RectTransform* rect, const Vector2& position, float duration) {
    Require(rect, "AnchorPos");
    return tweens
        .To([rect] { return rect->anchoredPosition; },
            [rect](Vector2 p) { rect->anchoredPosition = p; }, position, duration)
        .SetTarget(rect);
}

// Only y is written, so x stays free for other code to change while this runs.
Tween AnchorPosY(TweenEngine& tweens, RectTransform* rect, float y, float duration) {
    Require(rect, "AnchorPosY");
    return tweens
        .To([rect] { return rect->anchoredPosition.y; },
            [rect](float v) { rect->anchoredPosition.y = v; }, y, duration)
        .SetTarget(rect);
}

Tween Fill(TweenEngine& tweens, Image* image, float amount, float duration) {
    Require(image, "Fill");
    return tweens
        .To([image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; },
            amount, duration)
        .SetTarget(image);
}

}  // namespace engine::ui_tween
