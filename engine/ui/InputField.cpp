/*
 * Edits a UTF-8 string from a frame's keyboard input and shows it in a Text, with a caret while
 * focused. Typing and SetText both store into text_, call RefreshDisplay and only then invoke
 * onValueChanged, so listeners find the label current. Focus hands the field to the scene's event
 * system; enter, a loss of interactability and OnDisable all go through Unfocus, which passes the
 * final text to onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Scene.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {
namespace {

constexpr std::string_view kCaret = "|";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

int CountCodePoints(std::string_view text) {
    int count = 0;
    for (char c : text)
        count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

// The byte length of the well-formed UTF-8 sequence at `pos`, or 0 for a malformed one.
size_t SequenceLength(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                          : lead >= 0xE0                ? 3
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                                                        : 0;
    if (length == 0 || pos + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 0;
    return length;
}

// The first `limit` code points of `text` (all of it for a limit of 0 or less).
std::string_view Truncate(std::string_view text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    // Cuts at the lead byte of the first character past the limit, so no sequence is split: limit
    // 2 on "aéb" returns the 3 bytes of "aé".
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        if (count++ == limit) return text.substr(0, i);
    }
    return text;
}

UIEventSystem* FindEventSystem(Scene& scene) {
    for (int i = 0; i < scene.RootCount(); ++i)
        if (auto* events = scene.Root(i)->GetComponentInChildren<UIEventSystem>()) return events;
    return nullptr;
}

}  // namespace

void InputField::SetText(std::string_view text, bool notify) {
    text = Truncate(text, characterLimit);
    // Compared after the cut: with a limit of 3, setting "abcd" over "abc" changes nothing and
    // notifies nobody.
    if (text == text_) return;
    text_ = text;
    RefreshDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Focus() {
    if (focused_ || !IsInteractable()) return;
    // Set before the event system is told, so a nested Focus call returns at the guard above.
    focused_ = true;
    RefreshDisplay();
    if (UIEventSystem* events = FindEventSystem(GetScene())) events->SetFocusedField(this);
}

void InputField::Unfocus() {
    if (!focused_) return;
    // Cleared before listeners run, so an Unfocus called from onEndEdit returns early and the edit
    // ends once.
    focused_ = false;
    RefreshDisplay();
    onEndEdit.Invoke(text_);
}

// Typed text first, then backspace, then enter: the order within one frame is not known, and
// this one keeps a typed character before an enter.
void InputField::ProcessKeyboard(const KeyboardInput& keyboard) {
    if (!focused_) return;
    bool changed = false;
    const std::string& typed = keyboard.TypedText();
    int count = CountCodePoints(text_);
    for (size_t i = 0; i < typed.size();) {
        const size_t length = SequenceLength(typed, i);
        if (length == 0) {  // a stray byte: skip it
            ++i;
            continue;
        }
        const auto first = static_cast<unsigned char>(typed[i]);
        // Control characters such as newline and tab are dropped, which keeps the value on one
        // line.
        const bool control = length == 1 && (first < 0x20 || first == 0x7F);
        if (!control && (characterLimit <= 0 || count < characterLimit)) {
            text_.append(typed, i, length);
            ++count;
            changed = true;
        }
        i += length;
    }
    if (keyboard.PressedThisFrame(Key::Backspace) && !text_.empty()) {
        // Steps back over continuation bytes to the lead byte, so a whole character goes: for "aé"
        // `end` moves from 2 to 1 and "a" remains.
        size_t end = text_.size() - 1;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end])))
            --end;
        text_.erase(end);
        changed = true;
    }
    // One notification covers all of the frame's typing, and it comes before the onEndEdit of an
    // enter.
    if (changed) {
        RefreshDisplay();
        onValueChanged.Invoke(text_);
    }
    if (keyboard.PressedThisFrame(Key::Enter)) Unfocus();
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
    Focus();
}

void InputField::Update() {
    // Interactability can change without a call to this field, so it is polled.
    if (focused_ && !IsInteractable()) Unfocus();
}

void InputField::OnDisable() {
    Unfocus();
}

void InputField::Start() {
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (!textComponent) return;
    // The caret goes into display_ only; text_ stays the bare value that listeners receive.
    display_.assign(text_);
    if (focused_) display_.append(kCaret);
    textComponent->SetText(display_);
}

}  // namespace engine
