// InputField: a one-line text box. A click on it while interactable focuses it (the event system
// then sends it typed text, backspace and enter, and asks the platform for text input); a click
// elsewhere, enter, or losing interactability ends the edit. Each change of the text, typed or
// set from code, invokes onValueChanged. The shown Text child displays the value; a field that is
// not interactable shows it but takes no input.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class KeyboardInput;
class Text;

class InputField : public Selectable {
public:
    /// Largest number of characters (code points); 0 for no limit.
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    /// The label that shows the value (and a caret while focused).
    Text* textComponent = nullptr;

    const std::string& GetText() const { return text_; }
    /// Sets the value (cut to characterLimit); a real change notifies listeners when `notify`.
    void SetText(std::string_view text, bool notify = true);
    bool IsFocused() const { return focused_; }
    /// Starts editing when interactable, and tells the scene's UIEventSystem.
    void Focus();
    /// Ends the edit (onEndEdit) if one is going on.
    void Unfocus();

    /// Applies this frame's typing (called by the event system while focused).
    void ProcessKeyboard(const KeyboardInput& keyboard);
    void OnPointerClick(const PointerEventData& data) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void RefreshDisplay();

    std::string text_;
    std::string display_;  // the value plus the caret, reused
    bool focused_ = false;
};

}  // namespace engine
