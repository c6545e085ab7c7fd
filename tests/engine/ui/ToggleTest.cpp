/*
 * Checks that a Toggle's value, its checkmark and its change callback agree, whether a tap or
 * SetIsOn changes the value. The callback appends to changes, so a test can read both how often it
 * ran and with which values.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class ToggleTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        object = AddElement("Toggle", {120, 120});
        object->AddComponent<Image>();
        toggle = object->AddComponent<Toggle>();
        check = AddElement("Check", {80, 80}, {0, 0}, object)->AddComponent<Image>();
        // The check lies over the middle of the toggle, just where Tap() lands. Not being a
        // raycast target, it leaves the hit to the toggle's own image.
        check->raycastTarget = false;
        toggle->checkmark = check;
        toggle->onValueChanged.Add([this](bool on) { changes.push_back(on); });
        StepFrames(1);
    }

    SceneObject* object = nullptr;
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleTest, CheckmarkFollowsTheValueFromTheStart) {
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
}

TEST_F(ToggleTest, TapsFlipAndNotifyTheNewValue) {
    Tap(object);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    Tap(object);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, SetIsOnNotifiesOnlyRealChangesWhenAsked) {
    toggle->SetIsOn(true, false);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    EXPECT_TRUE(changes.empty());
    // The value is already true from the silent call above, so there is nothing to notify.
    toggle->SetIsOn(true);  // no change
    EXPECT_TRUE(changes.empty());
    // Without a second argument SetIsOn notifies, and changes holds this one value.
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(ToggleTest, NonInteractableToggleIgnoresTaps) {
    toggle->interactable = false;
    Tap(object);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace engine
