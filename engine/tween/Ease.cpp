/*
 * Evaluates an ease through the shared inline curves and looks up its name, keeping no state
 * between calls.
 */
#include "engine/tween/Ease.h"

#include <iterator>

#include "engine/tween/EaseCurve.h"

namespace engine {

float EaseValue(Ease ease, float t, float overshoot, float period) {
    return tween::EaseCurve(ease, t, overshoot, period);
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease: OutQuad is 5 and reads kNames[5].
    static constexpr const char* kNames[] = {
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    const int i = static_cast<int>(ease);
    // The bound is the table's own size, so an ease appended without a name gives "?" too.
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "?";
}

}  // namespace engine
