// Ease: the standard (Penner) easing curves that shape a tween's progress over each loop.
#pragma once

namespace engine {

/// The ease set of the common tween libraries. Every curve maps 0 to 0 and 1 to 1; Back and
/// Elastic leave 0..1 in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Overshoot of the Back eases (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The eased progress at `t` (clamped to 0..1). `overshoot` shapes the Back eases (InOutBack
/// scales it by 1.525); `period` is the Elastic period in units of the duration, 0 for the usual
/// 0.3 (0.45 for InOutElastic). Elastic eases use amplitude 1.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

/// "OutQuad" and so on; "?" for a value outside the enum.
const char* EaseName(Ease ease);

}  // namespace engine
