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

// A 480 x 270 window of 960 x 540 pixels (high dpi) with the play area 405 x 540 at x 277: the
// game reads play-area pixels; a press on the sides is not the game's, and a drag that leaves
// the area reads as on its edge.
TEST_F(PointerInputTest, PositionsMapIntoThePlayAreaAndTheSidesAreIgnored) {
    input.SetScreenSize(480, 270);
    input.SetPlayArea({277, 0, 405, 540}, 960, 540);
    EXPECT_EQ(input.ScreenWidth(), 405);
    EXPECT_EQ(input.ScreenHeight(), 540);

    input.BeginFrame();
    input.PointerDown(100, 100);  // x 200 pixels: on the left side
    ExpectState({false, false, false});
    input.PointerDown(440, 10);  // x 880 pixels: on the right side
    ExpectState({false, false, false});

    input.PointerDown(240, 135);  // the window's centre is the area's centre, bar rounding
    ExpectState({true, true, false});
    EXPECT_EQ(input.ScreenPosition(), engine::Vector2(203, 270));
    input.PointerMove(150, 270);  // x 300 pixels, the bottom edge
    EXPECT_EQ(input.ScreenPosition(), engine::Vector2(23, 0));
    EXPECT_EQ(input.ViewportPosition(), engine::Vector2(23.0f / 405.0f, 0));
    input.PointerMove(0, -20);  // out of the window to the top left, still held
    EXPECT_EQ(input.ScreenPosition(), engine::Vector2(0, 540));
    EXPECT_EQ(input.ViewportPosition(), engine::Vector2(0, 1));

    // Viewport units (pointer scripts, the built-in player) are the play area's.
    EXPECT_EQ(input.ViewportToPixels(0, 1), engine::Vector2(138.5f, 0));
    EXPECT_EQ(input.ViewportToPixels(1, 0), engine::Vector2(341, 270));
    EXPECT_THROW(input.SetPlayArea({600, 0, 405, 540}, 960, 540), std::invalid_argument);
}

}  // namespace
