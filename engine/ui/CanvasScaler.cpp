/*
 * Validates the scaling settings and turns a screen size into pixels per canvas unit.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

void CanvasScaler::SetReferenceResolution(const Vector2& size) {
    // Written as a negated test so that NaN is rejected too; the old value survives a throw.
    if (!(size.x > 0) || !(size.y > 0))
        throw std::invalid_argument("CanvasScaler: reference resolution must be above 0");
    reference_ = size;
}

void CanvasScaler::SetMatch(float match) {
    if (!(match >= 0 && match <= 1))
        throw std::invalid_argument("CanvasScaler: match must be within 0..1");
    match_ = match;
}

void CanvasScaler::SetConstantFactor(float factor) {
    if (!(factor > 0)) throw std::invalid_argument("CanvasScaler: factor must be above 0");
    constantFactor_ = factor;
}

float CanvasScaler::ScaleFactorFor(int width, int height) const {
    if (mode == Mode::ConstantPixelSize) return constantFactor_;
    // At least 1 pixel, since the logarithm of 0 is minus infinity.
    const float w = float(std::max(width, 1)), h = float(std::max(height, 1));
    const float logWidth = std::log2(w / reference_.x);
    const float logHeight = std::log2(h / reference_.y);
    // Blending logarithms weighs doubling and halving equally: ratios 2 and 0.5 at match 0.5 give
    // exp2(0) = 1, not 1.25.
    return std::exp2(Lerp(logWidth, logHeight, match_));
}

}  // namespace engine
