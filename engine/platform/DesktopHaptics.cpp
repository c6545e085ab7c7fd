/*
 * Each request only bumps its own counter; impacts and notifications also keep their latest
 * argument for inspection.
 */
#include "engine/platform/DesktopHaptics.h"

namespace engine {

void DesktopHaptics::Impact(ImpactStyle style) {
    ++impacts_;
    lastImpact_ = style;
}

void DesktopHaptics::Notification(NotificationType type) {
    ++notifications_;
    lastNotification_ = type;
}

void DesktopHaptics::Selection() {
    ++selections_;
}

}  // namespace engine
