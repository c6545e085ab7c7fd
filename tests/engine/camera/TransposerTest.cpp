// The transposer's placement and damping, without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/camera/Transposer.h"

namespace {

using engine::Transposer;
using engine::Vector3;

TEST(TransposerTest, FirstAdvanceAndSnapLandOnTargetPlusOffset) {
    Transposer t;
    t.SetFollowOffset({1, 2, -3});
    EXPECT_EQ(t.Advance({10, 0, 0}, 1.0f / 60, false), Vector3(11, 2, -3));
    EXPECT_NE(t.Advance({20, 0, 0}, 1.0f / 60, false).x, 21.0f);  // damped
    EXPECT_EQ(t.Advance({20, 0, 0}, 1.0f / 60, true), Vector3(21, 2, -3));
    EXPECT_EQ(t.Position(), Vector3(21, 2, -3));
}

// Damping is the time to close 99% of the gap on each axis, whatever the frame rate; 0 is rigid.
TEST(TransposerTest, DampingClosesNinetyNinePercentOfTheGapInItsTimeAtAnyFrameRate) {
    for (int fps : {30, 60, 240}) {
        Transposer t;
        t.SetFollowOffset({0, 0, 0});
        t.SetDamping({1, 0, 2});
        t.Advance({0, 0, 0}, 0, true);
        Vector3 p;
        for (int i = 0; i < fps; ++i) {
            p = t.Advance({100, 100, 100}, 1.0f / float(fps), false);
            if (i == 0) {
                EXPECT_EQ(p.y, 100.0f) << fps << " fps: rigid axis";
            }
        }
        EXPECT_NEAR(p.x, 99.0f, 1e-3f) << fps << " fps";  // 1% left after 1 s
        EXPECT_NEAR(p.z, 90.0f, 1e-3f) << fps << " fps";  // 10% left after half of 2 s
    }
}

TEST(TransposerTest, ZeroDeltaKeepsThePositionAndNegativeDampingIsRejected) {
    Transposer t;
    t.SetFollowOffset({0, 0, 0});
    t.Advance({0, 0, 0}, 0, true);
    EXPECT_EQ(t.Advance({5, 5, 5}, 0, false), Vector3(0, 0, 0));
    EXPECT_THROW(t.SetDamping({1, -0.1f, 1}), std::invalid_argument);
    EXPECT_EQ(t.Damping(), Vector3(1, 1, 1));
}

}  // namespace
