/*
 * Checks when a button turns a tap into a click event. The fixture puts one button with an image
 * on the canvas and counts its onClick calls in clicks, so silence and success are both read from
 * that counter. Taps go through the fixture's input path, while direct OnPointerClick calls test
 * the button's own refusal.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class ButtonTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        object = AddElement("Button", {300, 120});
        object->AddComponent<Image>();
        button = object->AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        StepFrames(1);
    }

    SceneObject* object = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapInvokesOnClickOnce) {
    Tap(object);
    EXPECT_EQ(clicks, 1);
    TapCanvas({500, 900});  // away from the button
    EXPECT_EQ(clicks, 1);
}

// Each way of turning interaction off keeps a tap (and a direct click) silent.
TEST_F(ButtonTest, NonInteractableButtonDoesNothing) {
    const std::function<void()> ways[] = {
        [this] { button->interactable = false; },
        [this] { button->SetEnabled(false); },
        [this] { canvasObject->AddComponent<CanvasGroup>()->interactable = false; },
    };
    for (size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        ways[i]();
        EXPECT_FALSE(button->IsInteractable());
        Tap(object);
        // Calling the handler directly skips the input path, so the button itself has to refuse
        // the click.
        button->OnPointerClick({});
        EXPECT_EQ(clicks, 0);
        // Back to interactable for the next case.
        button->interactable = true;
        button->SetEnabled(true);
        // The group keeps interactable false, so disabling it is what lifts the block; the first
        // two cases have no group yet.
        if (auto* group = canvasObject->GetComponent<CanvasGroup>()) group->SetEnabled(false);
        StepFrames(1);
        EXPECT_TRUE(button->IsInteractable());
    }
}

TEST_F(ButtonTest, InactiveObjectIsNotInteractable) {
    object->SetActive(false);
    EXPECT_FALSE(button->IsInteractable());
    button->OnPointerClick({});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine
