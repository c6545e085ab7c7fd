#include "engine/core/PlayArea.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayArea;

// A window wider than 3:4 keeps a centred 3:4 area at full height; narrower ones are all play.
TEST(PlayAreaTest, AWideWindowKeepsACentredAreaOfTheWidestAspect) {
    struct Case {
        int width, height;
        float maxAspect;
        PlayArea area;
    };
    const Case cases[] = {
        {960, 540, 0.75f, {277, 0, 405, 540}},      // landscape 16:9
        {2048, 1536, 0.75f, {448, 0, 1152, 1536}},  // landscape 4:3
        {1152, 1536, 0.75f, {0, 0, 1152, 1536}},    // exactly 3:4
        {1000, 999, 0.75f, {125, 0, 749, 999}},     // rounded down: never wider than 3:4
        {540, 960, 0.75f, {0, 0, 540, 960}},        // portrait: the whole window
        {960, 540, 0.0f, {0, 0, 960, 540}},         // no limit
        {5, 1, 0.75f, {2, 0, 1, 1}},                // never below a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.maxAspect);
        EXPECT_EQ(PlayArea::Fit(c.width, c.height, c.maxAspect), c.area);
    }
}

}  // namespace
