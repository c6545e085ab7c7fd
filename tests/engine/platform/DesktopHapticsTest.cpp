/*
 * Checks that the desktop haptics, called through the Haptics interface, report no support yet
 * record what is asked: each kind has its own count, and Heavy then Medium gives 2 impacts with
 * Medium as the last.
 */
#include "engine/platform/DesktopHaptics.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopHapticsTest, IsUnsupportedAndCountsWhatWasAsked) {
    engine::DesktopHaptics desktop;
    engine::Haptics& haptics = desktop;
    EXPECT_FALSE(haptics.IsSupported());
    haptics.Impact(engine::ImpactStyle::Heavy);
    haptics.Impact(engine::ImpactStyle::Medium);
    haptics.Notification(engine::NotificationType::Failure);
    haptics.Selection();
    EXPECT_EQ(desktop.ImpactCount(), 2);
    EXPECT_EQ(desktop.LastImpact(), engine::ImpactStyle::Medium);
    EXPECT_EQ(desktop.NotificationCount(), 1);
    EXPECT_EQ(desktop.LastNotification(), engine::NotificationType::Failure);
    EXPECT_EQ(desktop.SelectionCount(), 1);
}

}  // namespace
