/*
 * Tests the platform layer from initialisation to event pumping, first headless and then with a
 * real SDL window. In the window tests a helper builds an SDL event and pushes it into SDL's
 * queue, and Pump lets the platform turn what is queued into pointer, keyboard and application
 * state, which the test then reads. Events pushed before one Pump therefore count as one frame.
 * SDL's queue and its hints belong to the whole process, so the fixture drains the queue at the
 * start and resets the driver hint at the end.
 */
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <cstdio>

#include "engine/platform/KeyboardInput.h"
#include "engine/platform/PointerInput.h"
#include "tests/support/ScopedEnv.h"

namespace {

using engine::ApplicationEvents;
using engine::KeyboardInput;
using engine::Platform;
using engine::PlatformConfig;
using engine::PointerInput;

TEST(PlatformTest, HeadlessInitOnlySetsSizes) {
    Platform platform;
    PlatformConfig config;
    EXPECT_EQ(config.width, 540);  // portrait by default
    EXPECT_EQ(config.height, 960);
    config.headless = true;
    config.width = 300;
    config.height = 400;
    ASSERT_TRUE(platform.Init(config));
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_EQ(platform.Width(), 300);
    EXPECT_EQ(platform.Height(), 400);
    EXPECT_EQ(platform.DisplayDpi(), 160.0f);
    EXPECT_EQ(platform.NativeWindow(), nullptr);

    PointerInput pointer;
    KeyboardInput keyboard;
    ApplicationEvents app;
    app.quitRequested = app.lowMemory = true;  // left over from an earlier pump
    // Pumping matters without a window too: it hands the configured size to the pointer and clears
    // the one-pump notices.
    platform.PumpEvents(pointer, keyboard, app);
    EXPECT_EQ(pointer.ScreenWidth(), 300);
    EXPECT_EQ(pointer.ScreenHeight(), 400);
    EXPECT_FALSE(app.quitRequested);
    EXPECT_FALSE(app.lowMemory);
    EXPECT_FALSE(app.pausedChanged);

    // A zero width is rejected by an exception even when headless, unlike a missing display, which
    // makes Init return false with a reason.
    config.width = 0;
    EXPECT_THROW(platform.Init(config), std::invalid_argument);
    EXPECT_FALSE(platform.ShowsWindow());
    EXPECT_EQ(platform.VideoDriver(), "");
}

// No display named and no driver chosen: no window, and the reason says why (SDL alone would
// make one on its offscreen driver, where nobody sees it).
TEST(PlatformTest, WithNoDisplayNoWindowOpensAndTheReasonSaysWhy) {
    // A driver may be chosen by hint or by environment variable, so both are cleared. The hint
    // outlives a Platform, and one set elsewhere in this process would otherwise pick a driver for
    // this test.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    testsupport::ScopedEnv display("DISPLAY", nullptr);
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    Platform platform;
    std::string reason;
    // The default config asks for a window. When none can open, Init returns false and the
    // platform is left headless.
    EXPECT_FALSE(platform.Init(PlatformConfig{}, &reason));
    EXPECT_EQ(reason, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_FALSE(platform.ShowsWindow());
}

// A real window on SDL's offscreen driver, which needs no display; events are pushed into SDL's
// queue as the system would deliver them.
class PlatformWindowTest : public ::testing::Test {
protected:
    // The hint has to be set before Init, since SDL picks its video driver when video starts.
    // Where the offscreen driver is not available the tests are skipped, not failed.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        PlatformConfig config;
        config.width = 100;
        config.height = 200;
        if (!platform.Init(config)) GTEST_SKIP() << "no SDL offscreen video here";
        Pump();  // drop what the window's creation queued
    }
    // GoogleTest calls this after a skipped SetUp as well, so Shutdown also runs when Init has
    // returned false.
    void TearDown() override {
        platform.Shutdown();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // One frame of input: both BeginFrame calls come first so that the this-frame flags and typed
    // text of the last frame are dropped before new events arrive.
    void Pump() {
        pointer.BeginFrame();
        keyboard.BeginFrame();
        platform.PumpEvents(pointer, keyboard, app);
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error. A failed ASSERT leaves just this helper, so the calling test
    // carries on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from its top left, whereas the mouse
    // helper takes pixels.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        Push(e);
    }
    static void Window(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        Push(e);
    }
    static void Plain(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Push(e);
    }

    Platform platform;
    PointerInput pointer;
    KeyboardInput keyboard;
    ApplicationEvents app;
};

TEST_F(PlatformWindowTest, LeftMouseButtonIsThePointer) {
    EXPECT_FALSE(platform.IsHeadless());
    EXPECT_NE(platform.NativeWindow(), nullptr);
    EXPECT_EQ(platform.VideoDriver(), "offscreen");
    EXPECT_FALSE(platform.ShowsWindow()) << "a window on the offscreen driver is on no display";
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID);  // a touch's copy
    Pump();
    EXPECT_FALSE(pointer.Held());

    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 25, 50);
    Pump();
    EXPECT_TRUE(pointer.DownThisFrame());
    // SDL's y runs down and the viewport's runs up: 25 / 100 is 0.25, and 1 - 50 / 200 is 0.75.
    EXPECT_EQ(pointer.ViewportPosition(), engine::Vector2(0.25f, 0.75f));
    // Releasing another button must not end the press that the left button holds.
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 25, 50);
    Pump();
    EXPECT_TRUE(pointer.Held());
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 25, 50);
    Pump();
    EXPECT_TRUE(pointer.UpThisFrame());
}

