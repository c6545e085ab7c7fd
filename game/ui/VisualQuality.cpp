/*
 * Turns quality values into names and tells which integers are valid ones.
 */
#include "game/ui/VisualQuality.h"

namespace game {

const char* VisualQualityName(VisualQuality quality) {
    switch (quality) {
        case VisualQuality::Low:
            return "Low";
        case VisualQuality::Medium:
            return "Medium";
        case VisualQuality::High:
            return "High";
        case VisualQuality::None:
            break;
    }
    return "None";
}

bool IsVisualQuality(int value) {
    // Relies on the values running without gaps from Low to None: 3 passes, 4 does not.
    return value >= static_cast<int>(VisualQuality::Low) &&
           value <= static_cast<int>(VisualQuality::None);
}

}  // namespace game
