#include "game/flow/JoystickPadControl.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using Kind = engine::PointerScriptEvent::Kind;
using engine::Color;
using game::GameMode;

// The flow scene plus a canvas (1 unit a pixel, hit-tested by the game's event system, which
// serves every canvas) and a full-screen pad: a 200-unit background ring (reach 100) with an
// 80-unit handle.
class JoystickPadControlTest : public testsupport::FlowFixture {
protected:
    game::JoystickPadControl* pad = nullptr;
    engine::Image* background = nullptr;
    engine::Image* handle = nullptr;

    void SetUp() override {
        FlowFixture::SetUp();
        engine::SceneObject* canvas = Scene().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();

        engine::SceneObject* area = canvas->CreateChild("JoystickPad");
        area->AddComponent<engine::RectTransform>()->Stretch();
        area->AddComponent<engine::Image>()->color = Color::Clear();
        engine::SceneObject* ring = area->CreateChild("Background");
        auto* ringRect = ring->AddComponent<engine::RectTransform>();
        ringRect->sizeDelta = {200, 200};
        background = ring->AddComponent<engine::Image>();
        background->raycastTarget = false;
        engine::SceneObject* knob = ring->CreateChild("Handle");
        auto* knobRect = knob->AddComponent<engine::RectTransform>();
        knobRect->sizeDelta = {80, 80};
        handle = knob->AddComponent<engine::Image>();
        handle->raycastTarget = false;

        pad = area->AddComponent<game::JoystickPadControl>();
        pad->background = ringRect;
        pad->handle = knobRect;
        pad->SetGameManager(&Modes());
        StepFrames(1);  // the pad's start hides the ring
    }

    /// Feeds one pointer event at viewport (x, y) and runs the frame.
    void Pointer(Kind kind, float x = 0.5f, float y = 0.5f) {
        Inject(kind, x, y);
        StepFrames(1);
    }
    static float Byte(float c) { return c * 255.0f; }
};

TEST_F(JoystickPadControlTest, APressStartsAPlayFromHomeOnly) {
    Modes().Change(GameMode::Title, 0);
    Pointer(Kind::Down);
    Pointer(Kind::Up);
    EXPECT_EQ(Current(), GameMode::Title);

    EnterAndSettle(GameMode::Home);
    Pointer(Kind::Down);
    EXPECT_EQ(Current(), GameMode::Play);
    Pointer(Kind::Up);
    Pointer(Kind::Down);
    EXPECT_EQ(Current(), GameMode::Play);
}

TEST_F(JoystickPadControlTest, PushingFadesThePadInByWholeBytesAndReleaseClearsIt) {
    EXPECT_FALSE(background->Owner().ActiveSelf());
    Pointer(Kind::Down);  // at the centre: 270 x 480 px
    EXPECT_TRUE(background->Owner().ActiveInHierarchy());
    EXPECT_EQ(pad->background->anchoredPosition, engine::Vector2(270, 480));
    EXPECT_EQ(background->color, Color(1, 1, 1, 0));
    EXPECT_EQ(handle->color, Color(1, 1, 1, 0));

    // 54 px right: magnitude 0.54; one frame's factor is 10/60, so alpha 0 -> 42 (of 42.5).
    Pointer(Kind::Move, 0.6f);
    EXPECT_NEAR(pad->Magnitude(), 0.54f, 1e-3f);
    EXPECT_NEAR(pad->handle->anchoredPosition.x, 54, 1e-2f);
    EXPECT_FLOAT_EQ(Byte(background->color.a), 42);
    EXPECT_FLOAT_EQ(Byte(handle->color.a), 42);
    EXPECT_FLOAT_EQ(background->color.r, 1);
    Pointer(Kind::Move, 0.7f);  // beyond the reach: magnitude 1; 42 + 213 / 6 -> 77
    EXPECT_FLOAT_EQ(pad->Magnitude(), 1);
    EXPECT_FLOAT_EQ(Byte(background->color.a), 77);

    // 2.7 px from the centre: magnitude 0.027 is under the threshold, the colour stays.
    Pointer(Kind::Move, 0.505f);
    EXPECT_LT(pad->Magnitude(), game::JoystickPadControl::FADE_THRESHOLD);
    EXPECT_FLOAT_EQ(Byte(background->color.a), 77);

    Pointer(Kind::Up);
    EXPECT_EQ(background->color, Color(1, 1, 1, 0));
    EXPECT_EQ(handle->color, Color(1, 1, 1, 0));
    EXPECT_FALSE(background->Owner().ActiveSelf());
    EXPECT_EQ(pad->Magnitude(), 0);
}

}  // namespace