TEST_F(PlatformWindowTest, FirstFingerIsThePointerAndOthersAreIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger
    // SDL_MOUSE_TOUCHID marks a touch that SDL made out of a mouse event, so taking it would count
    // the mouse twice.
    Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);
    Pump();
    EXPECT_TRUE(pointer.DownThisFrame());
    EXPECT_EQ(pointer.ScreenPosition(), engine::Vector2(50, 100));

    // Finger 8 moves and lifts while 7 is still down. Neither may move the pointer or end its
    // press.
    Finger(SDL_FINGERMOTION, 8, 0.9f, 0.1f);
    Finger(SDL_FINGERUP, 8, 0.9f, 0.1f);
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.25f);
    Pump();
    EXPECT_TRUE(pointer.Held());
    EXPECT_EQ(pointer.ViewportPosition(), engine::Vector2(0.25f, 0.75f));

    // Both events fall in one pump, so the frame reports an up and a down together, and the
    // position is that of the new finger. Finger 8 counts now because 7 has let go.
    Finger(SDL_FINGERUP, 7, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f);  // a new first finger after the release
    Pump();
    EXPECT_TRUE(pointer.UpThisFrame());
    EXPECT_TRUE(pointer.DownThisFrame());
    EXPECT_EQ(pointer.ViewportPosition(), engine::Vector2(0.75f, 0.25f));
}

TEST_F(PlatformWindowTest, EscapeAndAndroidBackAreTheBackKey) {
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        Key(code);
        Pump();
        EXPECT_TRUE(pointer.BackThisFrame()) << code;
        Key(code, true);  // auto-repeat
        Key(SDL_SCANCODE_SPACE);
        Pump();
        EXPECT_FALSE(pointer.BackThisFrame()) << code;
    }
}

TEST_F(PlatformWindowTest, ApplicationNoticesLastOnePump) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Plain(SDL_APP_LOWMEMORY);
    Pump();
    EXPECT_TRUE(app.pausedChanged);
    EXPECT_TRUE(app.paused);
    EXPECT_TRUE(app.lowMemory);
    // With nothing queued, the change flag and the low memory notice clear, while paused is a
    // lasting state and stays true.
    Pump();
    EXPECT_FALSE(app.pausedChanged);
    EXPECT_TRUE(app.paused);
    EXPECT_FALSE(app.lowMemory);

    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Plain(SDL_QUIT);
    Pump();
    EXPECT_TRUE(app.pausedChanged);
    EXPECT_FALSE(app.paused);
    EXPECT_TRUE(app.quitRequested);
    // The change flag compares the state before and after the pump, so a loss undone in the same
    // pump is no change.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);  // lost and back within one pump
    Pump();
    EXPECT_FALSE(app.pausedChanged);
    EXPECT_FALSE(app.quitRequested);
}

TEST_F(PlatformWindowTest, FocusLossEndsAPressAndResizeRescales) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 100);
    Pump();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_TRUE(pointer.UpThisFrame());  // the release would go to another window

    // The pointer stays at pixel (50, 100) from the top left and is measured against the new size:
    // 50 / 200 is 0.25 and 1 - 100 / 400 is 0.75.
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 400);
    Pump();
    EXPECT_EQ(platform.Width(), 200);
    EXPECT_EQ(platform.Height(), 400);
    EXPECT_EQ(pointer.ScreenWidth(), 200);
    EXPECT_EQ(pointer.ViewportPosition(), engine::Vector2(0.25f, 0.75f));
}

TEST_F(PlatformWindowTest, TypedTextKeysAndAnObserverThatConsumes) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text goes into a fixed array inside the event, so the copy is bounded by its size. The
    // last two bytes form one UTF-8 character, which must arrive whole.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "12\xc3\xa9");
    Push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_GRAVE;
    Push(key);
    key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    Push(key);
    // This only records the wish; the next pump switches SDL's text input on or off to match.
    keyboard.SetTextInputWanted(true);
    Pump();
    EXPECT_EQ(keyboard.TypedText(), "12\xc3\xa9");
    EXPECT_TRUE(keyboard.PressedThisFrame(engine::Key::Backquote));
    EXPECT_TRUE(keyboard.PressedThisFrame(engine::Key::Backspace));
    EXPECT_FALSE(keyboard.PressedThisFrame(engine::Key::Enter));
    EXPECT_TRUE(SDL_IsTextInputActive());

    // A consumed press never reaches the pointer; its release still does, so nothing sticks.
    platform.SetEventObserver([](const void* e) {
        // Returning true consumes the event. Only mouse presses match, so the text pushed behind
        // the press still arrives, and it reads as one copy because the earlier frame's text was
        // dropped.
        return static_cast<const SDL_Event*>(e)->type == SDL_MOUSEBUTTONDOWN;
    });
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Push(text);
    Pump();
    EXPECT_FALSE(pointer.DownThisFrame());
    EXPECT_EQ(keyboard.TypedText(), "12\xc3\xa9");
    keyboard.SetTextInputWanted(false);
    Pump();
    EXPECT_TRUE(keyboard.TypedText().empty());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
