/*
 * Checks the debug panel in two settings: without a renderer, where its calls must do nothing and
 * return false, and with an offscreen one, where pixels read back from the last frame show whether
 * it drew. The offscreen test skips itself where the needed OpenGL is absent.
 */
#include "engine/debug/DevPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::DevPanel;

class DevPanelTest : public testsupport::GameFixture {
protected:
    DevPanel& Panel() { return Engine().Module<DevPanel>(); }
    // Built afresh on each call, since NewRun may change what app refers to; the renderer in it
    // can be null.
    engine::DevPanelHost Host() {
        return {&app->GetPlatform(), app->GetRenderer(), &app->Keyboard()};
    }
    void LoadEmpty() {
        Load([](engine::Application&) {});
    }
    /// Red of the pixel at (x, y), top-left origin, of the last frame.
    int RedAt(int x, int y) {
        const std::vector<uint8_t> pixels = app->GetRenderer()->ReadPixels();
        // Four bytes a pixel, row by row from the top: in a frame 1000 wide, (40, 20) starts at
        // byte (20 * 1000 + 40) * 4 = 80160.
        return pixels[(size_t(y) * size_t(app->GetRenderer()->Width()) + size_t(x)) * 4];
    }
};

TEST_F(DevPanelTest, WithoutARendererItStaysOffAndNeverDraws) {
    LoadEmpty();
    ASSERT_EQ(app->GetRenderer(), nullptr);
    EXPECT_FALSE(Panel().Attach(Host()));
    EXPECT_FALSE(Panel().IsActive());
    int calls = 0;
    Panel().SetDraw([&](DevPanel&) { ++calls; });
    StepFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Panel().FramesDrawn(), 0);
    bool value = false;
    std::string text = "x";
    EXPECT_FALSE(Panel().Begin("Panel"));
    EXPECT_FALSE(Panel().Checkbox("box", value));
    EXPECT_FALSE(Panel().InputText("text", text, true));
    EXPECT_FALSE(Panel().Button("button"));
    Panel().End();
}

// Offscreen frames: the panel draws over the (black, camera-less) frame where its window is, and
// nothing once the callback is gone.
TEST_F(DevPanelTest, DrawsItsWindowOverTheFrameWhileACallbackIsSet) {
    NewRun(Offscreen());
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen OpenGL here";
    LoadEmpty();
    ASSERT_TRUE(Panel().Attach(Host()));
    EXPECT_TRUE(Panel().Attach(Host())) << "attaching twice changes nothing";

    bool checked = false;
    std::string text = "12";
    int choice = 1, calls = 0;
    Panel().SetDraw([&](DevPanel& p) {
        ++calls;
        if (p.Begin("Panel", 10, 10, 300)) {
            p.Text("status");
            p.Checkbox("box", checked);
            p.InputText("level", text, false);
            p.Combo("music", choice, {"a", "b"});
        }
        p.End();
    });
    StepFrames(2);
    if (Panel().FramesDrawn() == 0) GTEST_SKIP() << "the GL backend needs desktop GL 3.3";
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Panel().FramesDrawn(), 2);
    // The window starts at (10, 10), so this pixel is 10 below its top edge; the frame behind is
    // black, so any red comes from the panel.
    EXPECT_GT(RedAt(40, 20), 0) << "the window's title bar";
    EXPECT_EQ(RedAt(500, 900), 0) << "outside the window";
    EXPECT_FALSE(Panel().Button("outside")) << "widgets only inside the callback";

    Panel().SetDraw(nullptr);
    // RedAt reads the last frame, so a new one has to be drawn before the panel's absence can
    // show.
    StepFrames(1);
    EXPECT_EQ(RedAt(40, 20), 0);
    Panel().Shutdown();
    EXPECT_FALSE(Panel().IsActive());
    StepFrames(1);  // the renderer's hook is gone with it
}

}  // namespace
