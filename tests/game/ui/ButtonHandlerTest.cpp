/*
 * Drives a game::ButtonHandler with injected pointer events and checks its feedback: scale and
 * colours while pressed, a sound at the press and a haptic at the release. SetUp builds a canvas
 * with a single button under the pointer position that Press and Release use; each of these
 * injects one event and runs one frame, and StepSeconds then lets the scale tween play out. Sound
 * and haptic are overridden by counters, so the tests compare plain numbers.
 */
#include "game/ui/ButtonHandler.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Color;
using engine::Vector3;

// Counts the sound and haptic it would play.
class CountingHandler : public game::ButtonHandler {
public:
    int sounds = 0, haptics = 0;

protected:
    void PlayPressSound() override { ++sounds; }
    void TriggerReleaseHaptic() override { ++haptics; }
};

constexpr Color kBg{0.3f, 0.6f, 0.3f, 1}, kBgPressed{0.2f, 0.4f, 0.2f, 1};
constexpr Color kContent{1, 1, 1, 1}, kContentPressed{0.8f, 0.8f, 0.8f, 1};
// Differs from both content colours, so an ignored graphic that was tinted or reset by mistake
// would fail the comparison.
constexpr Color kKept{0.1f, 0.2f, 0.9f, 1};

// A canvas with one button in its middle: its image, a label, an icon, and an icon and a text that
// keep their colours.
class ButtonHandlerTest : public testsupport::GameFixture {
public:
    engine::SceneObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Button* button = nullptr;
    engine::Image *image = nullptr, *icon = nullptr, *keptIcon = nullptr;
    engine::Text *label = nullptr, *keptLabel = nullptr;
    CountingHandler* handler = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Load([this](engine::Application& a) {
            engine::SceneObject* canvas = Scene().CreateObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            // Ties the event system to the application's pointer, which is how the events from
            // Press and Release can reach the button.
            canvas->AddComponent<engine::UIEventSystem>()->SetPointerInput(&a.Pointer());
            group = canvas->AddComponent<engine::CanvasGroup>();
            object = canvas->CreateChild("Button");
            auto* rect = object->AddComponent<engine::RectTransform>();
            rect->sizeDelta = {200, 100};
            image = object->AddComponent<engine::Image>();
            image->color = kBg;
            button = object->AddComponent<engine::Button>();
            handler = object->AddComponent<CountingHandler>();
            handler->target = rect;
            handler->pressedSize = {0.92f, 0.92f};
            handler->nomalBgColor = kBg;
            handler->pressedBgColor = kBgPressed;
            handler->nomalContentColor = kContent;
            handler->pressedContentColor = kContentPressed;
            label = Child<engine::Text>("Label", kContent);
            icon = Child<engine::Image>("Icon", kContent);
            keptIcon = Child<engine::Image>("KeptIcon", kKept);
            keptLabel = Child<engine::Text>("KeptLabel", kKept);
            // Filled only now because the lists hold pointers to the children made just above.
            handler->ignoreMaskableGraphic = {keptIcon};
            handler->ignoreTextGraphic = {keptLabel};
        });
        StepFrames(1);
    }

    // Adds a 50 x 50 child with a graphic of type G under the button. It needs object to be set
    // already, and G must be a component with color and raycastTarget.
    template <class G>
    G* Child(const char* name, const Color& color) {
        engine::SceneObject* child = object->CreateChild(name);
        child->AddComponent<engine::RectTransform>()->sizeDelta = {50, 50};
        G* graphic = child->AddComponent<G>();
        graphic->color = color;
        // Keeps a child that lies over the button from taking the pointer hit meant for the
        // button's own image.
        graphic->raycastTarget = false;
        return graphic;
    }

    // The frame after the injection lets the event be handled before the test looks at the result.
    // Release does the same at the same position, so the pointer is still over the button.
    void Press() {
        app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.5f});
        StepFrames(1);
    }
    void Release() {
        app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0.5f, 0.5f});
        StepFrames(1);
    }
    // Compares exactly, without a tolerance: the tween back has to end on a scale of 1 and not
    // merely near it.
    void ExpectNormal() {
        EXPECT_EQ(object->LocalScale(), Vector3(1, 1, 1));
        EXPECT_EQ(image->color, kBg);
        EXPECT_EQ(icon->color, kContent);
        EXPECT_EQ(label->color, kContent);
        EXPECT_EQ(keptIcon->color, kKept);
        EXPECT_EQ(keptLabel->color, kKept);
    }
};

TEST_F(ButtonHandlerTest, PressShowsFeedbackAndReleaseRestoresExactlyTheNormalLook) {
    Press();
    StepSeconds(0.2);  // past the 0.15 s scale tween
    EXPECT_EQ(object->LocalScale(), Vector3(0.92f, 0.92f, 1));
    EXPECT_EQ(image->color, kBgPressed);
    EXPECT_EQ(icon->color, kContentPressed);
    EXPECT_EQ(label->color, kContentPressed);
    EXPECT_EQ(keptIcon->color, kKept);
    EXPECT_EQ(keptLabel->color, kKept);
    EXPECT_EQ(handler->sounds, 1);
    EXPECT_EQ(handler->haptics, 0);

    Release();
    StepSeconds(0.2);
    ExpectNormal();
    EXPECT_EQ(handler->sounds, 1);
    EXPECT_EQ(handler->haptics, 1);
}

TEST_F(ButtonHandlerTest, AReleaseDuringTheShrinkStillEndsAtTheNormalSize) {
    Press();
    Release();  // one frame into the 0.15 s shrink
    // Twice the 0.15 s shrink, so a shrink still running after the release would have had time to
    // end at 0.92 and fail the check.
    StepSeconds(0.3);
    ExpectNormal();
}

TEST_F(ButtonHandlerTest, AButtonThatCannotBeUsedGivesNoFeedbackAndNoSound) {
    const struct {
        const char* what;
        // A lambda without captures converts to this plain function pointer, which is why the
        // fixture comes in as a parameter.
        void (*disable)(ButtonHandlerTest&);
    } cases[] = {
        {"not interactable", [](ButtonHandlerTest& t) { t.button->interactable = false; }},
        {"button disabled", [](ButtonHandlerTest& t) { t.button->SetEnabled(false); }},
        {"group not interactable", [](ButtonHandlerTest& t) { t.group->interactable = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Turns all three switches back on, so that only the one under test is off. Otherwise the
        // second case would still carry the first one's setting.
        button->interactable = true;
        button->SetEnabled(true);
        group->interactable = true;
        c.disable(*this);
        Press();
        StepSeconds(0.2);
        Release();
        StepSeconds(0.2);
        ExpectNormal();
        // The counters are not reset between the cases, so zero here also covers the cases before
        // this one.
        EXPECT_EQ(handler->sounds, 0);
        EXPECT_EQ(handler->haptics, 0);
    }
}

}  // namespace
