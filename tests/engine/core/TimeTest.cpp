/*
 * Feeds frame lengths by hand to check that the time scale governs game time and fixed steps.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeTest, ScaledTimeAndFixedStepsFollowTheScale) {
    engine::Time time;
    time.SetTimeScale(0.5f);
    time.BeginFrame(0.1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    int steps = 0;
    while (time.BeginFixedStep())
        ++steps;
    EXPECT_EQ(steps, 2);  // 0.05 s of game time holds two 0.02 s steps
    time.SetTimeScale(0);
    time.BeginFrame(0.1);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    // The first frame left 0.01 s over, less than a step, and scale 0 adds nothing.
    EXPECT_FALSE(time.BeginFixedStep());
    EXPECT_THROW(time.SetTimeScale(-1), std::invalid_argument);
}

}  // namespace
