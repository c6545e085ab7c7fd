#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// The angle of `v` from straight up, 0..2 pi, clockwise (or counter-clockwise) positive.
float AngleFromTop(const Vector2& v, bool clockwise) {
    float a = std::atan2(clockwise ? v.x : -v.x, v.y);
    if (a < 0) a += kTwoPi;
    return a;
}

}  // namespace

// The point goes back to this object's layout space, where corners and fills are axis aligned.
bool Image::HitTest(const Vector2& canvasPoint) const {
    if (!Graphic::HitTest(canvasPoint)) return false;
    const RectTransform* rect = GetRectTransform();
    const UiRect r = rect->Rect();
    const Vector2 p = rect->FromCanvas(canvasPoint);
    const Vector2 fromCenter = p - r.Center();
    const Vector2 half{r.width * 0.5f, r.height * 0.5f};

    const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    if (radius > 0) {
        const Vector2 q = glm::abs(fromCenter) - half + radius;
        if (q.x > 0 && q.y > 0 && q.x * q.x + q.y * q.y > radius * radius) return false;
    }

    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillMethod) {
        case ImageFill::None:
            return true;
        case ImageFill::Horizontal: {
            if (amount <= 0) return false;
            const float shown = r.width * amount;
            return fillFromRight ? p.x >= r.x + r.width - shown : p.x <= r.x + shown;
        }
        case ImageFill::Radial360:
            if (amount <= 0) return false;
            return amount >= 1 || AngleFromTop(fromCenter, fillClockwise) <= amount * kTwoPi;
    }
    return true;
}

}  // namespace engine
