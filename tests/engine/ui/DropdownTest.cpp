/*
 * Drives a dropdown through its open, choose and close cycle and checks value, caption and
 * notifications. The fixture builds a three-option dropdown with a caption text and records every
 * reported value in changes. The option rows exist while the list is open, so tests tap the
 * dropdown first and look rows up afterwards.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class DropdownTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        object = AddElement("Quality", {400, 100}, {0, 400});
        object->AddComponent<Image>();
        dropdown = object->AddComponent<Dropdown>();
        dropdown->captionText =
            AddElement("Caption", {400, 100}, {0, 0}, object)->AddComponent<Text>();
        dropdown->SetOptions({"Low", "Medium", "High"});
        dropdown->onValueChanged.Add([this](int v) { changes.push_back(v); });
        StepFrames(1);
    }

    /// The option row `index` of the open list.
    SceneObject* Row(int index) {
        // A closed dropdown has no list object, so the result is null then; the path must match
        // the names the dropdown gives its rows.
        SceneObject* list = dropdown->ListObject();
        return list ? list->Find("Options/Option " + std::to_string(index)) : nullptr;
    }

    SceneObject* object = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, TapOpensRowsBelowAndChoosingSetsValueAndCaption) {
    EXPECT_EQ(dropdown->captionText->GetText(), "Low");
    Tap(object);
    ASSERT_TRUE(dropdown->IsOpen());
    // Later lines dereference rows, so a missing one has to stop the test here.
    ASSERT_NE(Row(2), nullptr);
    const UiRect caption = object->GetComponent<RectTransform>()->CanvasBounds();
    const UiRect row0 = Row(0)->GetComponent<RectTransform>()->CanvasBounds();
    // Canvas y grows upwards, so y + height is the row's top edge and caption.y is the dropdown's
    // bottom edge.
    EXPECT_FLOAT_EQ(row0.y + row0.height, caption.y) << "the first row hangs from the caption";
    EXPECT_EQ(Row(1)->FindDeep("Label")->GetComponent<Text>()->GetText(), "Medium");

    Tap(Row(2));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->captionText->GetText(), "High");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(dropdown->ListObject(), nullptr);
}

TEST_F(DropdownTest, TapOutsideTheListClosesWithoutChoosing) {
    Tap(object);
    TapCanvas({0, -800});
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, NonInteractableDropdownDoesNotOpen) {
    dropdown->interactable = false;
    Tap(object);
    EXPECT_FALSE(dropdown->IsOpen());
}

TEST_F(DropdownTest, SetValueClampsAndNotifiesWhenAsked) {
    // With three options the valid indices are 0 to 2, so 7 becomes 2; passing false changes value
    // and caption without an event.
    dropdown->SetValue(7, false);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->captionText->GetText(), "High");
    EXPECT_TRUE(changes.empty());
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->Value(), 0);
    // The event carries the clamped index 0, not the requested -3.
    EXPECT_EQ(changes, (std::vector<int>{0}));
}

}  // namespace
}  // namespace engine
