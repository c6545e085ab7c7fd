/*
 * Checks the life of a text edit: a tap focuses the field, typed input changes its text, and
 * Enter, a press elsewhere or lost interactability ends it. Input goes through the fixture's Tap
 * and Type helpers, so focus, the event system and the keyboard are tested together. The two
 * listeners record changes and finished edits separately, which lets tests tell a silent call from
 * a notified one.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class InputFieldTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        object = AddElement("Field", {600, 120}, {0, 300});
        object->AddComponent<Image>();
        field = object->AddComponent<InputField>();
        SceneObject* label = AddElement("Text", {600, 120}, {0, 0}, object);
        field->textComponent = label->AddComponent<Text>();
        field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
        StepFrames(1);
    }
    // The scene outlives this fixture's members; its teardown ends the edit and would notify.
    void TearDown() override {
        // Both listeners capture this and write to the vectors below, so they must go before those
        // vectors are destroyed.
        field->onValueChanged.Clear();
        field->onEndEdit.Clear();
    }

    SceneObject* object = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TapFocusesTypingAppendsEnterEnds) {
    Tap(object);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(events->FocusedField(), field);
    EXPECT_TRUE(keyboard.TextInputWanted());
    Type("ab");
    Type("c");
    EXPECT_EQ(field->GetText(), "abc");
    EXPECT_EQ(field->textComponent->GetText(), "abc|") << "the caret shows while focused";
    // One call to Type gives one notification holding the whole text so far, not one per
    // character.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));

    // The second argument of Type stands for backspace and the third for Enter.
    Type("", false, true);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(field->textComponent->GetText(), "abc");
    // The keyboard request is checked after a frame has run, whereas the focus is already gone
    // above.
    StepFrames(1);
    EXPECT_FALSE(keyboard.TextInputWanted());
    Type("x");
    EXPECT_EQ(field->GetText(), "abc") << "no typing once the edit ended";
}

TEST_F(InputFieldTest, LimitAndBackspaceCountCodePoints) {
    field->characterLimit = 3;
    Tap(object);
    Type("é日本語");  // four code points, the last over the limit
    EXPECT_EQ(field->GetText(), "é日本");
    Type("", true);
    EXPECT_EQ(field->GetText(), "é日");
    Type("", true);
    Type("", true);
    EXPECT_EQ(field->GetText(), "");
    Type("", true);  // nothing left to remove: no change
    // The typed text counts as one change and the three effective backspaces as three more; the
    // last one, on empty text, adds none.
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenBytesAreNotTyped) {
    Tap(object);
    // The literal is split after \xC3 because a hex escape takes in all following hex digits, and
    // c is one. The byte C3 opens a two-byte sequence that c cannot complete, so it is dropped
    // while c itself must survive.
    Type(std::string("a\tb\n\x7f") + "\xC3" + "c");  // tab, newline, delete, a cut-off sequence
    EXPECT_EQ(field->GetText(), "abc");
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    Tap(object);
    Type("hi");
    TapCanvas({0, -600});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events->FocusedField(), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"hi"}));
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotFocus) {
    field->interactable = false;
    Tap(object);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(keyboard.TextInputWanted());
}

TEST_F(InputFieldTest, LosingInteractabilityEndsTheEdit) {
    Tap(object);
    // The group sits on the canvas, so the field's own flag stays true; the field has to notice
    // its ancestor's state during the next frame.
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    StepFrames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, SetTextCutsToTheLimitAndNotifiesWhenAsked) {
    field->characterLimit = 2;
    field->SetText("日本語", false);
    // The limit counts code points: two characters stay, which are six bytes.
    EXPECT_EQ(field->GetText(), "日本");
    EXPECT_EQ(field->textComponent->GetText(), "日本");
    EXPECT_TRUE(changes.empty());
    field->SetText("ok");
    // Setting equal text must not notify again, so changes holds a single entry.
    field->SetText("ok");  // no change
    EXPECT_EQ(changes, (std::vector<std::string>{"ok"}));
}

}  // namespace
}  // namespace engine
