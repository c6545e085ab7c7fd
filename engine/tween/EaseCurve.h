// EaseCurve: the easing curves as inline code, shared by EaseValue and the tween engine's frame
// loop (internal to the tween module; game code calls EaseValue).
#pragma once

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine::tween {

namespace curve {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude 1, so the phase shift is a quarter period.
inline float InElastic(float t, float p) {
    const float s = p / 4;
    t -= 1;
    return -(std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p));
}

inline float OutElastic(float t, float p) {
    const float s = p / 4;
    return std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

inline float InOutElastic(float t, float p) {
    const float s = p / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p);
    return std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1;
}

}  // namespace curve

/// EaseValue, inlined into the tween engine's per-frame path.
[[gnu::always_inline]] inline float EaseCurve(Ease ease, float t, float overshoot, float period) {
    // Exact ends for every curve, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const float u = t - 1;  // t - 1, for the Out halves
    const float h = t * 2;  // t on the 0..2 scale of the InOut curves
    const float g = h - 2;  // h - 2, for the second half of InOut
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * curve::kHalfPi);
        case Ease::OutSine:
            return std::sin(t * curve::kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(curve::kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            return h < 1 ? 0.5f * h * h : 1 - 0.5f * g * g;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return u * u * u + 1;
        case Ease::InOutCubic:
            return h < 1 ? 0.5f * h * h * h : 0.5f * g * g * g + 1;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - u * u * u * u;
        case Ease::InOutQuart:
            return h < 1 ? 0.5f * h * h * h * h : 1 - 0.5f * g * g * g * g;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return u * u * u * u * u + 1;
        case Ease::InOutQuint:
            return h < 1 ? 0.5f * h * h * h * h * h : 0.5f * g * g * g * g * g + 1;
        case Ease::InExpo:
            return std::exp2(10 * u);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return h < 1 ? 0.5f * std::exp2(10 * (h - 1)) : 0.5f * (2 - std::exp2(-10 * (h - 1)));
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - u * u);
        case Ease::InOutCirc:
            return h < 1 ? -0.5f * (std::sqrt(1 - h * h) - 1) : 0.5f * (std::sqrt(1 - g * g) + 1);
        case Ease::InBack:
            return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack:
            return u * u * ((overshoot + 1) * u + overshoot) + 1;
        case Ease::InOutBack: {
            const float s = overshoot * 1.525f;
            return h < 1 ? 0.5f * (h * h * ((s + 1) * h - s))
                         : 0.5f * (g * g * ((s + 1) * g + s) + 2);
        }
        case Ease::InElastic:
            return curve::InElastic(t, period > 0 ? period : 0.3f);
        case Ease::OutElastic:
            return curve::OutElastic(t, period > 0 ? period : 0.3f);
        case Ease::InOutElastic:
            return curve::InOutElastic(t, period > 0 ? period : 0.45f);
        case Ease::InBounce:
            return 1 - curve::OutBounce(1 - t);
        case Ease::OutBounce:
            return curve::OutBounce(t);
        case Ease::InOutBounce:
            return h < 1 ? 0.5f * (1 - curve::OutBounce(1 - h))
                         : 0.5f * curve::OutBounce(h - 1) + 0.5f;
    }
    return t;
}

}  // namespace engine::tween
