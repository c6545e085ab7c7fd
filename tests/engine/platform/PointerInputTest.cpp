#include "engine/platform/PointerInput.h"

#include <gtest/gtest.h>

namespace {

struct State {
    bool down, held, up;
};

class PointerInputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetScreenSize(100, 200); }
    void ExpectState(State s) {
        EXPECT_EQ(input.DownThisFrame(), s.down);
        EXPECT_EQ(input.Held(), s.held);
        EXPECT_EQ(input.UpThisFrame(), s.up);
    }
    engine::PointerInput input;
};

TEST_F(PointerInputTest, PressHoldReleaseAcrossFrames) {
    input.BeginFrame();
    input.PointerDown(10, 20);
    ExpectState({true, true, false});
    input.BeginFrame();
    ExpectState({false, true, false});
    input.PointerMove(30, 40);
    input.BeginFrame();
    input.PointerUp();
    ExpectState({false, false, true});
    input.BeginFrame();
    ExpectState({false, false, false});
    EXPECT_EQ(input.ScreenPosition(), engine::Vector2(30, 160));  // the last position stays
}

TEST_F(PointerInputTest, EdgesInOneFrameAreAllSeen) {
    input.BeginFrame();
    input.PointerDown(10, 10);
    input.PointerUp();
    ExpectState({true, false, true});  // a tap shorter than a frame

    input.BeginFrame();
    input.PointerDown(10, 10);
    input.BeginFrame();
    input.PointerUp();
    input.PointerDown(50, 50);
    ExpectState({true, true, true});  // released and pressed again
}

TEST_F(PointerInputTest, RepeatedOrUnmatchedEventsMakeNoEdges) {
    input.BeginFrame();
    input.PointerUp();  // never pressed
    ExpectState({false, false, false});
    input.PointerDown(10, 10);
    input.BeginFrame();
    input.PointerDown(20, 20);  // already held: only a move
    ExpectState({false, true, false});
    EXPECT_EQ(input.ScreenPosition(), engine::Vector2(20, 180));
}

TEST_F(PointerInputTest, BackLastsOneFrame) {
    input.BeginFrame();
    input.BackPressed();
    EXPECT_TRUE(input.BackThisFrame());
    input.BeginFrame();
    EXPECT_FALSE(input.BackThisFrame());
}

TEST_F(PointerInputTest, PixelsTopLeftBecomeBottomLeftUnits) {
    const struct {
        float px, py;  // fed: pixels, top-left origin
        float sx, sy;  // read: pixels, bottom-left origin
        float vx, vy;  // read: viewport units
    } cases[] = {
        {0, 0, 0, 200, 0, 1},
        {100, 200, 100, 0, 1, 0},
        {25, 50, 25, 150, 0.25f, 0.75f},
        {50, 100, 50, 100, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        input.PointerMove(c.px, c.py);
        EXPECT_EQ(input.ScreenPosition(), engine::Vector2(c.sx, c.sy)) << c.px << "," << c.py;
        EXPECT_EQ(input.ViewportPosition(), engine::Vector2(c.vx, c.vy)) << c.px << "," << c.py;
        EXPECT_EQ(input.ViewportToPixels(c.vx, c.vy), engine::Vector2(c.px, c.py));
    }
    EXPECT_THROW(input.SetScreenSize(0, 10), std::invalid_argument);
    EXPECT_THROW(input.SetScreenSize(10, -1), std::invalid_argument);
}

}  // namespace
