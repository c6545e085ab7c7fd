// DesktopHaptics: the haptics of a desktop, which has no motor. Plays nothing, reports itself
// unsupported, and counts the calls so tests can see what the game asked for.
#pragma once

#include "engine/platform/Haptics.h"

namespace engine {

class DesktopHaptics final : public Haptics {
public:
    bool IsSupported() const override { return false; }
    void Impact(ImpactStyle style) override;
    void Notification(NotificationType type) override;
    void Selection() override;

    /// Calls received, by kind, and the argument of the last one.
    int ImpactCount() const { return impacts_; }
    int NotificationCount() const { return notifications_; }
    int SelectionCount() const { return selections_; }
    ImpactStyle LastImpact() const { return lastImpact_; }
    NotificationType LastNotification() const { return lastNotification_; }

private:
    int impacts_ = 0;
    int notifications_ = 0;
    int selections_ = 0;
    ImpactStyle lastImpact_ = ImpactStyle::Light;
    NotificationType lastNotification_ = NotificationType::Success;
};

}  // namespace engine
